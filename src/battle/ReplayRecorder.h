#pragma once
// ReplayRecorder: keeps every stage-boss, tower and world-boss fight of a
// battle controller as a replay (save/Replay.h) in the game's replay store.
// The controller tells it when such a fight starts (the record and bar are
// taken before the teams are built from them), when the teams stand and when
// the fight ends; it hears the speed buttons itself. The host that owns the
// controller owns the recorder and sets `AttakSceneYeWai::recorder`.
#include <optional>

#include "engine/Lifetime.h"
#include "save/Replay.h"

namespace xiyou {

class Game;
class AttakSceneYeWai;

// The version of the battle rules a replay is played with. Raise it with every
// change to how a fight goes (a formula, a draw, the order of turns): a replay
// recorded before is then shown as made with older rules, not played as current.
inline constexpr int kBattleRulesVersion = 1;

class ReplayRecorder {
public:
    explicit ReplayRecorder(Game& game);

    void fightStarting(AttakSceneYeWai& battle);
    void teamsBuilt(AttakSceneYeWai& battle);
    void fightEnded(AttakSceneYeWai& battle);
    // A host stopped the fight before it ended (a new challenge): nothing is kept.
    void fightStopped() { current_.reset(); }

    // The fight being recorded, if any (tests).
    const std::optional<Replay>& current() const { return current_; }

    // Both teams of a controller as they stand now.
    static std::vector<ReplayFighter> fighters(AttakSceneYeWai& battle);

private:
    Game& game_;
    Lifetime life_;
    std::optional<Replay> current_;
    double startedAt_ = 0;
};

}  // namespace xiyou
