#pragma once
// A screen that the game does not have yet: one line saying what it will be,
// and a way back to the main city.
#include <string>

#include "scene/SceneTree.h"

namespace xiyou {

class Game;

class PlaceholderScreen : public Screen {
public:
    PlaceholderScreen(Game& game, const std::string& name, const std::string& what,
                      bool backToCity);
};

}  // namespace xiyou
