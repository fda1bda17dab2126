#pragma once
// The music of the place the player is in, decided in one spot from what is
// shown: the start screen; in the main city, a tower fight or the tower's
// floor select (the tower), a stage-boss or world-boss fight (the boss), the
// fishing popup (fishing), the idle map by its backdrop's mood (the sea
// palace and the mountain are green fields, the underworld its own, the gate
// of heaven, the river of stars and the peach garden the heavens), else the
// city's own piece. `followPlaceMusic` asks it every frame (also while
// paused) and tells the game's Sound, which passes on changes only.
#include "engine/Sound.h"

namespace xiyou {

class Game;

Music placeMusic(Game& game);
// The mood of an idle backdrop (index into the idle map's table).
Music idleMusic(int backdrop);
void followPlaceMusic(Game& game);

}  // namespace xiyou
