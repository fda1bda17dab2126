/*
 * Maps what the player sees to one Music value, either once on request or on every loop frame.
 * Both ways go through placeMusicOf, which tests the screen, then a running battle, then the open
 * popups, then the idle map, and stops at the first match. The frame hook keeps its ShownScreen
 * between calls, while a single request starts from an empty one.
 */
#include "wiring/PlaceMusic.h"

#include "activities/AttakSelectScene.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "flow/StartScreen.h"
#include "online/DiaoYuPopup.h"

namespace xiyou {

Music idleMusic(int backdrop) {
    switch (backdrop) {
        case 2:
            return Music::Underworld;
        case 3:
        case 4:
        case 5:
            return Music::Heavens;
        default:
            return Music::Fields;
    }
}

namespace {

// What kind of screen is shown: asked again only when another one is.
struct ShownScreen {
    Ref<Screen> screen;
    bool start = false;
    MapZhuCheng* city = nullptr;
};

Music placeMusicOf(Game& game, ShownScreen& seen) {
    Screen* screen = game.tree.currentScreen();
    if (!screen) return Music::None;
    // The casts are repeated only when the screen pointer differs, so start and city must be
    // refreshed together with it.
    if (seen.screen.get() != screen) {
        seen.screen = Ref<Screen>(screen);
        seen.start = dynamic_cast<StartScreen*>(screen) != nullptr;
        seen.city = dynamic_cast<MapZhuCheng*>(screen);
    }
    if (seen.start) return Music::Start;
    MapZhuCheng* city = seen.city;
    if (!city) return Music::City;
    // A battle of any other mode falls through, leaving the popups and the backdrop to decide.
    if (city->battle().warBegin) {
        switch (city->battleMode()) {
            case BattleMode::Tower:
                return Music::Tower;
            case BattleMode::StageBoss:
            case BattleMode::WorldBoss:
                return Music::Boss;
            default:
                break;
        }
    }
    for (FeaturePopup* p : game.tree.openPopups()) {
        if (dynamic_cast<AttakSelectScene*>(p)) return Music::Tower;
        if (dynamic_cast<DiaoYuPopup*>(p)) return Music::Fishing;
    }
    if (city->idleMapShown()) return idleMusic(city->lastMapI);
    return Music::City;
}

}  // namespace

Music placeMusic(Game& game) {
    ShownScreen seen;
    return placeMusicOf(game, seen);
}

void followPlaceMusic(Game& game) {
    auto seen = std::make_shared<ShownScreen>();
    game.loop.onFrame(
        Guard{}, [&game, seen](double) { game.sound.music(placeMusicOf(game, *seen)); },
        Mode::Always);
}

}  // namespace xiyou
