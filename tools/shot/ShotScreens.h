#pragma once
// The screens xiyou-shot can draw. Each entry builds a game state with the
// driver and returns an empty string, or the reason it could not. To add a
// screen, add one row to the table in ShotScreens.cpp (its preparation may
// live in a file of its own beside it). Every button of the main city's
// table gets a picture of its own ("city-<button>": what the press opens).
#include <functional>
#include <string>
#include <vector>

#include "ShotDriver.h"

namespace xiyou {

struct ShotScreen {
    std::string name;
    std::string what;  // one line for --list
    std::function<std::string(ShotDriver& driver)> prepare;
};

const std::vector<ShotScreen>& shotScreens();

// The main city built as the zone pick enters it, with its pause button
// (ShotCity.cpp); the pictures of its features start from here.
class MapZhuCheng;
MapZhuCheng& enterShotCity(ShotDriver& driver);
const ShotScreen* findShotScreen(const std::string& name);

}  // namespace xiyou
