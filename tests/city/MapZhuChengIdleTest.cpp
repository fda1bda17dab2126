// The idle map of the main city: the views, the encounter countdown, battles
// started, placed and closed by mode, the wander and the followers.
#include <cmath>

#include "city/IdleScenery.h"
#include "overworld/Joystick.h"
#include "scene/FeaturePopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

class IdleTest : public CityTest {
protected:
    void SetUp() override { enter(); }
    void guaJi() { EXPECT_TRUE(finger.tap(*city, "btnGuaJi")); }
};

TEST_F(IdleTest, IdleMapShowsABackgroundWithItsCameraLimitsAndTheHeroOnIt) {
    guaJi();
    EXPECT_EQ(city->nowCurrScene, 1);
    const int i = city->lastMapI;
    ASSERT_GE(i, 0);
    ASSERT_LE(i, 5);
    const Node& bg = city->background(i);
    const MapRow& row = mapdata[static_cast<std::size_t>(i)];
    EXPECT_EQ(mapName().text, std::string(row.name));
    const Camera& cam = city->camera();
    EXPECT_DOUBLE_EQ(cam.limitLeft, bg.position.x);
    EXPECT_DOUBLE_EQ(cam.limitTop, bg.position.y);
    EXPECT_DOUBLE_EQ(cam.limitRight, row.w * bg.scale.x + bg.position.x);
    EXPECT_DOUBLE_EQ(cam.limitBottom, row.h * bg.scale.y + bg.position.y);
    // The map is larger than the frame both ways: there is room to wander.
    EXPECT_GT(cam.limitRight - cam.limitLeft, 1.5 * 360);
    EXPECT_GT(cam.limitBottom - cam.limitTop, 1.5 * 640);
    const Player01& h = city->hero();
    EXPECT_TRUE(h.visible);
    EXPECT_GE(h.position.x, cam.limitLeft);
    EXPECT_LE(h.position.x, cam.limitRight);
    EXPECT_TRUE(city->get<Node>("GuanQiaPanel").visible);
    EXPECT_TRUE(city->joystick().visible);
    EXPECT_FALSE(city->get<Node>("ZhuChengLayer").visible);

    // Pressed again while shown: nothing is drawn anew.
    Rng before = game.rng;
    guaJi();
    EXPECT_EQ(before.range(0, 1 << 30), game.rng.range(0, 1 << 30));
}

TEST_F(IdleTest, TheCityViewHidesTheMapAndSetsTheFrameAsCameraLimits) {
    guaJi();
    run(3);
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    EXPECT_EQ(city->nowCurrScene, 0);
    EXPECT_EQ(city->timerYeGuai, 15);
    EXPECT_EQ(mapName().text, "主城");
    EXPECT_FALSE(city->hero().visible);
    EXPECT_FALSE(city->get<Node>("GuanQiaPanel").visible);
    EXPECT_FALSE(city->joystick().visible);
    EXPECT_TRUE(city->get<Node>("ZhuChengLayer").visible);
    const Camera& cam = city->camera();
    EXPECT_DOUBLE_EQ(cam.limitLeft, 0);
    EXPECT_DOUBLE_EQ(cam.limitTop, 0);
    EXPECT_DOUBLE_EQ(cam.limitRight, 360);
    EXPECT_DOUBLE_EQ(cam.limitBottom, 640);
    // The idle tick does nothing in the city view.
    run(20);
    EXPECT_FALSE(battle().warBegin);
}

TEST_F(IdleTest, AnEncounterStartsWhenTheCountdownReachesTwo) {
    guaJi();  // the countdown stands at 15 from the city view
    run(12.9);
    EXPECT_FALSE(battle().warBegin);
    run(0.2);
    EXPECT_TRUE(battle().warBegin);
    EXPECT_TRUE(battle().visible);
    EXPECT_FALSE(city->hero().visible);
    EXPECT_FALSE(city->followers().visible);
    EXPECT_EQ(city->timerYeGuai, 15);
    EXPECT_EQ(city->timerMoveVector, (Vec2{0, 0}));
    // An ordinary encounter leaves the stage panel up (speed-up, boss).
    EXPECT_TRUE(city->get<Node>("GuanQiaPanel").visible);
}

