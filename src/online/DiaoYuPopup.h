#pragma once
// DiaoYuPopup: fishing. Cast, watch the strength bar run and wrap, read the
// five hint lines, pull when "可以提杆了" shows. A catch's quality may set
// today's best (which can be sent to the fishing leaderboard); every catch
// brings experience and two equipment drops, the first ten of a day also a
// treasure map. Opened from the events panel's fishing row.
#include "engine/Loop.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class ProgressBar;

class DiaoYuPopup : public FeaturePopup {
public:
    DiaoYuPopup(FeatureContext& game, CityHost& host);
    ~DiaoYuPopup() override;

    void _on_btnKSDY_pressed();
    void _on_btnTiGan_pressed();
    void _on_btnDYSC_pressed();

    // The state the hints and the pull read (tests set them).
    int pattern = 0;  // 0..2
    int step = -1;    // -1 before the cast
    bool fishing() const { return barTimer_ != 0; }
    ProgressBar& bar() { return *pbLiDu_; }

protected:
    void opened() override;
    void closed() override;

private:
    void reset();
    void stopTimers();
    void barTick();
    void stepTick();
    void showBest();

    FeatureContext& game_;
    ProgressBar* pbLiDu_ = nullptr;
    Label* lblTip2_ = nullptr;
    Label* lblZGPZ_ = nullptr;
    Button* btnKSDY_ = nullptr;
    TaskId barTimer_ = 0;
    TaskId stepTimer_ = 0;
};

}  // namespace xiyou
