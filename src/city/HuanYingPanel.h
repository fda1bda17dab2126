#pragma once
// The welcome panel of the main city, shown on entry when no minute was spent
// away and by the guide button; `btnCloseHuanYing` closes it. It leads to the
// guide popup (how the game is played), which `btnGongLueClose` closes.
#include "scene/FeaturePopup.h"

namespace xiyou {

class HuanYingPanel : public FeaturePopup {
public:
    HuanYingPanel();

    Button& btnCloseHuanYing() { return *close_; }
    FeaturePopup& guide() { return *guide_; }

private:
    Button* close_;
    FeaturePopup* guide_;
};

}  // namespace xiyou
