/*
 * Plays a recorded fight again inside a popup. `watch` copies the replay and `restart` builds a
 * `ReplayRun` from it, which owns the battle that `view_` draws through its `source` pointer.
 * `tick` then runs on every frame, keeps the battle aligned with the view, advances it and updates
 * the status line. Since `source` points into `run_`, it has to be cleared before the run is
 * replaced or destroyed.
 */
#include "activities/HuiFangView.h"

#include <fmt/format.h>

#include "battle/AttakSceneYeWai.h"
#include "battle/ReplayRun.h"
#include "battle/ReplayView.h"
#include "hub/FeatureContext.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr double kWidth = 352;
constexpr double kHeight = 588;
// The battle field (360x640) drawn at this scale in the body.
constexpr double kFieldScale = 0.7;
// Centres the scaled field: 360 * 0.7 = 252 wide, which leaves (352 - 252) / 2 = 50 on each side.
constexpr Vec2 kFieldAt{(kWidth - 360 * kFieldScale) / 2, theme::kBodyTop};
constexpr double kBarY = kHeight - 56;
}  // namespace

HuiFangView::HuiFangView(FeatureContext& game, CityHost& /*host*/)
    : FeaturePopup("HuiFangView", "回放", Vec2{kWidth, kHeight}, {.cornerClose = false}),
      game_(game) {
    ui::panel(*this, "pnlHuiFangChang", kFieldAt, {360 * kFieldScale, 640 * kFieldScale},
              PanelStyle::Dark);
    view_ = &add<ReplayView>("HuiFangChang");
    view_->position = kFieldAt;
    view_->size = {360 * kFieldScale, 640 * kFieldScale};
    status_ = &ui::text(*this, "lblHuiFangZhuangTai", "", {12, kBarY - 28}, {kWidth - 24, 22},
                        theme::kPaperSmall);
    status_->align = Align::Center;

    pause_ = &ui::button(*this, "btnHuiFangZanTing", "暂停", {12, kBarY}, {76, 40},
                         ButtonStyle::Secondary);
    // Only the flag changes; `tick` reads it and stops advancing the fight.
    pause_->signalPressed.connect(guard(), [this] {
        paused_ = !paused_;
        pause_->text = paused_ ? "继续" : "暂停";
        showStatus();
    });
    speedButton_ = &ui::button(*this, "btnHuiFangSuDu", "速度1×", {96, kBarY}, {76, 40},
                               ButtonStyle::Secondary);
    speedButton_->signalPressed.connect(guard(), [this] {
        // Steps 1, 2, 3, 4, 5 and back to 1, as 5 % 5 + 1 = 1. `restart` leaves the speed as
        // chosen, though it lifts a pause.
        speed_ = speed_ % kMaxSpeed + 1;
        speedButton_->text = fmt::format("速度{}×", speed_);
        showStatus();
    });
    auto& again = ui::button(*this, "btnHuiFangChongBo", "重播", {180, kBarY}, {76, 40},
                             ButtonStyle::Secondary);
    again.signalPressed.connect(guard(), [this] { restart(); });
    auto& shut =
        ui::button(*this, "btnHuiFangGuanBi", "关闭", {264, kBarY}, {76, 40}, ButtonStyle::Danger);
    shut.signalPressed.connect(guard(), [this] { close(); });

    game_.loop.onFrame(guard(), [this](double dt) { tick(dt); });
}

HuiFangView::~HuiFangView() {
    // `run_` is a member and dies before the base part of the popup, so the pointer to its battle
    // is dropped first.
    if (view_) view_->source = nullptr;
}

bool HuiFangView::watch(const Replay& replay) {
    const std::string older = ReplayRun::olderRules(replay);
    if (!older.empty()) {
        msg(older);
        return false;
    }
    // Kept as a copy, so the replay button works without the caller's object.
    replay_ = replay;
    // The run must start before the popup is opened; a failure leaves through here with the reason
    // already shown.
    if (!restart()) return false;
    titleLabel().text = "回放·" + replay.opponent();
    open();
    place();
    return true;
}

bool HuiFangView::restart() {
    // Opened with no replay given (nothing was chosen): nothing to play again.
    if (replay_.fighters.empty()) return false;
    // Assigning the new run destroys the old one together with the battle `source` points at.
    view_->source = nullptr;
    run_ = std::make_unique<ReplayRun>(replay_, true);
    if (!run_->start()) {
        msg(run_->error());
        run_.reset();
        close();
        return false;
    }
    view_->source = &run_->battle();
    paused_ = false;
    pause_->text = "暂停";
    place();
    showStatus();
    return true;
}

// Closing ends the run, and `tick` does nothing until another one is started.
void HuiFangView::closed() {
    view_->source = nullptr;
    run_.reset();
}

void HuiFangView::place() {
    if (!run_) return;
    // The copy's field is drawn where the view stands, at the view's scale.
    AttakSceneYeWai& b = run_->battle();
    // Taken from the global position and repeated each frame, so the battle follows the popup when
    // it moves.
    b.position = view_->globalPosition();
    b.scale = {kFieldScale, kFieldScale};
}

void HuiFangView::tick(double dt) {
    if (!run_ || !visible) return;
    place();
    // At speed 3 a frame of 0.02 s advances the fight by 0.06 s. A paused or finished fight stands
    // still but is still placed and reported.
    if (!paused_ && !run_->finished()) run_->advance(dt * speed_);
    // What the copy's fight would grant is nobody's: its reward panel stays hidden.
    AttakSceneYeWai& b = run_->battle();
    b.panelJiangLi->hide();
    b.particlesJiangLi->hide();
    showStatus();
}

void HuiFangView::showStatus() {
    if (!run_) return;
    // A fight that is not won counts as lost only if it reached a decision; otherwise it is shown
    // as undecided.
    if (run_->decided()) {
        const std::string ended =
            run_->won() ? "胜利" : (run_->reachedDecision() ? "失败" : "未分胜负");
        status_->text = fmt::format("回放结束：{}，{}回合，{}", ended, run_->rounds(),
                                    run_->matchesRecord() ? "与原战斗一致" : "与记录不同");
        return;
    }
    status_->text = fmt::format("第{}/10回合 · {}× · {}", run_->rounds(), speed_,
                                paused_ ? "已暂停" : "播放中");
}

}  // namespace xiyou
