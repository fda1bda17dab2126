#include "flow/Game.h"

#include "flow/SaveWriteNotice.h"

namespace xiyou {

Game::Game(Clock& c, GameOptions options)
    : clock(c),
      rng(options.seed),
      dataDir(std::move(options.dataDir)),
      settings(std::move(options.settings)),
      sound(loop),
      saves(dataDir, settings.savePassphrase, clock, ggInfo, daojvlan),
      replays(dataDir),
      daojvlan(saves),
      ggInfo(rng, clock, ggjy, daojvlan, saves, settings.serverUrl),
      gameGlobal(*this),
      tree(loop),
      sceneChanger(*this) {
    // A handler has returned to the loop: apply its tree changes. Its saves
    // go out with every other change of the same loop turn when the turn
    // ends; a handler run outside a turn (a test's press) is a turn itself.
    loop.setHandlerReturnHook([this] {
        tree.applyDeferred();
        saves.auditHandlerReturned();
        if (!loop.inTurn()) commitSaves();
    });
    loop.setTurnEndHook([this] { commitSaves(); });
    loop.setHandlerBeginHook([this] { saves.auditHandlerBegins(); });
    saves.buildShujvb();
    saveWriteNotice_ = &tree.overlayLayer().add<SaveWriteNotice>(saves);
    saveWriteNotice_->signalQuitConfirmed.connect(saveWriteNotice_->guard(),
                                                  [this] { quitConfirmed_ = true; });
    applySettings();
    tree.signalButtonTapped.connect(Guard{}, [this] { sound.cue(Cue::Tap); });
}

bool Game::requestQuit() {
    if (quitConfirmed_) return true;
    saves.saveAtExit();
    if (!saves.writeFailing()) return true;
    saveWriteNotice_->askQuit();
    return false;
}

void Game::applySettings() {
    sound.setVolumes(settings.musicVolume, settings.effectVolume);
    sound.setMuted(settings.mute);
}

void Game::pickZone(const std::string& suffix) {
    gameGlobal.quHao = suffix;
    saves.setZone(suffix);
    saves.duqvshujv_all();
}

void Game::commitSaves() {
    // Paused: the player may leave from here, so nothing waits.
    if (loop.paused()) {
        saves.flushSaves();
    } else {
        saves.commitTurn();
    }
}

void Game::playerLeft() {
    saves.saveAtExit();
    away_ = true;
    sound.setHidden(true);
}

void Game::playerReturned() {
    if (!away_) return;
    away_ = false;
    sound.setHidden(false);
    // Paid as one handler: its saves are one commit.
    loop.handlerBegins();
    signalPlayerReturned.emit();
    loop.handlerReturned();
}

Game::~Game() {
    loop.setTurnEndHook({});
    online.reset();
    loop.setHandlerReturnHook({});
    loop.setHandlerBeginHook({});
}

}  // namespace xiyou
