#pragma once
// HuiFangView: watching one replay. The replay's fight is fought again on a
// copy of the game (battle/ReplayRun.h) and drawn here, scaled into the
// popup, at 1x to 5x (`btnHuiFangSuDu`) with pause (`btnHuiFangZanTing`),
// again from the start (`btnHuiFangChongBo`) and closed by `btnHuiFangGuanBi`.
// The status line `lblHuiFangZhuangTai` tells the round, the speed and, at
// the end, how the fight ended and whether that is how it was recorded.
// Nothing of the player's game changes: no reward, counter or save.
#include <memory>

#include "save/Replay.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class ReplayRun;
class ReplayView;

class HuiFangView : public FeaturePopup {
public:
    static constexpr int kMaxSpeed = 5;

    HuiFangView(FeatureContext& game, CityHost& host);
    ~HuiFangView() override;

    // Opens the popup on this replay. False (and a tip saying why) when it
    // cannot be played as a fight of today's rules; the popup stays closed.
    bool watch(const Replay& replay);

    int speed() const { return speed_; }
    bool paused() const { return paused_; }
    ReplayRun* run() { return run_.get(); }

protected:
    void closed() override;

private:
    bool restart();
    void tick(double dt);
    void showStatus();
    void place();

    FeatureContext& game_;
    Replay replay_;
    std::unique_ptr<ReplayRun> run_;
    ReplayView* view_ = nullptr;
    Label* status_ = nullptr;
    Button* pause_ = nullptr;
    Button* speedButton_ = nullptr;
    int speed_ = 1;
    bool paused_ = false;
};

}  // namespace xiyou
