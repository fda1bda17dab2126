#pragma once
// The screens xiyou-shot can draw. Each entry builds a game state with the
// driver and returns an empty string, or the reason it could not. To add a
// screen, add one row to the table in ShotScreens.cpp (its preparation may
// live in a file of its own beside it).
#include <string>
#include <vector>

#include "ShotDriver.h"

namespace xiyou {

struct ShotScreen {
    const char* name;
    const char* what;  // one line for --list
    std::string (*prepare)(ShotDriver& driver);
};

const std::vector<ShotScreen>& shotScreens();
const ShotScreen* findShotScreen(const std::string& name);

}  // namespace xiyou
