#pragma once
// The privacy-policy popup of the main city (`btnYSCL`); `btnYSCLClose` hides it.
#include "scene/Widgets.h"

namespace xiyou {

class YinSiPopup : public Popup {
public:
    YinSiPopup();
};

}  // namespace xiyou
