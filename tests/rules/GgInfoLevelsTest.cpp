// Levels and experience of GgInfo.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/tables/Experience.h"

namespace xiyou::rulestest {
namespace {

using GgInfoLevelsTest = RulesTest;

TEST_F(GgInfoLevelsTest, ExperienceTablesHaveAllTheirRows) {
    EXPECT_EQ(JingYanData.size(), 188u);
    EXPECT_EQ(JiNengJingYanData.size(), 188u);
    EXPECT_EQ(FaBaoJingYanData.size(), 12u);
    // The row checks rest on two rules: skill rows line up with level rows threshold by threshold,
    // and thresholds strictly rise. A lookup that takes the first threshold not below a level
    // gives one definite row only because of that rise.
    for (std::size_t i = 0; i < JingYanData.size(); ++i) {
        EXPECT_EQ(JingYanData[i].threshold, JiNengJingYanData[i].threshold);
        if (i > 0) {
            EXPECT_GT(JingYanData[i].threshold, JingYanData[i - 1].threshold);
        }
        // The two tables may differ only for thresholds 1001 to 9901. Level 1000, for instance,
        // resolves to 102109 in JingYanData but to 112221 in JiNengJingYanData.
        const int k = JingYanData[i].threshold;
        if (k < 1001 || k > 9901) {
            EXPECT_EQ(JingYanData[i].value, JiNengJingYanData[i].value) << k;
        }
    }
    EXPECT_EQ(JingYanData.front().threshold, 0);
    EXPECT_EQ(JingYanData.back().threshold, 200001);
    EXPECT_EQ(JingYanData.back().value, 7421109);
}

// A fresh record holds 1000 experience, and the four costs sum to 837, which leaves 163. Each step
// also adds 5 to sysxd (5 + 4 * 5 = 25) and 1 to each of tz, ll and nl (10 + 4 = 14).
TEST_F(GgInfoLevelsTest, FreshRecordTakesFourLevelSteps) {
    settle();
    int steps = 0;
    while (gg.levelStep()) ++steps;
    EXPECT_EQ(steps, 4);  // 40 + 110 + 237 + 450; the fifth (779) fails
    EXPECT_EQ(p.dj, 4);
    EXPECT_EQ(p.jy, 163);
    EXPECT_EQ(p.sysxd, 25);
    EXPECT_EQ(p.tz, 14);
    EXPECT_EQ(p.ll, 14);
    EXPECT_EQ(p.nl, 14);
    EXPECT_TRUE(savesAsked());
}

// Exactly 40 against a cost of 40 fails and leaves level, experience and the save request
// untouched. With 40.5 the step succeeds and keeps the remaining 0.5.
TEST_F(GgInfoLevelsTest, LevelStepNeedsStrictlyMoreThanTheCost) {
    p.jy = 40;
    settle();
    EXPECT_FALSE(gg.levelStep());
    EXPECT_EQ(p.dj, 0);
    EXPECT_EQ(p.jy, 40);
    EXPECT_FALSE(savesAsked());
    p.jy = 40.5;
    EXPECT_TRUE(gg.levelStep());
    EXPECT_EQ(p.jy, 0.5);
}

TEST_F(GgInfoLevelsTest, StageBossExperienceByStage) {
    struct Case {
        double stage, experience;
    };
    const Case cases[] = {{1, 621},   {2, 726},   {9, 1457},  {10, 1562},
                          {11, 1666}, {38, 4488}, {50, 5742}, {100, 10967}};
    for (const Case& c : cases) {
        // With gq1 held at 1 the chapter term is zero, so gq2 alone carries the stage number, even
        // 100.
        p.gq1 = 1;
        p.gq2 = c.stage;  // the stage number is (gq1 - 1) * 10 + gq2
        EXPECT_EQ(gg.GetShouLingJingYan(), c.experience) << "stage " << c.stage;
    }
    p.gq1 = 2;
    p.gq2 = 5;  // stage 15
    EXPECT_EQ(gg.GetShouLingJingYan(), 2084);
}

TEST_F(GgInfoLevelsTest, StageBossExperiencePastTheTableKeepsGrowing) {
    p.gq1 = 20000;
    // Stage numbers here are 19999 * 10 + 1 = 199991, then 200001, then 299991. The last lies
    // beyond every threshold, and the result must still rise there instead of staying at the last
    // row.
    p.gq2 = 1;  // stage 199991
    const double a = gg.GetShouLingJingYan();
    p.gq1 = 20001;  // stage 200001, the last threshold
    const double b = gg.GetShouLingJingYan();
    p.gq1 = 30000;
    const double c = gg.GetShouLingJingYan();
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
}

TEST_F(GgInfoLevelsTest, FieldBattleExperienceByHeroLevel) {
    struct Case {
        double level, experience;
    };
    const Case cases[] = {{0, 724}, {1, 724}, {2, 931}, {37, 4450}, {38, 5692}};
    for (const Case& c : cases) {
        p.dj = c.level;
        EXPECT_EQ(gg.GetYeGuaiJingYan(), c.experience) << "level " << c.level;
    }
    // Past the last threshold, 200001, this lookup stays on the last row's value.
    // GetJingYanByDengJi differs: at 200002 it answers 999999999999999.
    p.dj = 300000;
    EXPECT_EQ(gg.GetYeGuaiJingYan(), 7421109);
}

TEST_F(GgInfoLevelsTest, TableLookupsAtTheFirstThresholdFromTheLevel) {
    EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(20), 60000);
    // Levels 21 to 25 give a practically unreachable cost while 26 drops back to 90000, so the
    // costs do not rise steadily with the level and must not be assumed to.
    for (double l : {21.0, 23.0, 25.0}) EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(l), 999999999999);
    EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(26), 90000);
    EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(0), 5000);
    EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(52), 999999999999999);
    EXPECT_EQ(gg.GetJiNengJingYanByDengJi(1001), 112221);
    // 1000 is no threshold of its own, so it moves up to the row of 1001 and gives the same
    // 112221.
    EXPECT_EQ(gg.GetJiNengJingYanByDengJi(1000), 112221);
    EXPECT_EQ(gg.GetJiNengJingYanByDengJi(9901), 9921881);
    EXPECT_EQ(gg.GetJiNengJingYanByDengJi(10001), 1012109);
    EXPECT_EQ(gg.GetJingYanByDengJi(1000), 102109);
    EXPECT_EQ(gg.GetJingYanByDengJi(100), 11281);  // the tower floor 10 lookup
    EXPECT_EQ(gg.GetJingYanByDengJi(200002), 999999999999999);
}