TEST_F(IdleTest, WithEncountersOffNoIdleBattleStartsButABattleModeStartsAnyway) {
    guaJi();
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));
    EXPECT_EQ(city->get<Button>("btnGuanBiYuGuai").text, "开启遇怪");
    run(60);
    EXPECT_FALSE(battle().warBegin);
    EXPECT_EQ(city->timerYeGuai, 15);

    game.gameGlobal.AttackBaoTu = 1;
    city->GuaJiShow();
    EXPECT_TRUE(battle().warBegin);
    EXPECT_EQ(mapName().text, "宝图任务");
    EXPECT_FALSE(city->get<Node>("GuanQiaPanel").visible);

    // And switched back on once the player is on the idle map again, the
    // caption offers to switch them off again.
    ASSERT_TRUE(runUntil([this] { return battleClosed(); }, 120));
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));
    EXPECT_EQ(city->get<Button>("btnGuanBiYuGuai").text, "关闭遇怪");
}

// Where the battle view lands for a hero at a spot of the map: always wholly
// inside the camera limits.
struct Placement {
    const char* where;
    double fx, fy;  // the hero's spot as a fraction of the map
};

class PlacementTest : public IdleTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, BattleViewIsClampedInsideTheCameraLimits) {
    game.gameGlobal.AttackShouLing = 0;
    guaJi();
    const Camera& cam = city->camera();
    const Placement& p = GetParam();
    Player01& h = city->hero();
    h.position = {cam.limitLeft + p.fx * (cam.limitRight - cam.limitLeft),
                  cam.limitTop + p.fy * (cam.limitBottom - cam.limitTop)};
    const Vec2 at = h.position;
    city->timerYeGuai = 3;
    city->MoveTimer();
    ASSERT_TRUE(battle().warBegin);
    const Vec2 v = battle().position;
    EXPECT_GE(v.x, cam.limitLeft);
    EXPECT_GE(v.y, cam.limitTop);
    EXPECT_LE(v.x + 360, cam.limitRight + 1e-9);
    EXPECT_LE(v.y + 640, cam.limitBottom + 1e-9);
    // Away from the edges it is centred on the hero.
    const double x = std::clamp(at.x - 180, cam.limitLeft, cam.limitRight - 360);
    const double y = std::clamp(at.y - 320, cam.limitTop, cam.limitBottom - 640);
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    // And the camera shows exactly the battle field.
    run(0.1);
    EXPECT_NEAR(cam.viewOrigin().x, v.x, 1e-6);
    EXPECT_NEAR(cam.viewOrigin().y, v.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Spots, PlacementTest,
                         ::testing::Values(Placement{"TopLeftCorner", 0.01, 0.01},
                                           Placement{"BottomRightCorner", 0.99, 0.99},
                                           Placement{"LeftEdge", 0.0, 0.5},
                                           Placement{"Middle", 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.where); });

TEST_F(IdleTest, AWonIdleBattleClosesBackToTheWanderingHero) {
    makeHeroStrong();
    guaJi();
    city->timerYeGuai = 3;
    run(1.05);
    ASSERT_TRUE(battle().warBegin);
    const std::string shown = mapName().text;
    ASSERT_TRUE(runUntil([this] { return battleClosed(); }, 120));
    EXPECT_TRUE(city->hero().visible);
    EXPECT_TRUE(city->followers().visible);
    EXPECT_FALSE(battle().attakEnd);
    EXPECT_FALSE(battle().showMsgEnd);
    EXPECT_EQ(battle().position, MapZhuCheng::kBattleParking);
    EXPECT_EQ(city->nowCurrScene, 1);
    EXPECT_EQ(mapName().text, shown);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.front(), "战斗胜利");
    // And the next encounter comes round again.
    EXPECT_TRUE(runUntil([this] { return battle().warBegin; }, 16));
}

