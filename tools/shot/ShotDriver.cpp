/*
 * Builds a game over a data directory and drives it in 1/60 s frames. The settings are loaded from
 * that directory before the game is made, and the screens are registered last. run and runUntil
 * step the loop, waitForScreen builds on runUntil, and press finishes the deferred tree work
 * itself, so the caller can go on at once.
 */
#include "ShotDriver.h"

#include <chrono>
#include <system_error>

#include "scene/Button.h"
#include "wiring/Screens.h"

namespace xiyou {

ShotDriver::ShotDriver(std::uint64_t seed, const std::filesystem::path& dataDir) {
    if (dataDir.empty()) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = std::filesystem::temp_directory_path() /
               ("xiyou-shot-" + std::to_string(stamp) + "-" + std::to_string(seed));
        ownsDir_ = true;
    } else {
        dir_ = dataDir;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    GameOptions o;
    o.seed = seed;
    o.dataDir = dir_;
    o.settings = Settings::load(dir_);
    game_ = std::make_unique<Game>(clock_, std::move(o));
    registerScreens(*game_);
}

ShotDriver::~ShotDriver() {
    // The game goes first, so it no longer uses the directory when that is removed. A directory
    // passed in by the caller is kept.
    game_.reset();
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

void ShotDriver::run(double seconds) {
    // The slack stops rounding in the repeated sum from adding a frame: 0.3 s is 18 steps.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) game_->loop.advance(kFrame);
}

bool ShotDriver::press(const std::string& name) {
    auto* b = game_->tree.root().findAs<Button>(name);
    if (!b || !b->visibleInTree() || b->disabled) return false;
    b->press();
    game_->tree.applyDeferred();
    game_->loop.handlerReturned();
    return true;
}

bool ShotDriver::runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t <= seconds; t += kFrame) {
        if (done()) return true;
        game_->loop.advance(kFrame);
    }
    // One last test, since the final advance may have made it hold.
    return done();
}

bool ShotDriver::waitForScreen(ScreenId id, double seconds) {
    SceneChanger& c = game_->sceneChanger;
    return runUntil([&] { return c.currentId() == id && !c.changing(); }, seconds);
}

}  // namespace xiyou
