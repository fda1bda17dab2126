// The daily activities' rules: rows of the events panel, claims, the world
// boss's charge and the chains' daily limit.
#include "rules/HuoDong.h"

#include "rules/GgInfo.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {

// Values fill HuoDongRow by position, so their order here must follow the struct. The tip is plain
// text apart from the amounts: a changed reward has to be changed in both places. Names and texts
// are views of string literals, which live as long as the program.
std::array<HuoDongRow, kHuoDongRows> makeRows() {
    const auto jade200 = "完成任务，获得仙玉200";
    return {{
        {1, "杀敌数", "ButtonSD", "", "击杀怪物：", 200, 0, {}, jade200},
        {2, "伤害数", "ButtonSH", "", "造成伤害：", 200, 0, {}, jade200},
        {3, "战斗数", "ButtonZD", "", "战斗胜利：", 200, 0, {}, jade200},
        {4, "世界BOSS伤害数", "ButtonShiJieBOSS", "", "世界BOSS伤害：", 200, 0, {}, jade200},
        {5, "每日登录", "ButtonFZ", "", "每日登录：", 200, 0, {}, jade200},
        {6,
         "世界BOSS战斗数",
         "ButtonBOSSZD",
         "",
         "挑战世界BOSS：",
         0,
         1000,
         {},
         "完成任务，获得法宝碎片1000"},
        {7,
         "送法宝碎片",
         "ButtonHDSongFaBaoSuiPian",
         "",
         "赠送法宝碎片：",
         0,
         10000,
         {},
         "完成任务，获得法宝碎片10000"},
        {8,
         kZhuaGuiTask,
         "ButtonZG",
         "ButtonZGQW",
         "抓鬼任务：",
         500,
         0,
         {{"dj-xhl", 2}, {"dj-lsxll", 1}},
         "完成任务，获得仙玉500,仙葫芦*2,仙柳露*1"},
        {9,
         kBaoTuTask,
         "ButtonBT",
         "ButtonBTQW",
         "宝图任务：",
         500,
         0,
         {{"dj-bt", 2}},
         "完成任务，获得仙玉500，宝图*2"},
        {10,
         kLianDanLuTask,
         "ButtonLDL",
         "ButtonLDLQW",
         "炼丹炉：",
         2000,
         0,
         {{"dj-jzxd", 10}},
         "完成任务，获得仙玉2000，九转金丹*10"},
        {11, "每日钓鱼任务", "ButtonDYWC", "ButtonDYQW", "钓鱼：", 1, 0, {}, "完成任务，获得仙玉1"},
    }};
}

// Cuts toward zero, so a progress of 99.9 shows as 99 and does not look like 100 before it is.
std::string whole(double v) { return std::to_string(toInt64(v)); }

}  // namespace

const std::array<HuoDongRow, kHuoDongRows>& huoDongRows() {
    // Built once at the first call; the row pointers huoDongRowOf gives out point into this array
    // and stay valid.
    static const std::array<HuoDongRow, kHuoDongRows> rows = makeRows();
    return rows;
}

const HuoDongRow* huoDongRowOf(std::string_view task) {
    for (const HuoDongRow& r : huoDongRows())
        if (r.task == task) return &r;
    return nullptr;
}

HuoDongRowState HuoDongUI(GgInfo& gg, const HuoDongRow& row) {
    const double progress = gg.GetRenWu(row.task);
    const double need = gg.GetRenWuYaoQiu(row.task);
    const int done = gg.GetRenWuWanCheng(row.task);
    const bool hasGo = !row.goButton.empty();

    HuoDongRowState s;
    s.progress = std::string(row.caption) + whole(progress) + "/" + whole(need);
    // Ready to claim: the defaults of HuoDongRowState already show the claim button with the
    // scene's caption and hide the go button, so only the enabling is left. 200/200 with done 0
    // ends here.
    if (need <= progress && done == 0) {
        s.claimEnabled = true;
        return s;
    }
    if (done == 1) s.claimCaption = "已完成";
    if (hasGo) {
        s.goShown = done != 1;
        s.claimShown = done == 1;
    }
    // Still short of the requirement, as 3/10 is: the claim button is shown but stays disabled,
    // and a row with a go button shows both.
    if (done == 0) {
        s.claimCaption = "完成";
        s.claimShown = true;
    }
    return s;
}

bool HuoDongKeLingQu(GgInfo& gg, const HuoDongRow& row) { return gg.RenWuKeLingQu(row.task); }

HuoDongClaim LingQuHuoDong(GgInfo& gg, const HuoDongRow& row) {
    HuoDongClaim c;
    if (gg.GetRenWuWanCheng(row.task) == 1) return c;
    // Read once before the grants, so that the tip names the amount given even if the grants
    // change what another call would return.
    const double jy = gg.GetShouLingJingYan();
    gg.PlayerSetJingYan(jy);
    if (row.xianYu != 0) gg.PlayerSetXianYu(row.xianYu);
    if (row.faBaoSuiPian != 0) gg.SetFaBaoSuiPian(row.faBaoSuiPian);
    for (const auto& [code, n] : row.items) gg.SetWuPin(code, n);
    gg.SetRenWuWanCheng(row.task);
    c.granted = true;
    c.tip1 = "完成任务，获得经验" + whole(jy);
    c.tip2 = std::string(row.tip);
    return c;
}

int ShiJieBOSSValue(int button) {
    if (button == 0) return 101;
    if (button >= 1 && button <= 10) return button;
    // Button 15 gives (15 - 9) * 10 = 60.
    if (button >= 11 && button <= 19) return (button - 9) * 10;
    if (button == 20) return 1000;
    return 0;
}

HuoDongCharge ShiJieBOSSKouCi(GgInfo& gg) {
    constexpr std::string_view task = "世界BOSS战斗数";
    HuoDongCharge c;
    if (!HuoDongKeTiaoZhan(gg, task)) {
        c.tip = std::string(kMaxTimesTip);
        return c;
    }
    gg.SetRenWuAdd(task, 1);
    c.ok = true;
    // Read after the add, so the tip counts this challenge: with 2 of 5 used before, it shows 3/5.
    c.tip = "每日挑战" + HuoDongJinDu(gg, task);
    return c;
}

bool HuoDongKeTiaoZhan(GgInfo& gg, std::string_view task) {
    // A count equal to the requirement is already refused. A task without an entry reads as 0 of 0
    // and is refused too.
    return gg.GetRenWu(task) < gg.GetRenWuYaoQiu(task);
}

std::string HuoDongJinDu(GgInfo& gg, std::string_view task) {
    return whole(gg.GetRenWu(task)) + "/" + whole(gg.GetRenWuYaoQiu(task));
}

}  // namespace xiyou
