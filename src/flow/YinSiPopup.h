#pragma once
// The privacy policy: one text, shown from the start screen and from the
// main city. `btnYSCLClose` closes it.
#include "scene/FeaturePopup.h"

namespace xiyou {

class YinSiPopup : public FeaturePopup {
public:
    YinSiPopup();
    static const char* policyText();
};

}  // namespace xiyou
