#pragma once
// The daily activities' rules: the events panel's eleven rows (their task,
// reward and the state of their buttons), the world boss's difficulty values
// and its daily charge, and the daily limit of the ghost and treasure-map
// chains. Screens only call these and show what they answer.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xiyou {

class GgInfo;

// One row of the events panel.
struct HuoDongRow {
    int row;                                              // 1..11
    std::string_view task;                                // the daily task it shows and claims
    std::string_view claimButton;                         // the claim button's name
    std::string_view goButton;                            // the go button's name, "" for none
    std::string_view caption;                             // the row's caption, before its progress
    double xianYu;                                        // jade granted with the experience
    double faBaoSuiPian;                                  // treasure fragments granted
    std::vector<std::pair<std::string_view, int>> items;  // catalogue code, count
    std::string_view tip;                                 // the second tip of a claim
};

inline constexpr int kHuoDongRows = 11;
const std::array<HuoDongRow, kHuoDongRows>& huoDongRows();
// The row of a task name, nullptr for none.
const HuoDongRow* huoDongRowOf(std::string_view task);

// How a row's buttons stand for today's progress of its task.
struct HuoDongRowState {
    std::string progress;  // "<caption><progress>/<requirement>"
    bool claimEnabled = false;
    bool claimShown = true;
    // The claim button's caption: "" keeps the scene's, else "完成" / "已完成".
    std::string claimCaption;
    bool goShown = false;  // only for a row with a go button
};
HuoDongRowState HuoDongUI(GgInfo& gg, const HuoDongRow& row);
// The row's 领取 is enabled (HuoDongUI's claimEnabled), without its texts.
bool HuoDongKeLingQu(GgInfo& gg, const HuoDongRow& row);

// A claim: nothing but `granted == false` when the task is already done
// today; else the reward is in the record, the task is marked done and the
// two tips are given.
struct HuoDongClaim {
    bool granted = false;
    std::string tip1;
    std::string tip2;
};
HuoDongClaim LingQuHuoDong(GgInfo& gg, const HuoDongRow& row);

// --- world boss ---
inline constexpr int kShiJieBOSSButtons = 21;
// The difficulty of button n (0..20): 101; 1..10; 20, 30 .. 100; 1000. 0 for others.
int ShiJieBOSSValue(int button);
// A challenge charged at the press: at the daily limit nothing changes and
// `ok` is false with the limit tip; else today's count goes up by one and
// the tip shows "每日挑战<count>/<limit>".
struct HuoDongCharge {
    bool ok = false;
    std::string tip;
};
HuoDongCharge ShiJieBOSSKouCi(GgInfo& gg);

// --- ghost catching and treasure maps ---
inline constexpr std::string_view kZhuaGuiTask = "每日抓鬼任务";
inline constexpr std::string_view kBaoTuTask = "每日宝图任务";
inline constexpr std::string_view kLianDanLuTask = "每日炼丹炉任务";
inline constexpr std::string_view kMaxTimesTip = "已达到每日挑战最大次数！";
// True while today's count of the task is below its requirement.
bool HuoDongKeTiaoZhan(GgInfo& gg, std::string_view task);
// "<count>/<requirement>" of today.
std::string HuoDongJinDu(GgInfo& gg, std::string_view task);

}  // namespace xiyou
