// xiyou-shot pictures of the hero's growth: the attributes screen and the
// skill, treasure, ascension, title, portrait and rename popups, each open
// over the city of a player some days in.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "ShotScreens.h"
#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "scene/FeaturePopup.h"
#include "scene/SceneTree.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {

namespace {

MapZhuCheng& growingPlayerCity(ShotDriver& d) {
    seasonedHero(d.game());
    // Part-way through the hero's growth: experience and points to spend, an
    // ascension behind him, skills and treasures levelled.
    PlayerRecord& p = d.game().ggInfo.playerData;
    p.jy = 285000;
    p.sysxd = 35;
    p.fs = 1;
    p.jscw = {"凡仙", "地仙", "天仙", "挖个宝"};
    p.jn1 = 36;
    p.jn2 = 120;
    p.fb1 = 6;
    p.fb3 = 2;
    p.fbsp = 12800;
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    return city;
}

// Opens the feature behind `button`, then presses `then` inside it (if any).
std::string openAndPress(ShotDriver& d, const std::string& button, const std::string& then = {}) {
    MapZhuCheng& city = growingPlayerCity(d);
    FeaturePopup* p = city.openFeature(button);
    if (!p) return "no feature behind " + button;
    d.game().loop.handlerReturned();
    if (!then.empty()) {
        auto* b = p->findAs<Button>(then);
        if (!b) return button + " has no button " + then;
        b->press();
    }
    d.run(0.3);
    return {};
}

}  // namespace

std::string shotAttributes(ShotDriver& d) { return openAndPress(d, "btnShuXing", "btnTiZhiJia"); }
std::string shotSkills(ShotDriver& d) { return openAndPress(d, "UIShuXingJiNeng", "tBtnJN2"); }
std::string shotTreasures(ShotDriver& d) { return openAndPress(d, "UIShuXingFaBao", "tBtnFB01"); }
std::string shotAscension(ShotDriver& d) { return openAndPress(d, "UIShuXingFeiSheng"); }
std::string shotTitles(ShotDriver& d) { return openAndPress(d, "UIShuXingChengHao"); }
std::string shotPortraits(ShotDriver& d) { return openAndPress(d, "tBtnHead", "btnTouXiang6"); }
std::string shotRename(ShotDriver& d) { return openAndPress(d, "tBtnName"); }

}  // namespace xiyou
