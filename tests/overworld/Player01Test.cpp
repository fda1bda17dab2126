/*
 * Checks the walking figure frame by frame: a direction vector, set by a host or by the arrow
 * keys, moves it within bounds and around obstacles, picks its animation and mirrors it. While it
 * walks, it samples its position into a short trail that GetPositionArr reads, and without a
 * driver the direction fades to zero. The title badge is separate and follows the player data when
 * refreshed.
 */
#include <gtest/gtest.h>

#include "overworld/Player01.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::TestGame;

class Player01Test : public ::testing::Test {
protected:
    Player01Test() : game(*tg.game), hero(game.tree.screenLayer().add<Player01>(game)) {}

    void run(double seconds, double frame = 1.0 / 60) { tg.run(seconds, frame); }

    TestGame tg;
    Game& game;
    Player01& hero;
};

TEST_F(Player01Test, AWalkerThatHasNotMovedGivesTrailPointsBesideItself) {
    hero.position = {100, 200};
    // With no movement recorded, every index gives the position minus 20 on both axes: (100, 200)
    // becomes (80, 180).
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(hero.GetPositionArr(i), (Vec2{80, 180})) << i;
}

TEST_F(Player01Test, TrailKeepsTheLastFiveDistinctPositionsNewestFirst) {
    for (int i = 1; i <= 7; ++i) {
        hero.position = {10.0 * i, 0};
        run(Player01::kTrailPeriod);
        // Standing still adds nothing.
        run(Player01::kTrailPeriod);
    }
    // The positions run from 10 to 70, and the oldest two have dropped out: index 1 gives 70 and
    // index 5 gives 30.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(hero.GetPositionArr(i), (Vec2{10.0 * (8 - i), 0})) << i;
    }
}

TEST_F(Player01Test, AHiddenWalkerLeavesTheTrailAlone) {
    hero.visible = false;
    hero.position = {50, 50};
    run(1);
    // The starting entry is still there, although the position changed and a full second passed.
    EXPECT_EQ(hero.trail().back(), (Vec2{0, 0}));
}

TEST_F(Player01Test, SlidesAtThirtyTwoUnitsPerSecondPerAxisAndFacesItsWay) {
    hero.position = {0, 0};
    // The host writes the direction every frame, as the idle map does.
    game.loop.onFrame(hero.guard(), [this](double) { hero.moveVector = {1, 1}; });
    run(1);
    // The speed applies to each axis separately, so (1, 1) covers 32 on both rather than sharing
    // 32 along the diagonal.
    EXPECT_NEAR(hero.position.x, 32, 1.0);
    EXPECT_NEAR(hero.position.y, 32, 1.0);
    EXPECT_FALSE(hero.sprite().flipH);
    EXPECT_EQ(hero.sprite().animation(), "移动");
}

TEST_F(Player01Test, DirectionDecaysToAStandstillWhenNobodyDrivesIt) {
    hero.moveVector = {1, -0.5};
    run(0.3);
    EXPECT_GT(hero.moveVector.x, 0);
    EXPECT_LT(hero.moveVector.x, 1);
    run(1);
    // The fade ends at exactly zero, which lets the standing animation take over.
    EXPECT_EQ(hero.moveVector, (Vec2{0, 0}));
    EXPECT_EQ(hero.sprite().animation(), "站立");
    // Going left faced left while it moved.
    hero.moveVector = {-1, 0};
    run(0.1);
    EXPECT_TRUE(hero.sprite().flipH);
}

TEST_F(Player01Test, ArrowKeysSetTheUnitDirectionAndMirrorTheFigure) {
    game.tree.action(InputAction::Left, true);
    game.tree.action(InputAction::Up, true);
    run(1.0 / 60);
    EXPECT_NEAR(hero.moveVector.x, -0.7071, 1e-3);
    EXPECT_NEAR(hero.moveVector.y, -0.7071, 1e-3);
    EXPECT_TRUE(hero.sprite().flipH);
    EXPECT_TRUE(hero.keyDriven());
    game.tree.action(InputAction::Left, false);
    game.tree.action(InputAction::Up, false);
    // A tap shorter than a frame still counts once.
    game.tree.action(InputAction::Right, true);
    // Released before any frame has run, so the press must be remembered until the next frame
    // reads it.
    game.tree.action(InputAction::Right, false);
    run(1.0 / 60);
    EXPECT_EQ(hero.moveVector, (Vec2{1, 0}));
    EXPECT_FALSE(hero.sprite().flipH);
}

TEST_F(Player01Test, AnActionAnimationIsNotInterruptedByWalking) {
    hero.isAttack = true;
    hero.sprite().animations["攻击"] = Animation{0.5, false};
    hero.sprite().play("攻击");
    hero.moveVector = {1, 0};
    // Shorter than the 0.5 of the attack animation, so it has not run out when checked.
    run(0.1);
    EXPECT_EQ(hero.sprite().animation(), "攻击");
}

TEST_F(Player01Test, StopsAtItsBoundsAndSlidesAlongObstacles) {
    hero.position = {10, 10};
    hero.bounds = {0, 0, 100, 100};
    hero.obstacles.push_back({40, 0, 20, 100});  // a wall across the way right
    game.loop.onFrame(hero.guard(), [this](double) { hero.moveVector = {1, 1}; });
    // Five seconds at 32 allow 160 units, more than the 90 needed to reach the bottom edge.
    run(5);
    // The wall stops x; y slides on to the bottom edge.
    EXPECT_LT(hero.position.x, 40 - 8 + 1);
    EXPECT_DOUBLE_EQ(hero.position.y, 100);
}

TEST_F(Player01Test, TitleBadgeShowsTheWornTitlesImageNumberOrHides) {
    game.ggInfo.playerData.pdcw = "地仙";
    hero.ShuaXinChengHaoUI();
    EXPECT_TRUE(hero.UIChengHao().visible);
    EXPECT_EQ(hero.chengHaoImage(), "002");
    EXPECT_EQ(hero.UIChengHao().get<Label>("lblChengHao").text, "地仙");
    game.ggInfo.playerData.pdcw = "藏宝图达人";
    hero.ShuaXinChengHaoUI();
    EXPECT_EQ(hero.chengHaoImage(), "016");
    // An empty title clears the image number as well as hiding the badge, so "016" does not
    // linger.
    game.ggInfo.playerData.pdcw = "";
    hero.ShuaXinChengHaoUI();
    EXPECT_FALSE(hero.UIChengHao().visible);
    EXPECT_EQ(hero.chengHaoImage(), "");
    // A name the title list does not know shows nothing rather than a broken image.
    game.ggInfo.playerData.pdcw = "无名";
    hero.ShuaXinChengHaoUI();
    EXPECT_FALSE(hero.UIChengHao().visible);
}

}  // namespace
}  // namespace xiyou
