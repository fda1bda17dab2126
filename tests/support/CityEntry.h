#pragma once
// The first zone picked and the main city shown, as the start screen does it,
// for the tests that look at the city as drawn.
#include <memory>

#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "wiring/CityFeatures.h"

namespace xiyou::testing {

inline MapZhuCheng& enterFirstZoneCity(Game& game) {
    game.pickZone("");
    game.loop.handlerReturned();
    auto screen = std::make_unique<MapZhuCheng>(game, cityButtonTable());
    MapZhuCheng& city = *screen;
    game.tree.setScreen(std::move(screen));
    game.loop.handlerReturned();
    return city;
}

}  // namespace xiyou::testing
