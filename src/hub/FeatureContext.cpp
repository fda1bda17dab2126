/*
 * Binds each reference of the context to the game's member of the same name, so nothing is copied
 * and the Game must outlive the context.
 */
#include "hub/FeatureContext.h"

#include "flow/Game.h"

namespace xiyou {

FeatureContext::FeatureContext(Game& game)
    : ggInfo(game.ggInfo),
      ggjy(game.ggjy),
      daojvlan(game.daojvlan),
      saves(game.saves),
      replays(game.replays),
      gameGlobal(game.gameGlobal),
      loop(game.loop),
      rng(game.rng),
      clock(game.clock),
      settings(game.settings),
      dataDir(game.dataDir),
      sound(game.sound),
      glyphs(game.glyphs),
      clipboard(game.clipboard),
      saveTransfer(game.saveTransfer),
      online(game.online) {}

}  // namespace xiyou
