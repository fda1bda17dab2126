#pragma once
// The alchemy furnace: one button that lights it (`btnLianDan`). Lighting it
// counts today's furnace task and, half a second later, claims the furnace
// row of the events panel (its reward once a day).
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class LianDanLuPanel : public FeaturePopup {
public:
    LianDanLuPanel(FeatureContext& game, CityHost& host);

    Button& btnLianDan() { return *button_; }

private:
    void lianDan();

    FeatureContext& game_;
    Button* button_ = nullptr;
};

}  // namespace xiyou
