#pragma once
// A whole game on a settable clock and a fresh data directory, for the rules
// tests. The clock starts on 5 March 2024, 09:07:03 local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Clock.h"
#include "flow/Game.h"

namespace xiyou::rulestest {

inline std::filesystem::path freshTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xiyou-rules-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

inline SettableClock clockAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SettableClock c;
    c.setLocal({y, mo, d, h, mi, s});
    return c;
}

class RulesTest : public ::testing::Test {
protected:
    RulesTest() : game(clock, options()), gg(game.ggInfo), p(game.ggInfo.playerData) {}
    ~RulesTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    GameOptions options() {
        GameOptions o;
        o.seed = 7;
        o.dataDir = dir;
        return o;
    }

    // Writes what is pending, so that a later check of savesPending() sees
    // only what the rule under test asked for.
    void settle() { game.saves.flushSaves(); }
    bool savesAsked() const { return game.saves.savesPending(); }

    // Every inventory slot filled with a record of that name.
    void fillInventory(const std::string& name = "dj-bt") {
        for (auto& slot : game.daojvlan.daojvlan) {
            if (!slot) slot = Item(102, Json{{"daojvname", name}, {"daojvshuliang", 1}});
        }
    }

    SettableClock clock = clockAt(2024, 3, 5, 9, 7, 3);
    std::filesystem::path dir = freshTempDir();
    Game game;
    GgInfo& gg;
    PlayerRecord& p;
};

}  // namespace xiyou::rulestest
