#pragma once
// The gift-code popup: the field `txtLiPinMa`, the confirm button
// `btnLiPinMaQueDing` and the close button `btnLPMClose`.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class LiPinMaPopup : public FeaturePopup {
public:
    LiPinMaPopup(FeatureContext& game, CityHost& host);

    TextField& txtLiPinMa() { return *field_; }
    void _on_btnLiPinMaQueDing_pressed();

private:
    FeatureContext& game_;
    TextField* field_ = nullptr;
};

}  // namespace xiyou
