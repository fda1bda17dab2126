#pragma once
// FeatureContext: what a feature screen is built with, in place of the whole
// game. The rules and their change reporting, the loop, the random source,
// the clock, the settings and the sound; the battle-mode state to read (a
// special battle is asked of the host, which alone writes the flags); what the
// platform lends (fonts' glyphs, clipboard, the online client). The names are
// the game's, so a screen reads `game_.ggInfo` whichever it holds.
//
// The main city makes one from its game and hands it to every feature it
// builds; a tool or test that builds a screen alone makes its own.
#include <filesystem>
#include <memory>

#include "engine/Clock.h"
#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "flow/GameGlobal.h"
#include "flow/Glyphs.h"
#include "rules/Daojvlan.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "save/GameSaves.h"
#include "save/ReplayStore.h"

namespace xiyou {

class Clipboard;
class Game;
class OnlineClient;
class SaveTransfer;

struct FeatureContext {
    explicit FeatureContext(Game& game);

    GgInfo& ggInfo;
    Ggjy& ggjy;
    Daojvlan& daojvlan;
    GameSaves& saves;
    ReplayStore& replays;
    const GameGlobal& gameGlobal;
    Loop& loop;
    Rng& rng;
    Clock& clock;
    Settings& settings;
    const std::filesystem::path& dataDir;
    Sound& sound;
    // Lent by the platform and set after the game is made: read when used.
    Glyphs*& glyphs;
    Clipboard*& clipboard;
    // The page's own way of offering a file (a download); null on the desktop.
    SaveTransfer*& saveTransfer;
    std::shared_ptr<OnlineClient>& online;
};

}  // namespace xiyou
