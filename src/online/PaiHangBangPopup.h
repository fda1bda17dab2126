#pragma once
// PaiHangBangPopup: the leaderboard, four tabs. Tab 4 is the server's daily
// fishing list (rows PanelGQSL1 to PanelGQSL10, filled by the replies); tabs
// 1 to 3 show the hero's own standing in level, stage and combat power.
#include <array>
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
struct FishBoardRow;

class PaiHangBangPopup : public FeaturePopup {
public:
    static constexpr int kFishRows = 10;

    PaiHangBangPopup(FeatureContext& game, CityHost& host);

    // Shows tab 1..4 and sends the tab request.
    void selectTab(int tab);
    int tab() const { return tab_; }

protected:
    void opened() override;

private:
    void fillRow(const FishBoardRow& row);
    void refreshOwnLists();

    FeatureContext& game_;
    std::array<Node*, 4> lists_{};
    std::array<Button*, 4> tabs_{};
    std::array<Label*, 3> own_{};
    int tab_ = 4;
};

}  // namespace xiyou
