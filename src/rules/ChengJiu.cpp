/*
 * Builds the fixed list of achievement goals and works out from the player's record whether a goal
 * is open, ready to claim or already taken. A claim runs that same state check first, so a reward
 * depends on the record and not on what a screen last showed. What marks a goal as taken differs
 * by kind: a mark under the label for stages, a running count for logins, the title in `jscw` for
 * power and digging. Pet and partner goals are never claimable.
 */
#include "rules/ChengJiu.h"

#include <string_view>

#include "rules/GgInfo.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Titles.h"

namespace xiyou {

namespace {

// Counts the login goals claimed, not the days logged in; the days are the size of `dlts`.
constexpr std::string_view kLoginCount = "成就登录天数计数";
constexpr std::string_view kTitleCount = "成就战力数";
// Paid for one stage or login claim. The reward labels in makeGoals() spell out the same 1000, so
// the two must change together.
constexpr double kJade = 1000;

struct TitleGoal {
    double goal;
    std::string_view title;
};

// Combat power for each of the eleven immortal ranks.
constexpr TitleGoal kPowerGoals[] = {
    {1000, "凡仙"},    {3000, "地仙"},    {8000, "天仙"},         {20000, "玄仙"},
    {50000, "金仙"},   {100000, "仙君"},  {300000, "仙尊"},       {800000, "仙圣"},
    {2000000, "仙帝"}, {5000000, "仙皇"}, {10000000, "仙道至尊"},
};
// Treasure maps dug for each of the five treasure-hunter titles.
constexpr TitleGoal kDigGoals[] = {
    {1, "挖个宝"},       {10, "上班探宝藏"},  {50, "满眼皆是宝藏"},
    {100, "宝藏追迹者"}, {300, "藏宝图达人"},
};
constexpr double kLoginGoals[] = {1, 3, 7, 15, 30, 60, 100, 200, 365};

// Drops the fraction for the labels: std::to_string on the double itself would give "10.000000".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

std::vector<ChengJiuGoal> makeGoals() {
    std::vector<ChengJiuGoal> g;
    // n = 3 gives the goal 30 and a label ending in 30. The label is also the key a stage claim is
    // stored under, so rewording it would make claimed goals look unclaimed.
    for (int n = 1; n <= 30; ++n)
        g.push_back(
            {1, ChengJiuKind::Stage, "关卡首领进度：" + whole(n * 10), "仙玉1000", n * 10.0, n});
    int i = 0;
    for (double days : kLoginGoals)
        g.push_back({2, ChengJiuKind::Login, "登录天数：" + whole(days), "仙玉1000", days, ++i});
    i = 0;
    for (const TitleGoal& t : kPowerGoals)
        g.push_back({3, ChengJiuKind::Power, "战力数：" + whole(t.goal),
                     "称号：" + std::string(t.title), t.goal, ++i, std::string(t.title)});
    // `index` counts from 1 but `companion` is the catalogue row from 0, which the ownership check
    // needs.
    for (std::size_t r = 0; r < cwdata.size(); ++r)
        g.push_back({4, ChengJiuKind::Pet, "灵兽：" + std::string(cwdata[r].name),
                     "获得方式：" + std::string(cwdata[r].hqfs), 0, static_cast<int>(r) + 1, "",
                     static_cast<int>(r)});
    // Row 0 of the partner catalogue is the hero himself.
    for (std::size_t r = 1; r < hbdata.size(); ++r)
        g.push_back({5, ChengJiuKind::Partner, "伙伴：" + std::string(hbdata[r].name),
                     "获得方式：" + std::string(hbdata[r].hqfs), 0, static_cast<int>(r), "",
                     static_cast<int>(r)});
    i = 0;
    for (const TitleGoal& t : kDigGoals)
        g.push_back({6, ChengJiuKind::Dig, "挖宝数量：" + whole(t.goal),
                     "称号：" + std::string(t.title), t.goal, ++i, std::string(t.title)});
    return g;
}

}  // namespace

const std::vector<ChengJiuGoal>& chengJiuGoals() {
    static const std::vector<ChengJiuGoal> goals = makeGoals();
    return goals;
}

ChengJiuState ChengJiuZhuangTai(GgInfo& gg, const ChengJiuGoal& g) {
    const PlayerRecord& p = gg.playerData;
    switch (g.kind) {
        case ChengJiuKind::Stage:
            if (gg.GetRenWuWanCheng(g.label) == 1) return ChengJiuState::Done;
            // Strictly greater: the goal 10 opens at stage number 11, not at 10.
            return gg.stageNumber() > g.goal ? ChengJiuState::Claimable : ChengJiuState::NotDone;
        case ChengJiuKind::Login: {
            // Login goals are claimed in order: the count of claims made says
            // how many of them are taken, so none is taken twice.
            const double claims = gg.GetRenWu(kLoginCount);
            if (claims >= g.index) return ChengJiuState::Done;
            // With 7 login days and one claim made, goal 2 (3 days) is claimable; goal 3 (7 days)
            // is reached too but waits until the count is 2.
            const bool reached = static_cast<double>(p.dlts.size()) >= g.goal;
            return reached && claims == g.index - 1 ? ChengJiuState::Claimable
                                                    : ChengJiuState::NotDone;
        }
        case ChengJiuKind::Power:
        case ChengJiuKind::Dig: {
            // Asked before the threshold, so a title once held stays Done even if combat power
            // falls below the goal later.
            if (GgInfo::ArrayHas(p.jscw, g.title)) return ChengJiuState::Done;
            const double have = g.kind == ChengJiuKind::Power ? gg.GetZhanLiZhi() : p.btsl;
            return have >= g.goal ? ChengJiuState::Claimable : ChengJiuState::NotDone;
        }
        case ChengJiuKind::Pet:
            return gg.GetPlayerKaiTongChongWu(g.companion) == 1 ? ChengJiuState::Done
                                                                : ChengJiuState::NotDone;
        case ChengJiuKind::Partner:
            return gg.GetPlayerKaiTongPlayer(g.companion) == 1 ? ChengJiuState::Done
                                                               : ChengJiuState::NotDone;
    }
    return ChengJiuState::NotDone;
}

std::string ChengJiuLingQu(GgInfo& gg, const ChengJiuGoal& g) {
    if (ChengJiuZhuangTai(gg, g) != ChengJiuState::Claimable) return {};
    switch (g.kind) {
        case ChengJiuKind::Stage:
            gg.SetRenWuWanCheng(g.label);
            gg.PlayerSetXianYu(kJade);
            break;
        case ChengJiuKind::Login:
            // Takes the count from index - 1 to index, which turns this goal Done and lets the
            // next one be claimed.
            gg.SetRenWuAdd(kLoginCount, 1);
            gg.SetRenWuWanCheng(g.label);
            gg.PlayerSetXianYu(kJade);
            break;
        case ChengJiuKind::Power:
        case ChengJiuKind::Dig:
            gg.SetRenWuAdd(kTitleCount, 1);
            gg.unlockChengHao(g.title);
            break;
        default:
            return {};
    }
    return "获得" + g.reward;
}

}  // namespace xiyou
