#pragma once
// The offline reward popup of the main city: what the time away brought
// (`lblLXShuoMing`, scrolled when long) and its button `btnLXClose`, which
// the city wires to close it.
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class LiXianPopup : public FeaturePopup {
public:
    LiXianPopup();

    // Sets the text and fits the scroll area to it.
    void setText(const std::string& text);
    Label& lblLXShuoMing() { return *text_; }
    Button& btnLXClose() { return *close_; }

private:
    ScrollBox* scroll_;
    Label* text_;
    Button* close_;
};

}  // namespace xiyou
