#pragma once
// The wiring of screens: registers one factory per screen the switches of
// GameGlobal can go to, and the overlays that follow the screen.

namespace xiyou {

class Game;

void registerScreens(Game& game);

}  // namespace xiyou
