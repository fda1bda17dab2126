/*
 * Lays out the stage-boss popup and keeps pointers to the controls its accessors hand out; no
 * signal is connected here, so the code that takes the buttons decides what a press does.
 */
#include "city/GuanQiaShouLingPopup.h"

#include "scene/UiBuilder.h"

namespace xiyou {

GuanQiaShouLingPopup::GuanQiaShouLingPopup()
    : FeaturePopup("GuanQiaShouLingPopup", "关卡首领", Vec2{300, 300},
                   // The popup leaves the battle behind it in sight: the chain
                   // of challenges is watched through it.
                   {.cornerClose = false, .dim = false}) {
    ui::sprite(*this, "sprGQSLBoss", "rs-cw3", {50, 106}, {60, 60});
    ui::sprite(*this, "sprGQSLCrown", "deco-star", {50, 68}, {26, 26});

    // Starts at x 92 to stay clear of the boss picture, which is centred at 50 and 60 wide and so
    // ends at 80.
    auto& board = ui::panel(*this, "pnlGQSL", {92, 50}, {192, 128}, PanelStyle::Paper);
    text_ = &ui::label(board, "lblGQSLShuoMing", "", {10, 8}, {176, 112}, 15);
    ui::applyStyle(*text_, theme::kPaperBody);
    text_->wrap = true;
    text_->vcenter = false;

    auto_ = &add<CheckBox>("cbZiDongTiaoZhan", "自动挑战");
    auto_->position = {24, 194};
    auto_->size = {150, 30};
    auto& hint =
        ui::label(*this, "lblGQSLHint", "胜利后自动再战，失败即停", {24, 222}, {260, 20}, 12);
    hint.color = theme::kHintOnDark;

    // This button spans 24 to 144 and the close button 156 to 276, which leaves 24 at both edges
    // of the 300 width.
    in_ = &ui::button(*this, "btnGQSLIn", "挑战", {24, 248}, {120, 40}, ButtonStyle::Danger);
    huiFang_ =
        &ui::button(*this, "btnHuiFang", "回放", {204, 192}, {72, 30}, ButtonStyle::Secondary);
    close_ =
        &ui::button(*this, "btnGQSLClose", "关闭", {156, 248}, {120, 40}, ButtonStyle::Secondary);
}

}  // namespace xiyou