// The argument is a change, not a new total: 1000 - 300 = 700. The level stays 0 although 700
// would pay for a step, because levelling is left to levelStep.
TEST_F(GgInfoLevelsTest, PlayerSetJingYanAddsAndSaves) {
    settle();
    gg.PlayerSetJingYan(-300);
    EXPECT_EQ(p.jy, 700);
    EXPECT_EQ(p.dj, 0);
    EXPECT_TRUE(savesAsked());
}

TEST_F(GgInfoLevelsTest, AscensionLevelByAscensions) {
    struct Case {
        double fs;
        int level;
    };
    // The bands are 0 to 50, 51 to 99, 100 to 149 and from 150 on. A fractional 50.9 has not
    // reached 51 and still needs only level 100.
    const Case cases[] = {{0, 100},   {50, 100},  {51, 110},  {99, 110},
                          {100, 120}, {149, 120}, {150, 130}, {50.9, 100}};
    for (const Case& c : cases) {
        p.fs = c.fs;
        EXPECT_EQ(gg.ascensionLevel(), c.level) << "fs " << c.fs;
    }
}

TEST_F(GgInfoLevelsTest, AscensionResetsLevelAndRaisesAttributes) {
    // With no ascension yet the required level is 100, so 99 is refused and fs does not move.
    p.dj = 99;
    EXPECT_FALSE(gg.PlayerFeiSheng());
    EXPECT_EQ(p.fs, 0);

    p.dj = 100;
    p.jy = 5555;
    // Values far from the fresh ones show which fields ascension overwrites: cssmz goes from 999
    // back to 150 and sysxd from 40 back to 5.
    p.cssmz = 999;
    p.sysxd = 40;
    p.jn1 = 7;
    settle();
    ASSERT_TRUE(gg.PlayerFeiSheng());
    EXPECT_TRUE(savesAsked());
    EXPECT_EQ(p.dj, 0);
    EXPECT_EQ(p.fs, 1);
    EXPECT_EQ(p.tz, 210);
    EXPECT_EQ(p.ll, 210);
    EXPECT_EQ(p.nl, 210);
    EXPECT_EQ(p.cssmz, 150);
    EXPECT_EQ(p.csshz, 41);
    EXPECT_EQ(p.csfyz, 15);
    EXPECT_EQ(p.sysxd, 5);
    EXPECT_EQ(p.jy, 5555);  // experience and skills stay
    EXPECT_EQ(p.jn1, 7);

    // The 200 points are added on top of what is there, so the second ascension takes 210 to 410.
    p.dj = 120;
    ASSERT_TRUE(gg.PlayerFeiSheng());
    EXPECT_EQ(p.tz, 410);
    EXPECT_EQ(p.nl, 410);
}

}  // namespace
}  // namespace xiyou::rulestest
