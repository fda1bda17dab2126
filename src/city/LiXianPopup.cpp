/*
 * Builds the offline reward popup with an empty text, which setText() replaces once there is
 * something to report.
 */
#include "city/LiXianPopup.h"

#include "scene/UiBuilder.h"

namespace xiyou {

LiXianPopup::LiXianPopup()
    : FeaturePopup("LiXianPopup", "离线奖励", Vec2{300, 300}, {.cornerClose = false}) {
    ui::sprite(*this, "sprLXIcon", "deco-sparkle", {66, 28}, {24, 24});
    ui::sprite(*this, "sprLXIcon2", "deco-sparkle", {234, 28}, {24, 24});

    auto& board = ui::panel(*this, "pnlLXText", {18, 56}, {264, 176}, PanelStyle::Paper);
    scroll_ = &ui::scrollText(board, "scrollLXText", "lblLXShuoMing", "", {10, 8}, {248, 160});
    // The name must match the one given to scrollText() above, since the label is looked up by it.
    text_ = &scroll_->get<Label>("lblLXShuoMing");

    close_ = &ui::button(*this, "btnLXClose", "领取", {90, 244}, {120, 40}, ButtonStyle::Gold);
}

void LiXianPopup::setText(const std::string& text) {
    text_->text = text;
    // Comes after the new text is set: until then the area still fits the earlier text, which is
    // empty at first.
    ui::refitScrollText(*scroll_, *text_);
}

}  // namespace xiyou
