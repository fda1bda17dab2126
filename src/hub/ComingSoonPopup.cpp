/*
 * Builds a small notice with a cloud picture, a wrapped text line and a close button, and fills in
 * the feature's name at each opening.
 */
#include "hub/ComingSoonPopup.h"

#include "scene/UiBuilder.h"

namespace xiyou {

ComingSoonPopup::ComingSoonPopup()
    : FeaturePopup("ComingSoonPopup", "", Vec2{280, 210},
                   {.closeName = "btnJJKFX", .band = theme::kBandNotice}) {
    ui::sprite(*this, "sprJJKF", "deco-cloud", {140, 86}, {56, 56});
    text_ = &ui::text(*this, "lblJiJiangKaiFang", "", {10, 114}, {260, 40}, theme::kPaperBody);
    text_->align = Align::Center;
    text_->wrap = true;
    auto& close = ui::button(*this, "btnJJKFClose", "知道了", {80, 160}, {120, 38});
    close.signalPressed.connect(guard(), [this] { this->close(); });
}

void ComingSoonPopup::open(const std::string& feature) {
    // Title and text are set before the base open(), so the panel appears with this feature's
    // name.
    feature_ = feature;
    titleLabel().text = feature;
    text_->text = "「" + feature + "」即将开放，敬请期待";
    FeaturePopup::open();
}

}  // namespace xiyou
