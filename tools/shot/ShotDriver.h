#pragma once
// ShotDriver: a game for pictures. A fixed clock and seed and a fresh data
// directory (removed afterwards) unless one is given, and the few moves a
// screen's preparation needs: step the loop, press a named button, wait
// until something holds.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "flow/Game.h"

namespace xiyou {

class ShotDriver {
public:
    static constexpr double kFrame = 1.0 / 60;

    // `dataDir` empty: a new temporary directory.
    ShotDriver(std::uint64_t seed, const std::filesystem::path& dataDir);
    ~ShotDriver();
    ShotDriver(const ShotDriver&) = delete;
    ShotDriver& operator=(const ShotDriver&) = delete;

    Game& game() { return *game_; }
    SettableClock& clock() { return clock_; }

    // Advances the loop in frame-sized steps.
    void run(double seconds);
    // Presses the visible button of that name anywhere in the tree; false
    // when there is none (the preparation then fails with a clear line).
    bool press(const std::string& name);
    // Runs until `done` holds, at most `seconds`; false when it never did.
    bool runUntil(const std::function<bool()>& done, double seconds);
    // Runs until the screen changer has finished showing `id`.
    bool waitForScreen(ScreenId id, double seconds = 5);

private:
    SettableClock clock_;
    std::filesystem::path dir_;
    bool ownsDir_ = false;
    std::unique_ptr<Game> game_;
};

}  // namespace xiyou
