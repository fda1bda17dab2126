/*
 * Prepares a game to show its screens: it makes sure there is an online client, hands GameGlobal a
 * factory per screen id, ties the pause overlay and the music to what is shown, and puts up the
 * start screen. The last step builds its screen through GameGlobal, so the Start factory has to be
 * registered before it.
 */
#include "wiring/Screens.h"

#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "flow/Game.h"
#include "flow/PlaceholderScreen.h"
#include "flow/StartScreen.h"
#include "online/OnlineClient.h"
#include "wiring/CityFeatures.h"
#include "wiring/PlaceMusic.h"

namespace xiyou {

void registerScreens(Game& game) {
    // The protocol client of the online screens, one per game.
    if (!game.online) game.online = std::make_shared<OnlineClient>(game);
    GameGlobal& g = game.gameGlobal;
    g.registerScreen(ScreenId::Start, [](Game& gm) { return std::make_unique<StartScreen>(gm); });
    g.registerScreen(ScreenId::MainGame,
                     [](Game& gm) { return std::make_unique<MapZhuCheng>(gm, cityButtonTable()); });
    g.registerScreen(ScreenId::AttakGameSelect, [](Game& gm) {
        return std::make_unique<PlaceholderScreen>(gm, "AttakGameSelectScene", "武神坛选关即将开放",
                                                   true);
    });
    g.registerScreen(ScreenId::AttakMapGame, [](Game& gm) {
        return std::make_unique<PlaceholderScreen>(gm, "AttakMapGameScene", "野外地图即将开放",
                                                   true);
    });
    g.registerScreen(ScreenId::AttakYeWaiGame, [](Game& gm) {
        return std::make_unique<PlaceholderScreen>(gm, "AttakYeWaiGameScene", "战斗场景即将开放",
                                                   true);
    });
    g.registerScreen(ScreenId::DaoJuLan, [](Game& gm) {
        return std::make_unique<PlaceholderScreen>(gm, "DaoJuLanScene", "背包即将开放", true);
    });
    g.registerScreen(ScreenId::ShuXing, [](Game& gm) {
        return std::make_unique<PlaceholderScreen>(gm, "ShuXingScene", "属性界面即将开放", true);
    });

    // The main-city overlay (pause menu) is shown with the main city only.
    auto& overlay = game.tree.overlayLayer().add<CityOverlay>(game);
    // The first screen is the start screen, so the overlay stays hidden until a change to MainGame
    // is signalled.
    overlay.visible = false;
    CityOverlay* o = &overlay;
    // Connected under the overlay's own guard, because the lambda holds only a bare pointer to it.
    game.sceneChanger.signalScreenChanged.connect(o->guard(), [o](ScreenId id) {
        o->visible = id == ScreenId::MainGame;
        // A menu left up would still be open when the overlay is shown again on the next visit to
        // the city.
        if (!o->visible && o->menuShown()) o->hideMenu();
    });

    // The place's music follows what is shown.
    followPlaceMusic(game);

    // The game opens on the start screen.
    game.tree.setScreen(g.makeScreen(ScreenId::Start));
}

}  // namespace xiyou
