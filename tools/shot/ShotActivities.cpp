// xiyou-shot pictures of the daily activities: the events panel part-way
// through a day, the world-boss popup, a ghost and a treasure-map countdown,
// the alchemy furnace, the tower's floor select, the gift-code popup, the
// equipment handbook and the achievements, each over the city of a player some days in.
#include <string>

#include "ShotDriver.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "rules/GgInfo.h"
#include "scene/SceneTree.h"

namespace xiyou {

std::string shotCity(ShotDriver& d);  // ShotCity.cpp

namespace {

MapZhuCheng* cityOf(ShotDriver& d) {
    return dynamic_cast<MapZhuCheng*>(d.game().tree.currentScreen());
}

// Some of today's tasks done, one reward already taken.
void partWayThroughTheDay(Game& game) {
    GgInfo& gg = game.ggInfo;
    gg.SetRenWu("杀敌数", 42);
    gg.SetRenWu("伤害数", 650);
    gg.SetRenWu("战斗数", 5);
    gg.SetRenWuWanCheng("战斗数");
    gg.SetRenWu("世界BOSS战斗数", 3);
    gg.SetRenWu("每日抓鬼任务", 12);
    game.loop.handlerReturned();
}

std::string pressInCity(ShotDriver& d, const char* button, double wait = 0.4) {
    if (std::string err = shotCity(d); !err.empty()) return err;
    MapZhuCheng* city = cityOf(d);
    if (!city) return "the main city did not open";
    partWayThroughTheDay(d.game());
    auto* b = city->findAs<Button>(button);
    if (!b) return std::string("the city has no button ") + button;
    b->press();
    d.game().loop.handlerReturned();
    d.run(wait);
    return {};
}

std::string shotLiPinMa(ShotDriver& d) { return pressInCity(d, "btnLiPinMa"); }
std::string shotTuJian(ShotDriver& d) { return pressInCity(d, "btnTuJian"); }
std::string shotChengJiu(ShotDriver& d) { return pressInCity(d, "btnChengJiu"); }
std::string shotHuoDong(ShotDriver& d) { return pressInCity(d, "btnHuoDong"); }
std::string shotShiJieBOSS(ShotDriver& d) { return pressInCity(d, "btnShiJieBOSS"); }

std::string goFromEvents(ShotDriver& d, const char* go, double wait) {
    if (std::string err = pressInCity(d, "btnHuoDong"); !err.empty()) return err;
    auto* b = cityOf(d)->findAs<Button>(go);
    if (!b || !b->visible) return std::string("the events panel shows no ") + go;
    b->press();
    d.game().loop.handlerReturned();
    d.run(wait);
    return {};
}

// The tower with its first floors won.
std::string shotWuShenTan(ShotDriver& d) {
    if (std::string err = shotCity(d); !err.empty()) return err;
    MapZhuCheng* city = cityOf(d);
    if (!city) return "the main city did not open";
    for (int floor = 1; floor <= 4; ++floor) d.game().ggInfo.SetPlayerWuShenTan(floor);
    d.game().loop.handlerReturned();
    auto* b = city->findAs<Button>("btnWuShenTan");
    if (!b) return "the city has no button btnWuShenTan";
    b->press();
    d.game().loop.handlerReturned();
    d.run(0.4);
    return {};
}

std::string shotZhuaGui(ShotDriver& d) { return goFromEvents(d, "ButtonZGQW", 2.2); }
std::string shotBaoTu(ShotDriver& d) { return goFromEvents(d, "ButtonBTQW", 0.4); }
std::string shotLianDanLu(ShotDriver& d) { return goFromEvents(d, "ButtonLDLQW", 0.4); }

}  // namespace

std::string shotActivity(ShotDriver& d, const std::string& name) {
    if (name == "huodong") return shotHuoDong(d);
    if (name == "shijieboss") return shotShiJieBOSS(d);
    if (name == "zhuagui") return shotZhuaGui(d);
    if (name == "baotu") return shotBaoTu(d);
    if (name == "liandanlu") return shotLianDanLu(d);
    if (name == "wushentan") return shotWuShenTan(d);
    if (name == "lipinma") return shotLiPinMa(d);
    if (name == "tujian") return shotTuJian(d);
    if (name == "chengjiu") return shotChengJiu(d);
    return "no activity picture " + name;
}

}  // namespace xiyou
