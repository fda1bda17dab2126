/*
 * Builds a small notice once, with empty title and text, and fills both in each time it is opened
 * for a feature.
 */
#include "city/ComingSoonPopup.h"

#include "flow/UiBuilder.h"

namespace xiyou {

ComingSoonPopup::ComingSoonPopup() : Popup("ComingSoonPopup", Vec2{280, 200}) {
    zIndex = 70;
    title_ = &ui::label(*this, "lblJJKFTitle", "", {0, 14}, {280, 30}, 21);
    title_->align = Align::Center;
    title_->color = {255, 214, 102, 255};
    title_->bold = true;
    ui::sprite(*this, "sprJJKF", "deco-cloud", {140, 78}, {56, 56});
    text_ = &ui::label(*this, "lblJiJiangKaiFang", "", {10, 104}, {260, 40}, 16);
    text_->align = Align::Center;
    text_->wrap = true;
    auto& close = ui::button(*this, "btnJJKFClose", "知道了", {80, 150}, {120, 38});
    close.signalPressed.connect(guard(), [this] { hidePopup(); });
}

// Both labels are filled before popupCentered(), so the popup comes up with this feature's name
// and not the previous one's. An empty name would leave bare brackets 「」 in the text.
void ComingSoonPopup::open(const std::string& feature) {
    feature_ = feature;
    title_->text = feature;
    text_->text = "「" + feature + "」即将开放，敬请期待";
    popupCentered();
}

}  // namespace xiyou
