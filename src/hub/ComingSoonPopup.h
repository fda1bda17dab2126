#pragma once
// The panel a city button opens while its feature is still being built: the
// feature's name and a line saying it comes soon. Nothing behind it pretends
// to work.
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class ComingSoonPopup : public FeaturePopup {
public:
    ComingSoonPopup();

    // Shows the panel for one feature, centred.
    void open(const std::string& feature);
    const std::string& feature() const { return feature_; }

    Label& lblJiJiangKaiFang() { return *text_; }

private:
    Label* text_;
    std::string feature_;
};

}  // namespace xiyou
