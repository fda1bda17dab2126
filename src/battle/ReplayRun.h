#pragma once
// ReplayRun: one replay fought again. It builds a copy of a game (its own
// loop, generator, rules state and scene tree; saves that write nothing),
// loads the recorded player record and equipment bar into it, sets the
// recorded mode, speed steps and seed, and runs the real battle controller on
// it. Whatever the copy's fight grants or counts stays in the copy: the
// player's own record, counters, replays and files are never touched.
//
// Headless (tests, the simulator) it runs as fast as it is advanced; drawn,
// the controller of the copy is what a ReplayView shows, at whatever speed
// its owner advances it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "save/Replay.h"

namespace xiyou {

class Game;
class AttakSceneYeWai;

class ReplayRun {
public:
    // `drawn`: the copy's fight shows its floating numbers and effects.
    ReplayRun(const Replay& replay, bool drawn);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Why a replay cannot be played as a fight of today's rules ("" when it
    // can): it was recorded with other rules.
    static std::string olderRules(const Replay& replay);

    // Loads the copy and starts the fight. False (and error()) when the
    // recorded record cannot be read, or the teams it builds are not the
    // recorded ones (the rules changed without their version).
    bool start();
    const std::string& error() const { return error_; }

    // Moves the fight on by `dt` seconds of its own time, applying the
    // recorded speed steps as their times come.
    void advance(double dt);
    // The fight is decided or over (the result may still be on view).
    bool decided() const;
    // The field is cleared after the result: nothing more to see.
    bool finished() const;
    // Advances in frame steps until finished (false when `limit` seconds of
    // fight time ran out first).
    bool runToEnd(double frame = 1.0 / 60, double limit = 900);
    double elapsed() const { return elapsed_; }

    // The result as this run fought it.
    bool won() const;
    bool reachedDecision() const;  // won or lost before the round limit
    int rounds() const;
    std::vector<std::array<std::int64_t, 2>> roundDamage() const;
    // The same outcome, rounds and damage of every round as the recording.
    bool matchesRecord() const;

    const Replay& replay() const { return replay_; }
    AttakSceneYeWai& battle() { return *battle_; }
    Game& game() { return *game_; }

private:
    void applySpeed(int step);

    Replay replay_;
    bool drawn_;
    SettableClock clock_;
    std::unique_ptr<Game> game_;
    AttakSceneYeWai* battle_ = nullptr;
    std::string error_;
    std::size_t nextSpeed_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
};

}  // namespace xiyou
