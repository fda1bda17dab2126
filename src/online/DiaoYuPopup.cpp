/*
 * Runs a fishing minigame on two timers: one moves the strength bar, the other steps through the
 * hints until the fish can be pulled or escapes. Casting resets the round and starts both; pulling
 * stops them and turns pattern, bar and a random number into a quality, which is landed in the
 * player's data. Each way a round ends passes through reset, which clears the tip, so the closing
 * text is written after it.
 */
#include "online/DiaoYuPopup.h"

#include <string>

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "online/OnlineClient.h"
#include "rules/DiaoYu.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
// Drops the fraction, so 12.0 reads "12" and not "12.000000".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

DiaoYuPopup::DiaoYuPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("DiaoYuPopup", "钓鱼", Vec2{300, 448}, {.closeName = "btnCloseDY"}),
      game_(game) {
    ui::sprite(*this, "sprDiaoYu", "icon-fish", {150, 92}, {60, 60});
    lblZGPZ_ = &ui::text(*this, "lblZGPZ", "最高品质:0", {20, 128}, {260, 24}, theme::kGoldNumber);
    ui::text(*this, "lblLiDu", "力度", {20, 160}, {50, 22}, theme::kBodyOnDark);
    pbLiDu_ = &add<ProgressBar>("pbLiDu", Vec2{206, 20});
    pbLiDu_->position = {72, 162};
    pbLiDu_->maxValue = diaoyu::kBarWrap;
    pbLiDu_->fillColor = theme::kSky;
    auto& board = ui::panel(*this, "pnlDYTip", {20, 194}, {260, 156}, PanelStyle::Paper);
    lblTip2_ = &ui::paragraph(board, "lblTip2", "", {10, 8}, {240, 140}, theme::kPaperSmall);
    btnKSDY_ = &ui::button(*this, "btnKSDY", "抛竿", {20, 362}, {124, 38});
    auto& tg = ui::button(*this, "btnTiGan", "提竿", {156, 362}, {124, 38}, ButtonStyle::Gold);
    auto& sc = ui::button(*this, "btnDYSC", "上传今日最高品质", {50, 406}, {200, 32},
                          ButtonStyle::Secondary);
    btnKSDY_->signalPressed.connect(guard(), [this] { _on_btnKSDY_pressed(); });
    tg.signalPressed.connect(guard(), [this] { _on_btnTiGan_pressed(); });
    sc.signalPressed.connect(guard(), [this] { _on_btnDYSC_pressed(); });
}

DiaoYuPopup::~DiaoYuPopup() { stopTimers(); }

void DiaoYuPopup::showBest() {
    lblZGPZ_->text = "最高品质:" + whole(game_.ggInfo.GetRenWu(diaoyu::kBestTask));
}

void DiaoYuPopup::opened() {
    showBest();
    reset();
}

void DiaoYuPopup::closed() {
    stopTimers();
    btnKSDY_->disabled = false;
    lblTip2_->text = "";
    pbLiDu_->value = 0;
}

// An id of 0 means no timer, so this may be called repeatedly and from any state.
void DiaoYuPopup::stopTimers() {
    if (barTimer_ != 0) game_.loop.cancel(barTimer_);
    if (stepTimer_ != 0) game_.loop.cancel(stepTimer_);
    barTimer_ = stepTimer_ = 0;
}

// Draws a new pattern for each round. step starts at -1 because stepTick counts up first, which
// makes the first tick step 0, the cast.
void DiaoYuPopup::reset() {
    stopTimers();
    btnKSDY_->disabled = false;
    lblTip2_->text = "";
    pbLiDu_->value = 0;
    pattern = game_.rng.range(0, diaoyu::kPatterns - 1);
    step = -1;
}

void DiaoYuPopup::_on_btnKSDY_pressed() {
    if (fishing()) return;  // the line is already out
    reset();
    btnKSDY_->disabled = true;
    barTimer_ = game_.loop.every(0.1, guard(), [this] { barTick(); });
    stepTimer_ = game_.loop.every(1.0, guard(), [this] { stepTick(); });
}

// Ten ticks a second add 1 to 3 each, so the bar climbs by 10 to 30 a second. At kBarWrap it
// restarts from 0 and any excess is lost. If the popup is hidden, the round ends here.
void DiaoYuPopup::barTick() {
    if (!visible) {
        reset();
        return;
    }
    pbLiDu_->value += game_.rng.range(1, 3);
    if (pbLiDu_->value >= diaoyu::kBarWrap) pbLiDu_->value = 0;
}

// Runs once a second: step 0 announces the cast, steps 1 to 5 each add a hint line for the
// pattern, later ones up to kLastReadyStep signal the bite, and the next one loses the fish.
void DiaoYuPopup::stepTick() {
    ++step;
    if (step == 0) {
        lblTip2_->text = "你优雅的抛出了鱼竿";
        game_.sound.cue(Cue::Cast);
    } else if (step <= 5) {
        lblTip2_->text += "\n" + std::string(diaoyu::hintLine(pattern, step));
    } else if (step <= diaoyu::kLastReadyStep) {
        lblTip2_->text += "可以提杆了";
        game_.sound.cue(Cue::Bite);
    } else {
        reset();
        lblTip2_->text = "鱼脱钩走了";
    }
}

void DiaoYuPopup::_on_btnTiGan_pressed() {
    // Read before stopTimers ends the round; stopping the timers then freezes the bar at the value
    // the player pulled on.
    const bool cast = fishing();
    stopTimers();
    // Pulled before the cast or too early: the fish is gone.
    if (!cast || step < diaoyu::kFirstPullStep) {
        reset();
        lblTip2_->text = "鱼脱钩走了";
        return;
    }
    // The bar can stand at 0, so strength starts at 1: a value of 41 gives 42. It must be read
    // before reset empties the bar.
    const int strength = static_cast<int>(pbLiDu_->value) + 1;
    const int quality = diaoyu::quality(pattern, strength, game_.rng.range(1, 20));
    const diaoyu::Catch c = diaoyu::land(game_.ggInfo, quality);
    if (c.newBest) {
        msg("真厉害，刷新了今日钓鱼最高品质记录！");
        lblZGPZ_->text = "最高品质:" + std::to_string(quality);
    }
    if (c.treasureMap) {
        const std::string text = "今日第" + whole(c.ofToday) + "条鱼！兑换藏宝图*1！";
        // The text is captured by value because it is shown half a second later, after this
        // handler has returned and after the experience message below.
        game_.loop.after(0.5, guard(), [this, text] { msg(text); });
    }
    msg("获得经验*" + whole(c.experience) + ",装备*2");
    reset();
    lblTip2_->text = "恭喜：钓到了品质为" + std::to_string(quality) + "的鱼！";
}

void DiaoYuPopup::_on_btnDYSC_pressed() {
    // Sent with whatever account the record holds (none: empty names); the
    // server's answer tells the player how it went.
    const PlayerRecord& r = game_.ggInfo.playerData;
    msg("钓鱼积分上传...");
    // The sink is set before sending so that the server's answer has somewhere to go. If dy2
    // returns false, the unreachable message is shown instead.
    game_.online->setTipSink(guard(), [this](const std::string& t) { msg(t); });
    if (!game_.online->dy2({r.uid, r.upwd})) msg(OnlineClient::kUnreachable);
}

}  // namespace xiyou
