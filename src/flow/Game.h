#pragma once
// Game: one run of the game. Owns the engine objects and the five singletons
// of the game by their roles; every screen, rule and tool receives `Game&`.
// Nothing else holds mutable global state, so a test builds as many
// independent games as it likes.
#include <cstdint>
#include <filesystem>

#include "engine/Clock.h"
#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Settings.h"
#include "flow/GameGlobal.h"
#include "flow/SceneChanger.h"
#include "rules/Daojvlan.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "scene/SceneTree.h"

namespace xiyou {

struct GameOptions {
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // where the save files live
    Settings settings;
};

class Game {
public:
    Game(Clock& clock, GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Engine. Declared first: everything below may use them while it is built.
    Clock& clock;
    Loop loop;
    Rng rng;
    std::filesystem::path dataDir;
    Settings settings;

    // The five singletons, in the order they start.
    Ggjy ggjy;            // the level cost table
    Daojvlan daojvlan;    // item catalogue, inventory, equipment bar
    GgInfo ggInfo;        // player record, tables and formulas
    GameGlobal gameGlobal;  // saves, screen switches, battle-mode flags
    SceneTree tree;       // the node tree the renderer draws
    SceneChanger sceneChanger;  // the animated change of screen
};

}  // namespace xiyou
