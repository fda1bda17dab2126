// Stat formulas of GgInfo.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/Rng.h"

namespace xiyou::rulestest {
namespace {

using GgInfoStatsTest = RulesTest;

// The item starts with its name and a count of 1, then takes each given stat key. A stat left out
// is absent from the map, not zero, which the summing tests rely on.
Item piece(const char* name, Json stats) {
    Json d = {{"daojvname", name}, {"daojvshuliang", 1}};
    for (auto it = stats.begin(); it != stats.end(); ++it) d[it.key()] = it.value();
    return Item(7, d);
}

// The first three values are a base plus the 10 points of each attribute: 150 + 10 * 5 = 200
// health, 41 + 10 * 0.7 = 48 damage and 15 + 10 * 1.5 = 30 defence.
TEST_F(GgInfoStatsTest, FreshRecordStatsAndPower) {
    EXPECT_EQ(gg.GetPlayerSMZ(), 200);
    EXPECT_EQ(gg.GetPlayerSHZ(), 48);
    EXPECT_EQ(gg.GetPlayerFYZ(), 30);
    EXPECT_EQ(gg.GetZhanLiZhi(), 990);
}

// The title sum acts like extra points in all three attributes. With 150, health gains 150 * 5 =
// 750, damage 150 * 0.7 = 105 and defence 150 * 1.5 = 225 over the fresh values.
TEST_F(GgInfoStatsTest, EveryUnlockedTitleCountsWornOrNot) {
    p.jscw = {"凡仙", "地仙"};
    EXPECT_EQ(gg.GetChengHaoShuXing(), 150);
    EXPECT_EQ(gg.GetPlayerSMZ(), 950);
    EXPECT_EQ(gg.GetPlayerSHZ(), 153);
    EXPECT_EQ(gg.GetPlayerFYZ(), 255);
    p.jscw = {"仙道至尊", "仙道至尊", "不是称号"};
    EXPECT_EQ(gg.GetChengHaoShuXing(), 200000);
}

TEST_F(GgInfoStatsTest, EquipmentSumsSkipMissingKeysAndFillTheirCaches) {
    auto& bar = game.daojvlan.zhuangbeilan;
    // The gap at tz2 is skipped, so tz1 and tz3 give 3 + 4 = 7. Health of 40.9 is cut to 40 in the
    // sum.
    bar[0] = piece("zb-toukui10", {{"gj", 0}, {"fy", 13}, {"sm", 40.9}, {"tz1", 3}, {"tz3", 4}});
    bar[1] = piece("zb-shenti10", {{"gj", 0}, {"fy", 46}, {"sm", 0}, {"ll2", 6}});
    bar[2] = piece("zb-wuqi10", {{"gj", 54}, {"nl1", 2}});  // a weapon has no fy or sm
    EXPECT_EQ(gg.GetPlayerSMZ(), 200);                      // the caches are stale until refreshed
    // Each of these getters adds up the worn pieces and stores the result in its zb field.
    // GetPlayerSMZ and its siblings read only those fields, so the getters must run before the
    // totals below are right.
    EXPECT_EQ(gg.GetPlayerZBSMZ(), 40);
    EXPECT_EQ(gg.GetPlayerZBSHZ(), 54);
    EXPECT_EQ(gg.GetPlayerZBFYZ(), 59);
    EXPECT_EQ(gg.GetPlayerZBTZ(), 7);
    EXPECT_EQ(gg.GetPlayerZBLL(), 6);
    EXPECT_EQ(gg.GetPlayerZBNL(), 2);
    EXPECT_EQ(p.zbsmz, 40);
    EXPECT_EQ(p.zbtz, 7);
    EXPECT_EQ(gg.GetPlayerSMZ(), 200 + 40 + 7 * 5);
    EXPECT_EQ(gg.GetPlayerSHZ(), 48 + 54 + 4);  // 6 strength x 0.7 = 4.2
    EXPECT_EQ(gg.GetPlayerFYZ(), 30 + 59 + 3);

    // Emptied slots must bring the cache back to 0; otherwise the old 40 would go on counting
    // towards health.
    bar[0].reset();
    bar[1].reset();
    bar[2].reset();
    EXPECT_EQ(gg.GetPlayerZBSMZ(), 0);
    EXPECT_EQ(p.zbsmz, 0);
}

// The sums taken at once agree with the sums taken one by one, key for key:
// keys that only look like stat keys add nothing, a text adds 0, and each sum
// adds key 1 to 3 whatever order the piece keeps them in (2^53 + 1 + 1 is not
// 1 + 1 + 2^53 in doubles). The head panel's refresh leaves health, damage
// and defence as they were.
TEST_F(GgInfoStatsTest, SumsAtOnceAgreeWithSumsOneByOne) {
    const double big = 9007199254740992.0;  // 2^53
    auto& bar = game.daojvlan.zhuangbeilan;
    // Here tz, tz4 and sm1 resemble stat keys but are none, so their 50s must not appear in any
    // sum. The order tz3, tz2, tz1 puts the large number last on purpose: adding in stored order
    // would give 2^53 + 2.
    bar[0] = piece("zb-toukui10", {{"tz3", 1},
                                   {"tz2", 1},
                                   {"tz1", big},
                                   {"sm", 12.7},
                                   {"tz", 50},
                                   {"tz4", 50},
                                   {"sm1", 50},
                                   {"ll1", "9"}});
    // The -3.5 becomes -3, which shows that sums are cut towards zero and not rounded down to -4.
    bar[1] = piece("zb-shenti10", {{"nl3", 1}, {"nl1", big}, {"ll2", -3.5}, {"fy", 8}});
    bar[2] = piece("zb-wuqi10", {{"gj", 54}, {"nl2", 1}, {"Gj", 9}, {"nl0", 9}});
    bar[3] = Item(7, Json::array({"gj", 9}));  // attributes that are no map add nothing
    const std::vector<double> oneByOne{gg.GetPlayerZBSMZ(), gg.GetPlayerZBSHZ(),
                                       gg.GetPlayerZBFYZ(), gg.GetPlayerZBTZ(),
                                       gg.GetPlayerZBLL(),  gg.GetPlayerZBNL()};
    EXPECT_EQ(oneByOne, (std::vector<double>{12, 54, 8, big, -3, big}));
    const auto cached = [this] {
        return std::vector<double>{p.zbsmz, p.zbshz, p.zbfyz, p.zbtz, p.zbll, p.zbnl};
    };
    // The getters above have already filled the caches, so they are overwritten with -1. A field
    // that still reads -1 afterwards was not written by the refresh under test.
    p.zbsmz = p.zbshz = p.zbfyz = p.zbtz = p.zbll = p.zbnl = -1;
    gg.refreshEquipmentAttributes();
    EXPECT_EQ(cached(), (std::vector<double>{-1, -1, -1, big, -3, big}));
    gg.refreshEquipmentSums();
    EXPECT_EQ(cached(), oneByOne);
}

// The preview is the base plus the tried-out points, 13 * 5 + 150 = 215. The title and the 500 of
// cached equipment health are set so that counting either would break the result.
TEST_F(GgInfoStatsTest, PreviewUsesTheTriedOutAttributesOnly) {
    gg.playerTempTZ = 13;
    gg.playerTempLL = 11;
    gg.playerTempNL = 7;
    p.jscw = {"凡仙"};
    p.zbsmz = 500;
    EXPECT_EQ(gg.GetPlayerTempSMZ(), 65 + 150);
    EXPECT_EQ(gg.GetPlayerTempSHZ(), 7 + 41);   // 7.7 cut first
    EXPECT_EQ(gg.GetPlayerTempFYZ(), 10 + 15);  // 10.5 cut first
}

TEST_F(GgInfoStatsTest, MonsterStatsByLevelRow) {
    struct Case {
        double level, attribute, health, damage, defence;
    };
    const Case cases[] = {
        {0, 10, 64, 14, 22},          {15, 20, 302, 85, 104},    {37, 40, 693, 192, 269},
        {49, 12, 844, 183, 249},      {120, 55, 2223, 499, 756}, {255, 300, 6228, 1404, 2124},
        {260, 300, 6302, 1421, 2149},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gg.GetYeGuaiSMZ(c.level, c.attribute), c.health) << c.level;
        EXPECT_EQ(gg.GetYeGuaiSHZ(c.level, c.attribute), c.damage) << c.level;
        EXPECT_EQ(gg.GetYeGuaiFYZ(c.level, c.attribute), c.defence) << c.level;
    }
    // Only the row is held at the first one; the level itself still enters the formula, so -5
    // gives 12 where level 0 gives 64 for the same attribute.
    EXPECT_EQ(gg.GetYeGuaiSMZ(-5, 10), 12);  // a negative level uses the first row
}

TEST_F(GgInfoStatsTest, QualityFactorsAcceptCodesAndNames) {
    struct Case {
        const char* quality;
        double factor;
    };
    const Case cases[] = {{"lv", 1.1}, {"绿", 1.1},   {"lan", 1.2}, {"蓝", 1.2},    {"zi", 1.3},
                          {"紫", 1.3}, {"hong", 1.4}, {"红", 1.4},  {"cheng", 1.5}, {"橙", 1.5},
                          {"b", 1},    {"白", 1},     {"", 1},      {"purple", 1}};
    for (const Case& c : cases) EXPECT_EQ(gg.GetXiYouDuJiaCheng(c.quality), c.factor) << c.quality;
}

// Companions have their own factor scale: purple 1.4, red 1.6 and orange 1.8, against 1.3, 1.4 and
// 1.5 for item quality. A name that is not known counts as white with factor 1.
TEST_F(GgInfoStatsTest, CompanionRarityAndItsFactor) {
    EXPECT_EQ(gg.GetXiYouDuStr("三板斧"), "紫");
    EXPECT_EQ(gg.GetXiYouDuXiShuStr("三板斧"), 1.4);  // purple companion: 1.4, not 1.3
    EXPECT_EQ(gg.GetXiYouDuStr("光鸟"), "红");
    EXPECT_EQ(gg.GetXiYouDuXiShuStr("光鸟"), 1.6);
    EXPECT_EQ(gg.GetXiYouDuStr("小虾米"), "白");
    EXPECT_EQ(gg.GetXiYouDuStr("神兽泡泡"), "橙");
    EXPECT_EQ(gg.GetXiYouDuXiShuStr("神兽泡泡"), 1.8);
    EXPECT_EQ(gg.GetXiYouDuStr("路人"), "白");
    EXPECT_EQ(gg.GetXiYouDuXiShuStr("路人"), 1);
}

TEST_F(GgInfoStatsTest, TreasureChanceValues) {
    struct Case {
        double level;
        int chance;
    };
    // The values fit 500 + 5 per level + 10 per full five levels: level 12 gives 500 + 60 + 20 =
    // 580. Level 0 is the exception with 0, and 3.9 is cut to 3, giving 515.
    const Case cases[] = {{0, 0}, {1, 505}, {4, 520}, {5, 535}, {10, 570}, {12, 580}, {3.9, 515}};
    for (const Case& c : cases) {
        p.fb1 = c.level;
        EXPECT_EQ(gg.faBaoChance(1), c.chance) << c.level;
    }
    p.fb4 = 10;
    p.fb5 = 0;
    // The chance of 570 for level 10 is taken as a share of 10000.
    EXPECT_DOUBLE_EQ(gg.GetPlayerJianShangXiSHu(), 0.057);
    EXPECT_EQ(gg.GetPlayerZengShangXiSHu(), 0);
}

TEST_F(GgInfoStatsTest, TreasureRollsDrawZeroTo9999AgainstTheChance) {
    p.fb1 = 10;
    p.fb2 = 1;
    p.fb3 = 0;
    game.rng.seed(99);
    // The reference generator shares the seed, so the test also fixes that each roll draws exactly
    // one number, in this order, even for a treasure at level 0.
    Rng ref(99);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(gg.GetPlayerFaBaoXiSHu(), ref.range(0, 9999) <= 570 ? 2 : 1);
        EXPECT_EQ(gg.GetPlayerShanBi(), ref.range(0, 9999) <= 505 ? 1 : 0);
        // Since a draw equal to the chance succeeds, a chance of 0 still wins on a draw of 0, once
        // in 10000.
        EXPECT_EQ(gg.GetPlayerFuHuo(), ref.range(0, 9999) == 0 ? 1 : 0);
    }
}

TEST_F(GgInfoStatsTest, TreasureRollsMeetTheirOdds) {
    p.fb2 = 10;  // 571 outcomes of 10000 succeed
    int hits = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) hits += gg.GetPlayerShanBi();
    // One standard deviation over 100000 rolls is about 0.0007, so a margin of 0.004 is more than
    // five of them and a correct roll practically never fails here.
    EXPECT_NEAR(hits / static_cast<double>(n), 0.0571, 0.004);
}

}  // namespace
}  // namespace xiyou::rulestest
