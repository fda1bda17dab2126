#pragma once
// The skill popup of the attributes screen: five tabs `tBtnJN1`..`tBtnJN5`,
// the details of the chosen skill (`lblJNMX`, `lblSJXG`, `lblJNDJ`,
// `lblJNSJSX`, `lblJNRWJY`) and the upgrades `btnJNShengJi` (one level; held
// down it repeats) and `btnJNShengJi100` (a hundred levels), paid in experience.
#include <array>
#include <string>

#include "rules/GgInfo.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
class Label;
struct FeatureContext;

class UIJiNengPopup : public FeaturePopup {
public:
    UIJiNengPopup(FeatureContext& game, CityHost& host);

    // The chosen skill (1..5) and its name, empty until a tab was pressed.
    int selectedIndex() const { return index_; }
    const std::string& selectedName() const { return name_; }

    void _on_tBtnJN_pressed(int index);
    void _on_btnJNShengJi_pressed();
    void _on_btnJNShengJi100_pressed();

protected:
    void opened() override;

private:
    void showDetails();
    // The tip of an upgrade's outcome (the two upgrades differ in their limit's text).
    void tellUpgrade(GgInfo::Upgrade result, double cost, const char* tooHigh);

    FeatureContext& game_;
    int index_ = 1;
    std::string name_;
    // The detail lines (description, upgrade effect, level, cost, what the
    // player has), written at every upgrade.
    std::array<Label*, 5> lines_{};
};

}  // namespace xiyou
