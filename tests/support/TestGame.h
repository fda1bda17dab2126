#pragma once
// A game for tests: a settable clock, a fixed seed and a fresh data directory
// that is removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Clock.h"
#include "flow/Game.h"
#include "wiring/Screens.h"

namespace xiyou::testing {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("xiyou-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestGame {
    explicit TestGame(std::uint64_t seed = 7) {
        GameOptions o;
        o.seed = seed;
        o.dataDir = dir.path();
        o.settings.savePassphrase = "testkey";
        game = std::make_unique<Game>(clock, std::move(o));
        registerScreens(*game);
        // A handler that changes a saved structure and asks for no save fails
        // the test that ran it.
        game->saves.setAuditUnsavedChanges([](const std::string& what) { ADD_FAILURE() << what; });
    }
    // Advances the loop in frame-sized steps.
    void run(double seconds, double frame = 1.0 / 60) {
        for (double t = 0; t < seconds; t += frame) game->loop.advance(frame);
    }

    TempDir dir;
    SettableClock clock;
    std::unique_ptr<Game> game;
};

}  // namespace xiyou::testing
