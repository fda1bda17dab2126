#include "city/HuanYingPanel.h"

#include "flow/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kWelcomeText =
    "欢迎回到西游世界！\n\n"
    "点击「挂机」进入野外，小虾米会自动寻找妖怪战斗，获得经验和装备。\n"
    "挑战「关卡首领」可以推进关卡，关卡越高，经验越多，离线经验也越多。\n"
    "离开游戏时，经验、法宝碎片和装备也会按分钟累积，下次进入主城时领取。";

constexpr const char* kGuideText =
    "【挂机】野外每隔十几秒就会遇到一群妖怪，战斗全自动进行，最多十个回合。\n\n"
    "【关卡】每章有九关。击败关卡首领即可进入下一关，1-9之后是2-1。"
    "勾选「自动挑战」后，每次胜利都会继续挑战首领，直到失败为止。\n\n"
    "【遇怪】不想战斗时可以点「关闭遇怪」，首领、武神塔等挑战不受影响。\n\n"
    "【加速】战斗可以在X2到X5之间切换速度。\n\n"
    "【离线】离线每分钟获得首领经验的六倍，还有法宝碎片和一件装备。\n\n"
    "【成长】经验足够时在属性界面升级，分配属性点，满级后还可以飞升。";
}  // namespace

HuanYingPanel::HuanYingPanel() : Popup("HuanYingPanel", Vec2{300, 330}) {
    zIndex = 60;
    auto& title = ui::label(*this, "lblHuanYingTitle", "欢迎来到西游挂机传", {0, 12}, {300, 32}, 20);
    title.align = Align::Center;
    title.color = {255, 214, 102, 255};
    title.bold = true;
    ui::sprite(*this, "sprHuanYing", "rs-hero", {150, 74}, {54, 54});
    auto& board = ui::panel(*this, "pnlHuanYing", {16, 106}, {268, 166}, PanelStyle::Paper);
    auto& text = ui::label(board, "lblHuanYing", kWelcomeText, {10, 8}, {248, 150}, 14);
    text.wrap = true;
    text.vcenter = false;
    text.outline = false;
    text.color = {70, 44, 20, 255};

    auto& more = ui::button(*this, "btnHuanYingGongLue", "游戏攻略", {24, 282}, {116, 38},
                            ButtonStyle::Secondary);
    close_ = &ui::button(*this, "btnCloseHuanYing", "开始冒险", {160, 282}, {116, 38},
                         ButtonStyle::Gold);

    guide_ = &add<Popup>("GongLuePopup", Vec2{300, 420});
    guide_->zIndex = 10;
    auto& gtitle = ui::label(*guide_, "lblGongLueTitle", "游戏攻略", {0, 12}, {300, 30}, 20);
    gtitle.align = Align::Center;
    gtitle.color = {255, 214, 102, 255};
    auto& scroll = guide_->add<ScrollBox>("scrollGongLue", Vec2{272, 318});
    scroll.position = {14, 50};
    auto& gtext = scroll.content().add<Label>("lblGongLue", kGuideText, 14);
    gtext.wrap = true;
    gtext.vcenter = false;
    gtext.outline = false;
    gtext.size = {264, 460};
    gtext.color = {70, 44, 20, 255};
    scroll.contentHeight = 460;
    auto& gclose = ui::button(*guide_, "btnGongLueClose", "返回", {90, 374}, {120, 36});
    Popup* g = guide_;
    gclose.signalPressed.connect(guard(), [g] { g->hidePopup(); });
    more.signalPressed.connect(guard(), [g] { g->popupCentered(); });
}

}  // namespace xiyou
