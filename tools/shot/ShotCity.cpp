// xiyou-shot "city" and "idle": the main city's two views. "city" is the hub
// as a returning player sees it; "idle" is the idle map mid-battle, the hero's
// team on the field over one of the six backgrounds.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "features/CityFeatures.h"
#include "flow/CityOverlay.h"
#include "scene/SceneTree.h"

namespace xiyou {

namespace {

// A player some days in: a name, a title, a stage, companions deployed.
void seasonedPlayer(Game& game) {
    game.saves.setZone("");
    game.saves.duqvshujv_all();
    PlayerRecord& p = game.ggInfo.playerData;
    p.uname = "齐天小圣";
    p.dj = 26;
    p.tz = 60;
    p.ll = 90;
    p.nl = 50;
    p.gq1 = 3;
    p.gq2 = 4;
    p.jscw = {"凡仙", "地仙"};
    p.pdcw = "地仙";
    p.uhead = "17";
    p.ktp = {2, 3};
    p.ktcw = {1};
    p.pet2 = 18;  // 光鸟
}

MapZhuCheng& enterCity(ShotDriver& d) {
    Game& game = d.game();
    auto screen = std::make_unique<MapZhuCheng>(game, cityButtonTable());
    MapZhuCheng& city = *screen;
    game.tree.setScreen(std::move(screen));
    game.loop.handlerReturned();
    // The pause button rides with the main city.
    if (auto* o = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay")) o->visible = true;
    return city;
}

}  // namespace

std::string shotCity(ShotDriver& d) {
    seasonedPlayer(d.game());
    enterCity(d);
    d.run(0.5);
    return {};
}

std::string shotIdle(ShotDriver& d) {
    seasonedPlayer(d.game());
    MapZhuCheng& city = enterCity(d);
    city.get<Button>("btnGuaJi").press();
    d.run(3);  // the hero wanders a little, the followers catch up
    city.timerYeGuai = 3;
    if (!d.runUntil([&] { return city.battle().warBegin; }, 2)) return "no idle battle started";
    // Catch the first strikes of round 1.
    if (!d.runUntil([&] { return city.battle().attackHuiHeNum >= 1 && d.game().loop.now() > 0; },
                    1)) {
        return "the battle never began its first round";
    }
    d.run(1.6);
    if (!city.battle().warBegin) return "the battle ended before the picture";
    return {};
}

}  // namespace xiyou
