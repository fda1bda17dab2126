#pragma once
// The treasure popup of the attributes screen: five tabs `tBtnFB01`..`tBtnFB05`,
// the details of the chosen treasure (`lblJNMX`, `lblSJXG`, `lblJNDJ`,
// `lblJNSJSX`, `lblJNRWJY`) and the upgrade `btnFBShengJi`, paid in fragments.
#include <array>

#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
class Label;
struct FeatureContext;

class UIFaBaoPopup : public FeaturePopup {
public:
    UIFaBaoPopup(FeatureContext& game, CityHost& host);

    // The chosen treasure (1..5), -1 until a tab was pressed.
    int selectedIndex() const { return index_; }

    void _on_tBtnFB_pressed(int index);
    void _on_btnFBShengJi_pressed();

protected:
    void opened() override;

private:
    void showDetails();

    FeatureContext& game_;
    int index_ = -1;
    // The detail lines (description, upgrade effect, level, cost, what the
    // player has), written at every upgrade.
    std::array<Label*, 5> lines_{};
};

}  // namespace xiyou
