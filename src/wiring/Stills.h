#pragma once
// Stills: scenes of the game staged step by step from a seed on fresh saves,
// then held. The desktop's picture tool (xiyou-shot) and the browser page
// (index.html?still=NAME) stage them with the same code, so the two pictures
// of one still show the same moment of the same game and can be compared.
//
// A game to stage a still on: a fresh data directory, the SettableClock at its
// first time, the wiring of registerScreens, the seed of the picture (1 unless
// told).
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class Game;

struct Still {
    std::string name;
    std::string what;
    // "" once the scene is shown; otherwise what kept it from being staged.
    std::string (*stage)(Game&);
};

const std::vector<Still>& stills();
// "" when staged; an error line when there is no such still or it failed.
std::string stageStill(Game& game, std::string_view name);

// The hero of the stills and pictures: a player some days in (a name, a
// title, a stage, companions deployed), the first zone's saves read.
void seasonedHero(Game& game);
// The same hero a little further on, as the battle picture fights: level 30,
// a third pet and two treasures.
void seasonedBattleTeam(Game& game);

}  // namespace xiyou
