#include "flow/Game.h"

#include "online/OnlineClient.h"


namespace xiyou {

Game::Game(Clock& c, GameOptions options)
    : clock(c),
      rng(options.seed),
      dataDir(std::move(options.dataDir)),
      settings(std::move(options.settings)),
      saves(dataDir, settings.savePassphrase, clock, ggInfo, daojvlan),
      daojvlan(saves),
      ggInfo(rng, clock, ggjy, daojvlan, saves, settings.serverUrl),
      gameGlobal(*this),
      tree(loop),
      sceneChanger(*this) {
    // A handler has returned to the loop: apply its tree changes, then write
    // the saves it asked for, together.
    loop.setHandlerReturnHook([this] {
        tree.applyDeferred();
        saves.flushSaves();
        saves.auditHandlerReturned();
    });
    loop.setHandlerBeginHook([this] { saves.auditHandlerBegins(); });
    saves.buildShujvb();
    online = std::make_unique<OnlineClient>(*this);
}

Game::~Game() {
    online.reset();
    loop.setHandlerReturnHook({});
    loop.setHandlerBeginHook({});
}

}  // namespace xiyou
