// xiyou-shot "city" and "idle": the main city's two views. "city" is the hub
// as a returning player sees it; "idle" is the idle map mid-battle, the hero's
// team on the field over one of the six backgrounds.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "scene/SceneTree.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {

MapZhuCheng& enterShotCity(ShotDriver& d) {
    Game& game = d.game();
    auto screen = std::make_unique<MapZhuCheng>(game, cityButtonTable());
    MapZhuCheng& city = *screen;
    game.tree.setScreen(std::move(screen));
    game.loop.handlerReturned();
    // The pause button rides with the main city.
    if (auto* o = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay")) o->visible = true;
    return city;
}

std::string shotCity(ShotDriver& d) {
    seasonedHero(d.game());
    enterShotCity(d);
    d.run(0.5);
    return {};
}

namespace {
// The idle map with an idle battle started: "" or why not.
std::string startIdleBattle(ShotDriver& d, MapZhuCheng& city) {
    city.get<Button>("btnGuaJi").press();
    d.run(3);  // the hero wanders a little, the followers catch up
    city.timerYeGuai = 3;
    if (!d.runUntil([&] { return city.battle().warBegin; }, 2)) return "no idle battle started";
    return {};
}
}  // namespace

std::string shotIdle(ShotDriver& d) {
    seasonedHero(d.game());
    MapZhuCheng& city = enterShotCity(d);
    if (std::string why = startIdleBattle(d, city); !why.empty()) return why;
    // Catch the first strikes of round 1.
    if (!d.runUntil([&] { return city.battle().attackHuiHeNum >= 1 && d.game().loop.now() > 0; },
                    1)) {
        return "the battle never began its first round";
    }
    d.run(1.6);
    if (!city.battle().warBegin) return "the battle ended before the picture";
    return {};
}

std::string shotIdleWon(ShotDriver& d) {
    seasonedHero(d.game());
    MapZhuCheng& city = enterShotCity(d);
    if (std::string why = startIdleBattle(d, city); !why.empty()) return why;
    if (!d.runUntil([&] { return city.battle().attakEnd; }, 120)) return "the battle never ended";
    if (!city.battle().won) return "the idle battle was lost";
    d.run(0.4);  // the victory tip on its way up, the reward panel shown
    return {};
}

std::string shotLongName(ShotDriver& d) {
    seasonedHero(d.game());
    // The longest name the rename popup takes.
    d.game().ggInfo.playerData.uname = "齐天大圣孙悟空美猴王";
    enterShotCity(d);
    d.run(0.5);
    return {};
}

std::string shotCityPopup(ShotDriver& d, const std::string& which) {
    seasonedHero(d.game());
    if (which == "offline")
        d.game().ggInfo.playerData.lastlogintime = d.clock().unixSeconds() - 9 * 3600;
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    if (which == "offline") {
        if (!city.get<Popup>("LiXianPopup").visible) return "no offline reward shown";
    } else if (which == "welcome" || which == "guide") {
        if (!city.openFeature("btnGongLue")) return "no welcome panel";
        if (which == "guide" && !d.press("btnHuanYingGongLue")) return "no guide button";
    } else if (which == "boss") {
        city.get<Button>("btnGuaJi").press();
        d.run(0.5);
        if (!d.press("btnGuanQiaShouLing")) return "no stage-boss button";
    } else if (which == "about") {
        if (!d.press("TextureButton") || !d.press("btnAbout")) return "no pause menu";
    } else {
        return "no such popup";
    }
    d.run(0.4);
    return {};
}

std::string shotCityButton(ShotDriver& d, const std::string& button) {
    seasonedHero(d.game());
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    // A feature other screens open (no button of its own) is opened by name.
    if (!d.press(button) && !city.openFeature(button)) return "the city has no button " + button;
    d.run(0.4);
    return {};
}

std::vector<std::pair<std::string, std::string>> cityButtonsForShots() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const CityButtonRow& row : cityButtonTable()) {
        if (row.action) continue;  // the views have pictures of their own
        out.emplace_back(row.name, row.caption);
    }
    return out;
}

}  // namespace xiyou
