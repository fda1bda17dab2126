#include "city/LiXianPopup.h"

#include "flow/UiBuilder.h"

namespace xiyou {

LiXianPopup::LiXianPopup() : Popup("LiXianPopup", Vec2{300, 300}) {
    zIndex = 60;
    auto& title = ui::label(*this, "lblLXTitle", "离线奖励", {0, 12}, {300, 30}, 21);
    title.align = Align::Center;
    title.color = {255, 214, 102, 255};
    title.bold = true;
    ui::sprite(*this, "sprLXIcon", "deco-sparkle", {46, 27}, {28, 28});
    ui::sprite(*this, "sprLXIcon2", "deco-sparkle", {254, 27}, {28, 28});

    auto& board = ui::panel(*this, "pnlLXText", {18, 52}, {264, 178}, PanelStyle::Paper);
    text_ = &ui::label(board, "lblLXShuoMing", "", {12, 8}, {240, 162}, 15);
    text_->wrap = true;
    text_->vcenter = false;
    text_->outline = false;
    text_->color = {70, 44, 20, 255};

    close_ = &ui::button(*this, "btnLXClose", "领取", {90, 244}, {120, 40}, ButtonStyle::Gold);
}

}  // namespace xiyou
