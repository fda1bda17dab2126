#include "wiring/Stills.h"

#include <functional>

#include "activities/HuiFangView.h"
#include "battle/AttakSceneYeWai.h"
#include "battle/ReplayRun.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "scene/Button.h"

namespace xiyou {

namespace {

constexpr double kFrame = 1.0 / 60;

// Steps the loop a frame at a time until `done` holds, at most `seconds`.
bool runUntil(Game& game, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t <= seconds; t += kFrame) {
        if (done()) return true;
        game.loop.advance(kFrame);
    }
    return done();
}

void run(Game& game, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) game.loop.advance(kFrame);
}

// A tap on the named button, as the input reaches it.
bool press(Game& game, const std::string& name) {
    auto* b = game.tree.root().findAs<Button>(name);
    if (!b || !b->visibleInTree() || b->disabled) return false;
    game.loop.handlerBegins();
    b->press();
    game.loop.handlerReturned();
    return true;
}

// The main city entered as a zone pick enters it.
MapZhuCheng* enterCity(Game& game) {
    game.gameGlobal.MainGameScene();
    SceneChanger& c = game.sceneChanger;
    if (!runUntil(
            game, [&] { return c.currentId() == ScreenId::MainGame && !c.changing(); }, 5))
        return nullptr;
    return dynamic_cast<MapZhuCheng*>(game.tree.currentScreen());
}

// The idle map a moment into an idle battle: the first strikes of round 1.
std::string stageIdleBattle(Game& game) {
    seasonedHero(game);
    MapZhuCheng* city = enterCity(game);
    if (!city) return "the main city did not open";
    if (!press(game, "btnGuaJi")) return "no idle map button";
    run(game, 3);  // the hero wanders a little, the followers catch up
    city->timerYeGuai = 3;
    AttakSceneYeWai& battle = city->battle();
    if (!runUntil(
            game, [&] { return battle.warBegin; }, 2))
        return "no idle battle started";
    if (!runUntil(
            game, [&] { return battle.attackHuiHeNum >= 1; }, 1))
        return "the battle never began its first round";
    run(game, 1.6);
    if (!battle.warBegin) return "the battle ended before the picture";
    return {};
}

// The city view as a returning player finds it.
std::string stageCity(Game& game) {
    seasonedHero(game);
    if (!enterCity(game)) return "the main city did not open";
    run(game, 0.5);
    return {};
}

// The stage-boss 回放 list after two challenges, a win and a loss.
std::string stageReplayList(Game& game) {
    seasonedHero(game);
    MapZhuCheng* city = enterCity(game);
    if (!city) return "the main city did not open";
    if (!press(game, "btnGuaJi")) return "no idle map button";
    PlayerRecord& p = game.ggInfo.playerData;
    for (int fight = 0; fight < 2; ++fight) {
        // The first against a boss of chapter 9, the second of chapter 3.
        p.gq1 = fight == 0 ? 9 : 3;
        if (!press(game, "btnGuanQiaShouLing") || !press(game, "btnGQSLIn"))
            return "no stage-boss challenge";
        AttakSceneYeWai& battle = city->battle();
        if (!runUntil(
                game, [&] { return game.gameGlobal.AttackShouLing == 0 && !battle.warBegin; }, 300))
            return "the stage-boss fight did not end";
        run(game, 1);
    }
    if (!press(game, "btnGuanQiaShouLing") || !press(game, "btnHuiFang")) return "no 回放 button";
    run(game, 0.3);
    return {};
}

// A replay of the list in progress, at 2x, a few seconds in.
std::string stageReplayWatch(Game& game) {
    if (std::string e = stageReplayList(game); !e.empty()) return e;
    if (!press(game, "btnHuiFangKan0")) return "no replay to watch";
    if (!press(game, "btnHuiFangSuDu")) return "no speed button";
    auto* view = game.tree.root().findAs<HuiFangView>("HuiFangView");
    if (!view || !view->run()) return "the replay did not start";
    if (!runUntil(
            game, [&] { return view->run()->rounds() >= 2 || view->run()->decided(); }, 60))
        return "the replay never reached its second round";
    run(game, 0.6);
    return {};
}

}  // namespace

void seasonedHero(Game& game) {
    game.pickZone("");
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

void seasonedBattleTeam(Game& game) {
    seasonedHero(game);
    PlayerRecord& p = game.ggInfo.playerData;
    p.dj = 30;
    p.cssmz = 1400;
    p.csshz = 160;
    p.csfyz = 50;
    p.pet3 = 16;  // 红翼龙
    p.fb1 = 5;
    p.fb5 = 3;
}

const std::vector<Still>& stills() {
    static const std::vector<Still> list = {
        {"idle-battle", "the idle map a moment into an idle battle", stageIdleBattle},
        {"city", "the city view of the stills' hero", stageCity},
        {"replay-list", "the stage boss's 回放 list after a loss and a win", stageReplayList},
        {"replay-watch", "a stage-boss replay in progress at 2x", stageReplayWatch},
    };
    return list;
}

std::string stageStill(Game& game, std::string_view name) {
    for (const Still& s : stills()) {
        if (s.name == name) return s.stage(game);
    }
    return "no still named \"" + std::string(name) + "\"";
}

}  // namespace xiyou
