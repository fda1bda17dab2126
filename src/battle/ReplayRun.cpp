/*
 * Replays a recorded fight on a private Game and compares the outcome with the recording. start
 * must come first: it checks the rules version, loads the saved texts, sets the mode and speed,
 * and launches the controller. advance then moves the copy's loop forward and applies the speed
 * presses at their recorded times. An error from start stays in error_ and keeps advance and
 * runToEnd from doing anything.
 */
#include "battle/ReplayRun.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/AttakSceneYeWai.h"
#include "battle/ReplayRecorder.h"
#include "flow/Game.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"

namespace xiyou {

ReplayRun::ReplayRun(const Replay& replay, bool drawn)
    : replay_(replay), drawn_(drawn), clock_(replay.at) {
    GameOptions o;
    // Seeds the copy's game differently from the fight, which gets the recorded seed itself
    // through replaySeed in start.
    o.seed = replay.seed ^ 0x9E3779B97F4A7C15ull;
    // No directory: the copy has nowhere to write, and read-only saves ask
    // for nothing anyway.
    game_ = std::make_unique<Game>(clock_, std::move(o));
    game_->saves.setReadOnly(true);
    game_->tree.decorations = drawn;
}

ReplayRun::~ReplayRun() {
    // The controller goes with the copy's tree; nothing of it outlives the copy.
    battle_ = nullptr;
}

std::string ReplayRun::olderRules(const Replay& replay) {
    if (replay.rules == kBattleRulesVersion) return {};
    if (replay.rules > kBattleRulesVersion) return "这场回放录于更新版本的战斗规则，请先更新游戏";
    return "这场回放录于旧版战斗规则，无法按现在的规则重演";
}

bool ReplayRun::start() {
    // A second call loads nothing again and only repeats the first outcome.
    if (started_) return error_.empty();
    started_ = true;
    error_ = olderRules(replay_);
    if (!error_.empty()) return false;

    Game& g = *game_;
    // The nesting depth is checked before parsing, so text that is too deep counts as damaged just
    // like text that does not parse.
    auto info = SaveText::depthOk(replay_.info) ? SaveText::parse(replay_.info) : std::nullopt;
    auto bar = SaveText::depthOk(replay_.zbl) ? SaveText::parse(replay_.zbl) : std::nullopt;
    if (!info || !bar) {
        error_ = "回放记录已损坏";
        return false;
    }
    // Values pass through the bounds step before they are merged into the copy's record, and the
    // bar gets the same treatment before its slots are built.
    bounds::record(*info);
    if (!g.ggInfo.playerData.mergeFrom(*info)) {
        error_ = "回放记录已损坏";
        return false;
    }
    bounds::slots(*bar, Daojvlan::kBarSize);
    auto slots = slotsFromJson(*bar);
    if (!slots) {
        error_ = "回放记录已损坏";
        return false;
    }
    g.daojvlan.loadZhuangbeilan(std::move(*slots));
    g.ggInfo.rwUserData.resetToTable();

    GameGlobal& gg = g.gameGlobal;
    switch (replay_.kind) {
        case ReplayKind::StageBoss:
            gg.AttackShouLing = 1;
            break;
        case ReplayKind::Tower:
            gg.AttackGuanQia = std::max(1, replay_.value);
            break;
        case ReplayKind::WorldBoss:
            gg.AttackShiJieBOSS = std::max(1, replay_.value);
            break;
    }
    applySpeed(replay_.speedAtStart);

    battle_ = &g.tree.screenLayer().add<AttakSceneYeWai>(g);
    // The copy's own speed button is not the viewer's: the recorded presses play.
    battle_->btnJiaSu->hide();
    // The flags and the seed are set before startWar, since the teams are compared as soon as it
    // returns.
    battle_->warBegin = true;
    battle_->visible = true;
    battle_->showMsgEnd = false;
    battle_->replaySeed = replay_.seed;
    battle_->startWar();
    g.loop.handlerReturned();
    // On a mismatch battle_ stays set, so the error text is what stops the fight from being
    // advanced.
    if (ReplayRecorder::fighters(*battle_) != replay_.fighters) {
        error_ = "这场回放的队伍与现在的规则算出的不同，可能录于旧版规则";
        return false;
    }
    return true;
}

void ReplayRun::applySpeed(int step) {
    // For steps 0, 1, 2 and 3 the label's number comes out as 5, 2, 3 and 4; step 0 wraps round to
    // the last label.
    GameGlobal& gg = game_->gameGlobal;
    // The step before the wanted one, pressed once.
    gg.stepSpeed(fmt::format("加速X{}", (step + 3) % 4 + 2));
}

void ReplayRun::advance(double dt) {
    if (!battle_ || !error_.empty() || dt <= 0) return;
    // Cuts dt at each recorded press so the new speed applies from its exact time. With 1.0
    // elapsed, dt 0.5 and a press at 1.2, the loop runs 0.2, changes speed, then runs the
    // remaining 0.3.
    while (dt > 0) {
        double step = dt;
        if (nextSpeed_ < replay_.speed.size()) {
            // A press whose time has already come gives a step of zero and is applied below before
            // more time passes.
            step = std::min(step, std::max(0.0, replay_.speed[nextSpeed_].at - elapsed_));
        }
        game_->loop.advance(step);
        elapsed_ += step;
        dt -= step;
        while (nextSpeed_ < replay_.speed.size() && replay_.speed[nextSpeed_].at <= elapsed_) {
            applySpeed(replay_.speed[nextSpeed_].step);
            ++nextSpeed_;
        }
        if (step <= 0 && dt <= 0) break;
    }
}

bool ReplayRun::decided() const { return battle_ && battle_->attakEnd; }

bool ReplayRun::finished() const { return battle_ && battle_->attakEnd && battle_->showMsgEnd; }

bool ReplayRun::runToEnd(double frame, double limit) {
    if (!battle_ || !error_.empty()) return false;
    while (!finished() && elapsed_ < limit) advance(frame);
    return finished();
}

bool ReplayRun::won() const { return battle_ && battle_->won; }

bool ReplayRun::reachedDecision() const {
    return battle_ && battle_->attackHuiHeNum <= AttakSceneYeWai::kMaxRounds;
}

int ReplayRun::rounds() const {
    return battle_ ? std::min(battle_->attackHuiHeNum, AttakSceneYeWai::kMaxRounds) : 0;
}

std::vector<std::array<std::int64_t, 2>> ReplayRun::roundDamage() const {
    if (!battle_) return {};
    auto d = battle_->roundDamage;
    d.resize(static_cast<std::size_t>(rounds()), {0, 0});
    return d;
}

bool ReplayRun::matchesRecord() const {
    // An undecided fight does not match, even if its figures so far agree.
    return decided() && won() == replay_.won && reachedDecision() == replay_.decided &&
           rounds() == replay_.rounds && roundDamage() == replay_.roundDamage;
}

}  // namespace xiyou
