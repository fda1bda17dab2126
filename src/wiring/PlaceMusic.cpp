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

Music placeMusic(Game& game) {
    Screen* screen = game.tree.currentScreen();
    if (!screen) return Music::None;
    if (dynamic_cast<StartScreen*>(screen)) return Music::Start;
    auto* city = dynamic_cast<MapZhuCheng*>(screen);
    if (!city) return Music::City;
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

void followPlaceMusic(Game& game) {
    game.loop.onFrame(
        Guard{}, [&game](double) { game.sound.music(placeMusic(game)); }, Mode::Always);
}

}  // namespace xiyou
