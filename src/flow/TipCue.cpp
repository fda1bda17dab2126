/*
 * Picks a tip's sound by searching its text for known words; the lists are tried in order and the
 * first with a hit decides.
 */
#include "flow/TipCue.h"

#include <array>

namespace xiyou {

namespace {
bool hasAny(std::string_view text, const auto& words) {
    for (std::string_view w : words) {
        if (text.find(w) != std::string_view::npos) return true;
    }
    return false;
}

constexpr std::array<std::string_view, 19> kRefusalWords{
    "不足", "不够", "不能",   "不可", "无法", "失败", "错误", "已满",   "未解锁", "未完成",
    "没有", "请先", "请选择", "需",   "超时", "频繁", "限制", "已损坏", "已过期"};
constexpr std::array<std::string_view, 5> kRewardWords{"获得", "领取成功", "兑换", "恢复到背包",
                                                       "钓到了"};
constexpr std::array<std::string_view, 2> kCoinWords{"购买成功", "出售"};
}  // namespace

std::optional<Cue> tipCue(std::string_view text) {
    // Compared whole and first, because 战斗失败 contains 失败 and would otherwise sound as an error.
    if (text == "战斗胜利" || text == "战斗失败") return std::nullopt;
    // Refusals precede the other lists: 兑换失败 also holds the reward word 兑换 but has to give the
    // error cue.
    if (hasAny(text, kRefusalWords)) return Cue::Error;
    if (hasAny(text, kCoinWords)) return Cue::Coin;
    if (hasAny(text, kRewardWords)) return Cue::Reward;
    return std::nullopt;
}

}  // namespace xiyou
