// The hero's growth: skill and treasure upgrades with their bounds and costs,
// the one-press level-up-and-ascend, the free-point steps, titles and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "RulesFixture.h"
#include "rules/GgInfo.h"
#include "rules/tables/Experience.h"

namespace xiyou::rulestest {
namespace {

using Up = GgInfo::Upgrade;
using NC = GgInfo::NameCheck;

class GrowthTest : public RulesTest {};

TEST_F(GrowthTest, PointSteps) {
    // Both functions share these thresholds: above 100 the step is 100, above 10 it is 10, from 1
    // on it is 1, and below 1 it is 0. The limits themselves fall to the smaller step, so 100
    // gives 10 and 10 gives 1.
    struct Case {
        double in, step;
    };
    // + uses the free points, - uses q = attribute - level + 10.
    for (const Case& c : {Case{150, 100},
                          {101, 100},
                          {100, 10},
                          {50, 10},
                          {40, 10},
                          {11, 10},
                          {10, 1},
                          {1, 1},
                          {0.5, 0},
                          {0, 0},
                          {-3, 0}}) {
        EXPECT_EQ(GgInfo::shuXingJiaBu(c.in), c.step) << c.in;
        EXPECT_EQ(GgInfo::shuXingJianBu(c.in), c.step) << c.in;
    }
    // 150 free points: 100, then 10s while above 10, then 1s.
    double free = 150;
    std::vector<double> moved;
    // A step of 0 ends the loop. As no step exceeds the value it was asked for, free can reach 0
    // but does not go below.
    while (double s = GgInfo::shuXingJiaBu(free)) {
        moved.push_back(s);
        free -= s;
    }
    const std::vector<double> want{100, 10, 10, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(moved, want);
}

TEST_F(GrowthTest, HundredSkillLevelsCostTheSumOf101LevelValues) {
    double sum = 0;
    // The end is inclusive: going from 400 to 500 is charged with 101 level values, that of level
    // 500 among them.
    for (int l = 400; l <= 500; ++l) sum += gg.GetJingYanByDengJi(l);
    EXPECT_EQ(gg.GetJiNengJingYan100ByDengJi(400), sum);
    // Past the table the price is the sentinel itself, exact and out of reach.
    EXPECT_EQ(gg.GetJiNengJingYan100ByDengJi(200000), kBeyondLastThreshold);
}

TEST_F(GrowthTest, SkillBoundsAndCosts) {
    struct Case {
        double fs, level;
        bool hundred;
        Up want;
        double after;
    };
    // The bound is tested against the current level: 500 at fs 0 and 1000 at fs 1 may still rise,
    // so 501 and 1001 can be reached. The jump by a hundred has to end within the bound, so 400 is
    // the last start at fs 0.
    const Case cases[] = {
        {0, 500, false, Up::Done, 501},   {0, 501, false, Up::TooHigh, 501},
        {1, 1000, false, Up::Done, 1001}, {1, 1001, false, Up::TooHigh, 1001},
        {0, 400, true, Up::Done, 500},    {0, 401, true, Up::TooHigh, 401},
    };
    for (const Case& c : cases) {
        p.fs = c.fs;
        p.jn2 = c.level;
        p.jy = 1e13;
        settle();
        EXPECT_EQ(c.hundred ? gg.JiNengShengJi100(2) : gg.JiNengShengJi(2), c.want) << c.level;
        EXPECT_EQ(p.jn2, c.after) << c.level;
        EXPECT_EQ(savesAsked(), c.want == Up::Done) << c.level;
    }
    EXPECT_EQ(gg.JiNengShengJi(0), Up::NoChoice);
    EXPECT_EQ(gg.JiNengShengJi(6), Up::NoChoice);
}

TEST_F(GrowthTest, ExperienceEqualToTheSkillCostIsNotEnough) {
    p.jn1 = 10;
    const double cost = gg.GetJiNengJingYanByDengJi(10);
    p.jy = cost;
    settle();
    // The price must be strictly below the balance, so at least 1 is left after paying. Treasures
    // differ: there an equal balance is enough.
    EXPECT_EQ(gg.JiNengShengJi(1), Up::NotEnough);
    EXPECT_EQ(p.jy, cost);
    EXPECT_EQ(p.jn1, 10);
    EXPECT_FALSE(savesAsked());
    p.jy = cost + 1;
    EXPECT_EQ(gg.JiNengShengJi(1), Up::Done);
    EXPECT_EQ(p.jy, 1);
    EXPECT_EQ(p.jn1, 11);
}

TEST_F(GrowthTest, TreasureCostsAndBounds) {
    // Fragments equal to the cost are enough.
    p.fb1 = 20;
    p.fbsp = 60000;
    EXPECT_EQ(gg.FaBaoShengJi(1), Up::Done);
    EXPECT_EQ(p.fbsp, 0);
    EXPECT_EQ(gg.GetFaBaoDengJi(1), 21);
    // Level 21 needs 999999999999, exactly.
    EXPECT_EQ(gg.GetFaBaoJingYanByDengJi(21), 999999999999.0);
    p.fbsp = 999999999998;
    EXPECT_EQ(gg.FaBaoShengJi(1), Up::NotEnough);
    p.fbsp = 999999999999;
    EXPECT_EQ(gg.FaBaoShengJi(1), Up::Done);
    EXPECT_EQ(p.fbsp, 0);
    // The bound: level 50 may still rise, 51 may not (no ascension).
    p.fb3 = 50;
    // The balance still covers the price after the first upgrade, so the second refusal comes from
    // the bound and not from the cost.
    p.fbsp = 1e16;
    EXPECT_EQ(gg.FaBaoShengJi(3), Up::Done);
    EXPECT_EQ(gg.FaBaoShengJi(3), Up::TooHigh);
    EXPECT_EQ(gg.GetFaBaoDengJi(3), 51);
    EXPECT_EQ(gg.FaBaoShengJi(-1), Up::NoChoice);
}

TEST_F(GrowthTest, HugeSentinelCostsRefuseCleanly) {
    // A high fs lifts the level bound, so the answer is NotEnough and not TooHigh. The balance
    // equals the sentinel price exactly, which the strict comparison for skills refuses.
    p.fs = 1000;
    p.jn4 = 300000;  // past every threshold: 999999999999999
    p.jy = 999999999999999;
    EXPECT_EQ(gg.JiNengShengJi(4), Up::NotEnough);
    EXPECT_EQ(p.jy, 999999999999999);
    p.fb5 = 60;
    p.fs = 1;
    p.fbsp = 999999999999998;
    EXPECT_EQ(gg.FaBaoShengJi(5), Up::NotEnough);
    EXPECT_EQ(p.fbsp, 999999999999998);
}

TEST_F(GrowthTest, LevelUpAndAscend) {
    for (auto [fs, need] : {std::pair{0.0, 100}, {50.0, 100}, {51.0, 110}, {100.0, 120}}) {
        p.fs = fs;
        EXPECT_EQ(gg.ascensionLevel(), need) << fs;
    }
    p.fs = 0;
    p.dj = 0;
    // The four steps cost 837 together, which leaves 163. That does not pay the 779 of the next
    // step, so the climb stops at level 4, and the false return says that no ascension took place.
    p.jy = 1000;  // four steps (40, 110, 237, 450), then 779 fails
    EXPECT_FALSE(gg.ShengJiFeiSheng());
    EXPECT_EQ(p.dj, 4);
    EXPECT_EQ(p.jy, 163);
    EXPECT_EQ(p.fs, 0);

    p.dj = 99;
    p.jy = 1e9;
    // Level 100 is reached from 99 and turned into an ascension in the same call, which puts dj
    // back to 0. The attribute follows 10 + 200 x fs: 210 here, and 410 after the second ascension
    // in the pill test.
    EXPECT_TRUE(gg.ShengJiFeiSheng());
    EXPECT_EQ(p.fs, 1);
    EXPECT_EQ(p.dj, 0);
    EXPECT_EQ(p.tz, 210);
}

TEST_F(GrowthTest, OnlyUnlockedTitlesAreWorn) {
    p.jscw = {"地仙"};
    settle();
    // The argument is a position in the list of titles, while jscw holds the unlocked ones by
    // name. A refusal leaves pdcw as it was and asks for no save.
    EXPECT_FALSE(gg.wearChengHao(0));  // 凡仙, locked
    EXPECT_EQ(p.pdcw, "");
    EXPECT_FALSE(savesAsked());
    EXPECT_TRUE(gg.wearChengHao(1));
    EXPECT_EQ(p.pdcw, "地仙");
    EXPECT_FALSE(gg.wearChengHao(16));
    EXPECT_FALSE(gg.wearChengHao(-1));
    gg.hideChengHao();
    EXPECT_EQ(p.pdcw, "");
}

TEST_F(GrowthTest, NameChecks) {
    struct Case {
        const char* name;
        NC want;
    };
    // Length is counted in characters, not bytes: 3 to 10 are accepted, so 悟空 is too short
    // although it takes 6 bytes in UTF-8.
    const Case cases[] = {
        {"悟空", NC::Length},
        {"孙悟空", NC::Forbidden},  // 孙 is a kinship character
        {"齐天大圣", NC::Ok},
        {"abc", NC::Ok},
        {"一二三四五六七八九十", NC::Ok},
        {"一二三四五六七八九十百", NC::Length},
        {"ab|cd", NC::Special},
        {"a\"bc", NC::Special},
        {"我的爸", NC::Forbidden},
        {"小SB王", NC::Forbidden},
        {"小sb王", NC::Forbidden},
        {"NMSL啊", NC::Forbidden},
        {"去死吧你", NC::Forbidden},
        {"|孙", NC::Length},    // length is tested first
        {"a|爸", NC::Special},  // then the signs
    };
    for (const Case& c : cases) EXPECT_EQ(GgInfo::checkName(c.name), c.want) << c.name;

    p.uname = "old";
    settle();
    EXPECT_EQ(gg.SetPlayerName("ab"), NC::Length);
    EXPECT_EQ(p.uname, "old");
    EXPECT_FALSE(savesAsked());
    EXPECT_EQ(gg.SetPlayerName("齐天大圣"), NC::Ok);
    EXPECT_EQ(p.uname, "齐天大圣");
    EXPECT_TRUE(savesAsked());
}

// Each record setter a screen calls writes the record when, and only when,
// it changed it.
TEST_F(GrowthTest, RecordSettersAskForTheRecordOnlyWhenTheyChangedIt) {
    struct Case {
        const char* what;
        std::function<void(GgInfo&)> set;
    };
    const std::array<bool, 6> noneTicked{};
    const Case cases[] = {
        {"a portrait", [](GgInfo& g) { g.setPortrait("3"); }},
        {"the attributes", [](GgInfo& g) { g.keepAttributes(4, 7, 20, 11, 12); }},
        {"a title", [](GgInfo& g) { g.unlockChengHao("战力达人"); }},
        {"the decompose flags",
         [](GgInfo& g) {
             // Index 0 is white and lands in fj6, index 1 lands in fj5: the array runs against the
             // numbering of the fj fields.
             g.setDecomposeFlags({true, false, true, false, false, true});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle();
        c.set(gg);
        EXPECT_TRUE(savesAsked()) << "the change was not asked for";
        settle();
        c.set(gg);  // the same again changes nothing
        EXPECT_FALSE(savesAsked()) << "the same value asked for a write";
    }
    EXPECT_EQ(p.uhead, "3");
    EXPECT_EQ(p.sysxd, 7);
    // The setter ran twice with this title, so a count of 1 shows that unlocking it again adds no
    // duplicate.
    EXPECT_EQ(std::count(p.jscw.begin(), p.jscw.end(), "战力达人"), 1);
    EXPECT_EQ(p.fj6, 1);  // white is rank 0
    EXPECT_EQ(p.fj5, 0);
    gg.setDecomposeFlags(noneTicked);
    EXPECT_EQ(p.fj6, 0);
    // The account is written whenever it is stored or forgotten.
    settle();
    gg.setAccount("1234567", "secret");
    EXPECT_EQ(p.uid, "1234567");
    EXPECT_TRUE(savesAsked());
    settle();
    gg.forgetAccount();
    EXPECT_TRUE(p.uid.empty() && p.upwd.empty());
    EXPECT_TRUE(savesAsked());
}

}  // namespace
}  // namespace xiyou::rulestest
