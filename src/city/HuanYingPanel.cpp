/*
 * Builds two popups together: the welcome panel and, as its child, the guide. The guide's button
 * opens it without closing the panel, so going back only has to close the guide. Both long texts
 * sit in scroll boxes, so they may outgrow the space given to them.
 */
#include "city/HuanYingPanel.h"

#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kWelcomeText =
    "欢迎回到西游世界！\n\n"
    "点击「挂机」进入野外，小虾米会自动寻找妖怪战斗，获得经验和装备。\n"
    "挑战「关卡首领」可以推进关卡，关卡越高，经验越多，离线经验也越多。\n"
    "离开游戏时，经验、法宝碎片和装备也会按分钟累积，下次进入主城时领取。";

// The figures here are plain text, not read from the rules: a change to the stages per chapter,
// the round limit or the offline rate has to be repeated here by hand.
constexpr const char* kGuideText =
    "【挂机】野外每隔十几秒就会遇到一群妖怪，战斗全自动进行，最多十个回合。\n\n"
    "【关卡】每章有九关。击败关卡首领即可进入下一关，1-9之后是2-1。"
    "勾选「自动挑战」后，每次胜利都会继续挑战首领，直到失败为止。\n\n"
    "【遇怪】不想战斗时可以点「关闭遇怪」，首领、武神塔等挑战不受影响。\n\n"
    "【加速】战斗可以在X2到X5之间切换速度。\n\n"
    "【离线】离线每分钟获得首领经验的六倍，还有法宝碎片和一件装备。\n\n"
    "【成长】经验足够时在属性界面升级，分配属性点，满级后还可以飞升。";
}  // namespace

HuanYingPanel::HuanYingPanel()
    : FeaturePopup("HuanYingPanel", "欢迎来到西游挂机传", Vec2{300, 340},
                   {.closeName = "btnHuanYingX"}) {
    ui::sprite(*this, "sprHuanYing", "rs-hero", {150, 84}, {52, 52});
    auto& board = ui::panel(*this, "pnlHuanYing", {16, 114}, {268, 166}, PanelStyle::Paper);
    ui::scrollText(board, "scrollHuanYing", "lblHuanYing", kWelcomeText, {10, 8}, {250, 150},
                   theme::kPaperSmall);

    auto& more = ui::button(*this, "btnHuanYingGongLue", "游戏攻略", {24, 290}, {116, 38},
                            ButtonStyle::Secondary);
    close_ = &ui::button(*this, "btnCloseHuanYing", "开始冒险", {160, 290}, {116, 38},
                         ButtonStyle::Gold);
    close_->signalPressed.connect(guard(), [this] { close(); });

    guide_ = &add<FeaturePopup>("GongLuePopup", "游戏攻略", Vec2{300, 440},
                                FeaturePopupOptions{.closeName = "btnGongLueX", .band = 10});
    ui::scrollText(*guide_, "scrollGongLue", "lblGongLue", kGuideText, {16, 56}, {268, 322},
                   theme::kPaperSmall);
    auto& gclose = ui::button(*guide_, "btnGongLueClose", "返回", {90, 390}, {120, 36});
    // Both handlers copy this pointer, which stays good as long as the guide remains a child of
    // this panel.
    FeaturePopup* g = guide_;
    gclose.signalPressed.connect(guard(), [g] { g->close(); });
    more.signalPressed.connect(guard(), [g] { g->open(); });
}

}  // namespace xiyou
