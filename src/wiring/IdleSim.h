#pragma once
// IdleSim: plays the main city's idle map headless at virtual speed, as a
// patient player would: encounters on, the stage boss challenged with the
// auto-challenge box ticked (ticked again once the hero has grown after a
// defeat), every level taken as soon as the experience allows, the free
// points spread over the three attributes, the strongest dropped piece of
// each kind worn, ascension when it is reached.
// It reports the hero's progress at every simulated hour. On a data directory
// it plays on the real save files, written as an unwatched game writes them
// unless told it is windowed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Lifetime.h"

namespace xiyou {

class Game;
class MapZhuCheng;
class GuanQiaShouLingPopup;
class PlayerShuXing;

struct SimOptions {
    double hours = 24;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // play on this directory's saves
    int zone = 1;                                  // 1 or 2
    double offlineHours = 0;                       // time away before the session starts
    double frame = 0.1;                            // virtual seconds per loop step
    int speedPresses = 0;                          // presses of the speed-up button at start (0..3)
    std::int64_t startUnix = 1767225600;           // 2026-01-01 08:00 in the players' time zone
    // Saves on a data directory: nobody watches a headless run, so by default
    // they wait for the write timer of a few real seconds and for the end of
    // the session (see GameSaves::setUnwatched). `windowed` plays them as a
    // window shows the game: every reward on disk when its turn ends.
    bool windowed = false;
    // The player only watches: the idle map fights on and nothing is tapped
    // after the start (no growth, no boss challenges, no equipment), as a
    // phone left on the idle map.
    bool watchOnly = false;
    const Clock* realClock = nullptr;  // the write timer's clock; null: the system's
};

struct SimRow {
    int hour = 0;
    double level = 0;
    double ascensions = 0;
    double experience = 0;
    std::string stage;
    double combatPower = 0;
    int items = 0;  // filled inventory slots
    double treasureFragments = 0;
    double equipmentFragments = 0;
    double skillLevels = 0;     // the five skills together
    double treasureLevels = 0;  // the five treasures together
    int won = 0;
    int lost = 0;
};

class IdleSim {
public:
    explicit IdleSim(SimOptions options);
    ~IdleSim();

    // Enters the city (the offline reward included) and shows the idle map.
    // The offline popup's text, empty when none was shown.
    std::string start();
    // Plays one simulated hour and reports where the hero stands after it.
    SimRow playHour();
    // Plays some simulated seconds (the hour count is left alone).
    void playSeconds(int seconds);
    // The row for the state now (hour 0 before any play).
    SimRow row() const;
    // Writes what is pending (only when playing on a data directory).
    bool finish();

    // The save commits made since start(), split by what caused them: the
    // loop's own turns (battles, their rewards, the write timer) and the
    // player's taps (levels, points, skills, treasures, equipment, a boss
    // challenge), each tap a loop turn of its own.
    struct Commits {
        std::uint64_t turns = 0;
        std::uint64_t taps = 0;
    };
    Commits commits() const { return commits_; }

    Game& game() { return *game_; }
    MapZhuCheng& city() { return *city_; }

private:
    void act();
    // The player's growth, through the screens a player uses: the attributes
    // screen levels up, ascends and spends points; the skill and treasure
    // popups upgrade.
    void growOnScreens();
    void spendPoints(PlayerShuXing& screen);
    void upgradeSkillsAndTreasures(double levelCost);
    void wearBest();

    SimOptions options_;
    SettableClock clock_;
    SystemClock systemClock_;
    std::unique_ptr<Game> game_;
    MapZhuCheng* city_ = nullptr;
    GuanQiaShouLingPopup* boss_ = nullptr;
    int hour_ = 0;
    int won_ = 0;
    int lost_ = 0;
    int tick_ = 0;
    double levelAtDefeat_ = -1;
    double secondsSinceDefeat_ = 0;
    Commits commits_;
    Lifetime life_;
};

}  // namespace xiyou
