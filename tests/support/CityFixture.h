#pragma once
// Fixtures for the main-city tests: a game whose zone was picked (the four
// save files read, defaults where missing), the city screen entered as the
// zone pick enters it, and helpers to step the loop until something holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/AttakSceneYeWai.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "overworld/Player01.h"
#include "scene/FeaturePopup.h"
#include "support/Finger.h"
#include "support/TestGame.h"
#include "wiring/CityFeatures.h"

namespace xiyou::testing {

class CityTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 20;

    explicit CityTest(std::uint64_t seed = 11) : tg(seed), game(*tg.game) {
        game.pickZone("");
        game.loop.handlerReturned();
    }

    // Enters the city as the screen changer does: a new screen replaces the
    // current one, and the handler returns to the loop.
    MapZhuCheng& enter() {
        auto screen = std::make_unique<MapZhuCheng>(game, cityButtonTable());
        city = screen.get();
        city->signalZiDongZhuaGui.connect(life.guard(), [this](int s) { zhuaGui.push_back(s); });
        city->signalZiDongBaoTu.connect(life.guard(), [this](int s) { baoTu.push_back(s); });
        city->battle().signalMsg.connect(
            life.guard(), [this](const std::string& t, double) { msgs.push_back(t); });
        game.tree.setScreen(std::move(screen));
        game.loop.handlerReturned();
        return *city;
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep) game.loop.advance(kStep);
    }
    // Steps until `done` holds (true) or `limit` seconds passed (false).
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += kStep) {
            if (done()) return true;
            game.loop.advance(kStep);
        }
        return done();
    }

    // Closes every open popup as a finger does, the top-most first, by its
    // corner close button (Back for one without).
    void closeAll() {
        for (int i = 0; i < 20; ++i) {
            FeaturePopup* p = game.tree.topPopup();
            if (!p) return;
            if (Button* x = p->closeButton(); x && x->visibleInTree()) {
                EXPECT_TRUE(finger.tap(*x));
            } else {
                game.tree.action(InputAction::Cancel, true);
            }
            game.loop.handlerReturned();
        }
    }

    AttakSceneYeWai& battle() { return city->battle(); }
    bool battleClosed() const { return !city->battle().warBegin && !city->battle().visible; }
    GuanQiaShouLingPopup& shouLing() {
        return city->get<GuanQiaShouLingPopup>("GuanQiaShouLingPopup");
    }
    Label& mapName() { return city->get<Label>("lblMapName"); }
    PlayerRecord& record() { return game.ggInfo.playerData; }

    // A hero no stage boss of the early chapters can stand against, or one
    // that falls to anything.
    void makeHeroStrong() {
        record().ll = 200000;
        record().tz = 200000;
        record().nl = 200000;
    }
    void makeHeroWeak() {
        record().ll = -60;
        record().tz = -30;
        record().nl = 0;
        record().cssmz = 1;
        record().csshz = 1;
        record().csfyz = 0;
    }

    // The player record as a new run of the game would read it from the files.
    PlayerRecord reloadRecord() {
        GameOptions o;
        o.dataDir = tg.dir.path();
        o.settings.savePassphrase = "testkey";
        Game g2(tg.clock, std::move(o));
        g2.saves.setZone("");
        g2.saves.duqvshujv_info();
        return g2.ggInfo.playerData;
    }

    TestGame tg;
    Game& game;
    Finger finger{game.tree};
    MapZhuCheng* city = nullptr;
    Lifetime life;
    std::vector<int> zhuaGui;
    std::vector<int> baoTu;
    std::vector<std::string> msgs;
};

}  // namespace xiyou::testing
