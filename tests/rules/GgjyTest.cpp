/*
 * Checks the experience cost of a hero level as GetPlayerJingYan answers it. Levels 0 to 180 come
 * from the playerJY table, higher ones grow from its last row, and anything that is no whole level
 * from 0 up gets a practically unreachable cost. The table is not monotone: it drops sharply at
 * 155, so code must not assume that a higher level costs more.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/tables/LevelCost.h"

namespace xiyou::rulestest {
namespace {

using GgjyTest = RulesTest;

TEST_F(GgjyTest, DesignedRowsStandExactly) {
    struct Case {
        double level;
        double cost;
    };
    const Case cases[] = {
        {0, 40},         {1, 110},        {2, 237},        {3, 450},        {4, 779},
        {5, 1252},       {10, 6784},      {50, 638560},    {99, 4803599},   {100, 4998571},
        {144, 21225998}, {145, 43635044}, {150, 74888150}, {154, 83142834}, {155, 9353406},
        {160, 12459518}, {170, 17697000}, {180, 40842000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.ggjy.GetPlayerJingYan(c.level), c.cost) << "level " << c.level;
}

TEST_F(GgjyTest, RowsRiseWithinEachStretchAndDropAt155) {
    ASSERT_EQ(playerJY.size(), 181u);
    for (int l = 1; l <= 180; ++l) {
        // Level 155 is left out because its cost falls from 83142834 to 9353406.
        if (l == 155) continue;
        EXPECT_GT(playerJY[l], playerJY[l - 1]) << "level " << l;
    }
    EXPECT_LT(game.ggjy.GetPlayerJingYan(155), game.ggjy.GetPlayerJingYan(154));
    for (int l = 155; l <= 180; ++l) EXPECT_LT(playerJY[l], playerJY[145]) << "level " << l;
    // The early rows between the designed ones keep to the cubic.
    EXPECT_NEAR(playerJY[6], 1895, 5);
    EXPECT_NEAR(playerJY[9], 5158, 10);
}

// Growth compounds from the last row: 40842000 * 1.1 = 44926200, and times 1.1 again 49418820.
// Twenty levels on, the product is about 274764552.9 and the fraction is cut.
TEST_F(GgjyTest, BeyondTheTableGrowsTenPercentALevel) {
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(181), 44926200);
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(182), 49418820);
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(200), 274764552);
    // No row and below the table: practically unreachable.
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(-1), 99999999999);
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(3.5), 99999999999);
    EXPECT_EQ(game.ggjy.GetPlayerJingYan(std::nan("")), 99999999999);
    // Far beyond: huge, never a crash.
    EXPECT_GT(game.ggjy.GetPlayerJingYan(100000), 1e300);
}

}  // namespace
}  // namespace xiyou::rulestest
