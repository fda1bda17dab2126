#pragma once
// The offline reward popup of the main city: what the time away brought
// (`lblLXShuoMing`) and its close button `btnLXClose`.
#include <string>

#include "scene/Button.h"
#include "scene/Widgets.h"

namespace xiyou {

class LiXianPopup : public Popup {
public:
    LiXianPopup();

    Label& lblLXShuoMing() { return *text_; }
    Button& btnLXClose() { return *close_; }

private:
    Label* text_;
    Button* close_;
};

}  // namespace xiyou
