#pragma once
// The achievements screen: six tabs (`btnCJTZCJ`, `btnCJQTCJ`, `btnCJZLCJ`,
// `btnCJCWCJ`, `btnCJHBCJ`, `btnCJDYCJ`) over six lists "scCJ1" .. "scCJ6";
// each row "pnlCJ<tab>_<n>" has its goal `lblTip`, its reward `lblTip2` and
// its claim `Button`. The rows are weighed when the city builds the screen;
// a claim re-weighs the rows of its own kind (the login goals go in order).
#include <array>
#include <vector>

#include "rules/ChengJiu.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class ChengJiuPopup : public FeaturePopup {
public:
    ChengJiuPopup(FeatureContext& game, CityHost& host);

    // Shows list `tab` (1..6) and hides the others.
    void showTab(int tab);
    int tab() const { return tab_; }
    ScrollBox& list(int tab) { return *lists_[static_cast<std::size_t>(tab - 1)]; }
    // The row of a goal label, nullptr for none.
    Node* row(const std::string& label);

private:
    struct Row {
        const ChengJiuGoal* goal;
        Button* button;
    };
    void refresh(Row& r);
    void claim(Row& r);

    FeatureContext& game_;
    CityHost& host_;
    std::array<ScrollBox*, kChengJiuTabs> lists_{};
    std::array<Button*, kChengJiuTabs> tabs_{};
    std::vector<Row> rows_;
    int tab_ = 1;
};

}  // namespace xiyou
