#pragma once
// The ascension popup: the level an ascension needs (`lblFSXQ`), the confirm
// button `btnFSQueDing` (disabled for 1.5 s after each press), the one-press
// level-up-and-ascend `btnFSShengJi` and the close button `btnFSClose`.
// Whenever it hides, the city view is shown.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class UIFeiShengPopup : public FeaturePopup {
public:
    UIFeiShengPopup(FeatureContext& game, CityHost& host);

    static constexpr double kQueDingDisable = 1.5;

    void _on_btnFSQueDing_pressed();
    void _on_btnFSShengJi_pressed();

protected:
    void opened() override;
    void closed() override;

private:
    void refresh();

    FeatureContext& game_;
    CityHost& host_;
};

}  // namespace xiyou
