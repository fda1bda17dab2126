#pragma once
// The welcome panel of the main city, shown on entry when no minute was spent
// away and by the guide button; `btnCloseHuanYing` hides it. It leads to the
// guide popup (how the game is played), which `btnGongLueClose` hides.
#include "scene/Button.h"
#include "scene/Widgets.h"

namespace xiyou {

class HuanYingPanel : public Popup {
public:
    HuanYingPanel();

    Button& btnCloseHuanYing() { return *close_; }
    Popup& guide() { return *guide_; }

private:
    Button* close_;
    Popup* guide_;
};

}  // namespace xiyou
