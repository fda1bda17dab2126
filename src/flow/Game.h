#pragma once
// Game: one run of the game. Owns the engine objects, the five singletons
// of the game by their roles and the save layer; every screen and tool
// receives `Game&`, the rules only the peers they use. The screens are
// registered by the wiring (`registerScreens`, in the app, the tools and the
// tests), not here.
// Nothing else holds mutable global state, so a test builds as many
// independent games as it likes.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/Clock.h"
#include "engine/Loop.h"
#include "engine/Rng.h"
#include "engine/Settings.h"
#include "engine/Signal.h"
#include "engine/Sound.h"
#include "flow/Clipboard.h"
#include "flow/GameGlobal.h"
#include "flow/Glyphs.h"
#include "flow/SaveTransfer.h"
#include "flow/SceneChanger.h"
#include "rules/Daojvlan.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "save/GameSaves.h"
#include "save/ReplayStore.h"
#include "scene/SceneTree.h"

namespace xiyou {

class HttpClient;
class OnlineClient;
class SaveWriteNotice;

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
    // Which music and cues play (the app attaches its mixer; none in tools).
    Sound sound;

    // The five singletons, in the order they start, and the save layer
    // (made before them: the rules report their changes to it).
    GameSaves saves;            // the four save files of the zone
    ReplayStore replays;        // the last special fights, in a file of their own
    Ggjy ggjy;                  // the level cost table
    Daojvlan daojvlan;          // item catalogue, inventory, equipment bar
    GgInfo ggInfo;              // player record, tables and formulas
    GameGlobal gameGlobal;      // screen switches, battle-mode flags
    SceneTree tree;             // the node tree the renderer draws
    SceneChanger sceneChanger;  // the animated change of screen

    // The settings changed (the settings screen): the sound follows at once,
    // the app reads the frame rate and battery mode every frame.
    void applySettings();

    // The zone pick, as the start screen makes it: the zone's suffix ("" or
    // "1") names the four save files, which are read in the order inventory,
    // equipment bar, player record, tasks.
    void pickZone(const std::string& suffix);

    // The commit point of a loop turn (see GameSaves::commitTurn).
    void commitSaves();

    // The player left without closing the game (the app went to the
    // background, the page was hidden): the record is written with the time
    // of leaving and nothing waits. The shell stops advancing the loop until
    // the player is back.
    void playerLeft();
    // The player is back after playerLeft: the time away is paid as offline
    // time, as a start pays it (the main city settles it on
    // signalPlayerReturned). Nothing happens without a leave before it.
    void playerReturned();
    bool playerAway() const { return away_; }
    Signal<> signalPlayerReturned;

    // The player asks to end the game (the desktop's close). Everything
    // waiting is written with the time of leaving; true when the game may
    // end now. While the saves cannot be written it asks first (the notice's
    // `popQuitConfirm`) and answers false; quitConfirmed() turns true when
    // the player chose to quit all the same.
    bool requestQuit();
    bool quitConfirmed() const { return quitConfirmed_; }
    // The banner over every screen while saves fail (and the quit question).
    SaveWriteNotice& saveWriteNotice() { return *saveWriteNotice_; }

    // What the platform lends (the app sets them; tests may set fakes).
    Clipboard* clipboard = nullptr;
    // What the fonts can draw (null: everything, as in headless runs).
    Glyphs* glyphs = nullptr;
    // The page's own way of exporting and importing saves (null: the data
    // directory's file and the clipboard, as on the desktop).
    SaveTransfer* saveTransfer = nullptr;
    // Online: the transport is the app's (null in tests unless one is given;
    // requests then fail to send); the protocol client is the game's.
    HttpClient* http = nullptr;
    // Made by the wiring (registerScreens), which knows the online layer;
    // shared so that this header needs only its name.
    std::shared_ptr<OnlineClient> online;

private:
    bool away_ = false;
    bool quitConfirmed_ = false;
    SaveWriteNotice* saveWriteNotice_ = nullptr;
};

}  // namespace xiyou
