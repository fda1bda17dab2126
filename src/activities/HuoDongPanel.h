#pragma once
// The events panel (活动): the eleven daily rows, each with its progress
// (`lblPHB5`), its reward (`lblPHB6`), its claim button and, for ghost
// catching, treasure maps, the furnace and fishing, a go button. Each row
// lives in a panel "pnlHD<row>", so the row's labels share their names. The
// progress line's colour tells a row done today (green) from one not yet
// reached (muted).
#include <array>

#include "rules/HuoDong.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
class ComingSoonPopup;
struct FeatureContext;

class HuoDongPanel : public FeaturePopup {
public:
    HuoDongPanel(FeatureContext& game, CityHost& host);

    // Refreshes one row (1..11) from today's progress of its task.
    void HuoDongUI(int row);
    // The row's controls.
    Panel& rowPanel(int row) { return *rows_[static_cast<std::size_t>(row - 1)].panel; }
    Button& claimButton(int row) { return *rows_[static_cast<std::size_t>(row - 1)].claim; }
    Button* goButton(int row) { return rows_[static_cast<std::size_t>(row - 1)].go; }

protected:
    void opened() override;

private:
    struct RowControls {
        Panel* panel = nullptr;
        Label* progress = nullptr;
        Label* reward = nullptr;
        Button* claim = nullptr;
        Button* go = nullptr;
    };

    enum class RowState { Claimable, Done, Undone };
    // The row's colours for its state.
    void showState(int row, RowState state);
    void claim(int row);
    void ButtonZGQW();
    void ButtonBTQW();
    void ButtonLDLQW();
    void ButtonDYQW();

    FeatureContext& game_;
    CityHost& host_;
    std::array<RowControls, kHuoDongRows> rows_{};
    ComingSoonPopup* comingSoon_ = nullptr;
};

}  // namespace xiyou