TEST_F(IdleTest, ATowerBattleEndsInTheCityView) {
    makeHeroStrong();
    game.gameGlobal.AttackGuanQia = 1;
    city->GuaJiShow();
    EXPECT_EQ(mapName().text, "武神塔");
    EXPECT_EQ(city->camera().limitLeft, city->background(3).position.x);
    ASSERT_TRUE(battle().warBegin);
    ASSERT_TRUE(runUntil([this] { return city->nowCurrScene == 0; }, 120));
    EXPECT_EQ(mapName().text, "主城");
    EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
    EXPECT_FALSE(battle().warBegin);
    EXPECT_EQ(game.ggInfo.GetPlayerWuShenTan(1), 1);
}

TEST_F(IdleTest, GhostAndTreasureBattlesEndInTheCityViewAndOpenTheNextCountdown) {
    game.gameGlobal.AttackZhuaGui = 1;
    city->GuaJiShow();
    EXPECT_EQ(mapName().text, "抓鬼任务");
    ASSERT_TRUE(runUntil([this] { return city->nowCurrScene == 0; }, 120));
    EXPECT_EQ(zhuaGui, std::vector<int>{5});
    EXPECT_TRUE(baoTu.empty());

    makeHeroStrong();
    game.gameGlobal.AttackZhuaGui = 0;
    game.gameGlobal.AttackBaoTu = 1;
    city->GuaJiShow();
    EXPECT_EQ(mapName().text, "宝图任务");
    ASSERT_TRUE(runUntil([this] { return city->nowCurrScene == 0; }, 120));
    EXPECT_EQ(baoTu, std::vector<int>{5});
    // The won treasure-map fight cleared its own flag.
    EXPECT_EQ(game.gameGlobal.AttackBaoTu, 0);
}

TEST_F(IdleTest, ABattleLeftRunningInTheCityViewClosesWhenTheMapIsShownAgain) {
    makeHeroStrong();
    guaJi();
    city->timerYeGuai = 3;
    run(1.05);
    ASSERT_TRUE(battle().warBegin);
    const int map = city->lastMapI;
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    ASSERT_TRUE(runUntil([this] { return battle().attakEnd && battle().showMsgEnd; }, 120));
    run(3);
    EXPECT_TRUE(battle().warBegin);  // nobody closed it in the city view
    guaJi();
    EXPECT_EQ(city->lastMapI, map);  // the running battle keeps its map
    EXPECT_FALSE(city->hero().visible);
    run(1.05);
    EXPECT_TRUE(battleClosed());
    EXPECT_TRUE(city->hero().visible);
}

TEST_F(IdleTest, TheHeroWandersAndTheFollowersGlideAfterHim) {
    // A partner in war slot 2 walks behind the hero.
    record().player2 = 1;
    enter();
    run(0.1);
    // The welcome panel of a returning player, closed as a player does.
    if (FeaturePopup* welcome = game.tree.topPopup()) {
        EXPECT_TRUE(finger.tap(*welcome->closeButton()));
    }
    ASSERT_EQ(city->followers().children().size(), 1u);
    guaJi();
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));  // no battles in the way
    const Vec2 start = city->hero().position;
    run(10);
    const Vec2 v = city->timerMoveVector;
    EXPECT_LE(std::fabs(v.x), 19);
    EXPECT_LE(std::fabs(v.y), 19);
    EXPECT_GT(city->hero().position.distanceTo(start), 10);
    const Node& f = *city->followers().children().front();
    EXPECT_LT(f.position.distanceTo(city->hero().GetPositionArr(2)), 40);
    // The camera carries the hero.
    EXPECT_EQ(city->camera().center, city->hero().position);
}

TEST_F(IdleTest, GetRandNumDrawsBothSignsUpToNineteen) {
    int low = 0, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const int r = city->GetRandNum();
        ASSERT_GE(r, -19);
        ASSERT_LE(r, 19);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, -19);
    EXPECT_EQ(high, 19);
}

TEST_F(IdleTest, TheJoystickSteersTheHeroWhileItIsHeld) {
    guaJi();
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));
    Joystick& j = city->joystick();
    const Vec2 c = j.globalPosition();
    j.touchDown(0, c + Vec2{40, 0});
    const Vec2 start = city->hero().position;
    run(1);
    EXPECT_NEAR(city->hero().position.x - start.x, 32, 2);
    EXPECT_NEAR(city->hero().position.y, start.y, 1e-9);
    j.touchUp(0);
}

}  // namespace
}  // namespace xiyou::testing
