#include "flow/Game.h"

#include "flow/Screens.h"

namespace xiyou {

Game::Game(Clock& c, GameOptions options)
    : clock(c),
      rng(options.seed),
      dataDir(std::move(options.dataDir)),
      settings(std::move(options.settings)),
      ggjy(*this),
      daojvlan(*this),
      ggInfo(*this),
      gameGlobal(*this),
      tree(loop),
      sceneChanger(*this) {
    // A handler has returned to the loop: apply its tree changes, then write
    // the saves it asked for, together.
    loop.setHandlerReturnHook([this] {
        tree.applyDeferred();
        gameGlobal.flushSaves();
    });
    registerScreens(*this);
}

Game::~Game() {
    loop.setHandlerReturnHook({});
}

}  // namespace xiyou
