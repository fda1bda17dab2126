// Catalogue items, generated equipment and drops of GgInfo.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "RulesFixture.h"
#include "rules/Numbers.h"

namespace xiyou::rulestest {
namespace {

using GgInfoEquipmentTest = RulesTest;

int bonusLines(const Item& item) {
    int n = 0;
    for (const char* a : {"tz", "ll", "nl"})
        for (int i = 1; i <= 3; ++i) n += item.has(std::string(a) + std::to_string(i)) ? 1 : 0;
    return n;
}

int filledSlots(const Daojvlan& d) {
    int n = 0;
    for (const Slot& s : d.daojvlan) n += s ? 1 : 0;
    return n;
}

// The counts of a drop summary, by word.
std::map<std::string, long> summaryCounts(const std::string& text) {
    std::map<std::string, long> out;
    // A word that the text leaves out gets no entry here, so size() tells how many qualities
    // dropped. Tests that read the map with [] see such a word as 0.
    static const std::regex part("(橙装|红装|紫装|蓝装|绿装|白装)([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), part);
         it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = std::stol((*it)[2]);
    return out;
}

TEST_F(GgInfoEquipmentTest, HelmetAtStage15IsALevel10Piece) {
    // The stage number is (gq1 - 1) x 10 + gq2, here 10 + 5 = 15. Its tens give band 1, and the
    // band times 10 is the level of the piece.
    p.gq1 = 2;
    p.gq2 = 5;
    // settle() has to come before the call under test: savesAsked() then answers for that call
    // alone and not for the setup.
    settle();
    ASSERT_TRUE(gg.SetZBByType(0, "zi"));
    EXPECT_TRUE(savesAsked());
    const Slot& s = game.daojvlan.daojvlan[0];
    ASSERT_TRUE(s);
    EXPECT_EQ(s->number, 7);
    EXPECT_EQ(s->name(), "zb-toukui10");
    EXPECT_EQ(s->count(), 1);
    EXPECT_EQ(s->icon(), "1002001");
    EXPECT_EQ(s->miaoshu(), "头盔10级\r\n提供防御和生命\r\n无级别限制");
    EXPECT_EQ(s->data["hebing"], true);
    EXPECT_EQ(s->text("daojvxvhao"), "7");
    EXPECT_EQ(s->pz(), "zi");
    EXPECT_EQ(s->num("gj"), 0);
    // fy = floor(12 x 1.3 x s), sm = floor(23 x 1.3 x s), s in 0.96 .. 1.05
    EXPECT_GE(s->num("fy"), 14);
    // 12 x 1.3 is 15.6, and the ends of the spread turn it into 14.976 and 16.38, floored to 14
    // and 16. For sm, 29.9 becomes 28.704 and 31.395, so 28 and 31.
    EXPECT_LE(s->num("fy"), 16);
    EXPECT_GE(s->num("sm"), 28);
    EXPECT_LE(s->num("sm"), 31);
}

TEST_F(GgInfoEquipmentTest, ThreeKindsCarryTheirOwnStats) {
    auto helmet = gg.GetZBByTypeTemp(0, "b", 40);
    auto body = gg.GetZBByTypeTemp(1, "b", 40);
    auto weapon = gg.GetZBByTypeTemp(2, "b", 160);
    ASSERT_TRUE(helmet && body && weapon);
    EXPECT_TRUE(helmet->has("sm"));
    EXPECT_EQ(body->name(), "zb-shenti40");
    EXPECT_EQ(body->num("sm"), 0);
    EXPECT_EQ(body->icon(), "1005003");
    EXPECT_EQ(body->miaoshu(), "身体40级\r\n提供强大的防御\r\n无级别限制");
    EXPECT_EQ(weapon->name(), "zb-wuqi160");
    EXPECT_EQ(weapon->icon(), "1001000");  // the icon variant wraps after sixteen bands
    EXPECT_FALSE(weapon->has("fy"));
    EXPECT_FALSE(weapon->has("sm"));
    EXPECT_EQ(weapon->miaoshu(), "武器160级\r\n提供强大的攻击\r\n无级别限制");
    EXPECT_FALSE(gg.GetZBByTypeTemp(3, "b", 40));
    EXPECT_FALSE(gg.GetZBByTypeTemp(-1, "b", 40));
}

TEST_F(GgInfoEquipmentTest, StatsAreComputedInWrittenOrderWithTheSpread) {
    // floor(13 + 4.1 x 50) is 217 in double precision; the spread runs in
    // steps of 0.01 from 0.96 to 1.05.
    std::set<double> seen;
    // 4.1 x 50 falls just below 205 in double, so the sum is floored to 217 before the spread. A
    // second floor follows: 217 x 0.96 = 208.32 becomes 208, and 217 x 1.05 = 227.85 becomes 227.
    // Arithmetic reordered to reach 218 would shift the set, as 218 x 0.96 gives 209. With 2000
    // draws over ten steps a missing value is practically excluded.
    for (int i = 0; i < 2000; ++i) seen.insert(gg.GetZBByTypeTemp(2, "b", 50)->num("gj"));
    const std::set<double> expected{208, 210, 212, 214, 217, 219, 221, 223, 225, 227};
    EXPECT_EQ(seen, expected);
}

TEST_F(GgInfoEquipmentTest, BonusLinesDependOnQuality) {
    struct Case {
        const char* quality;
        int maxLines;
    };
    const Case cases[] = {{"b", 0}, {"lv", 1}, {"lan", 2}, {"zi", 2}, {"hong", 3}, {"cheng", 3}};
    for (const Case& c : cases) {
        std::map<int, int> lines;
        const int n = c.maxLines == 3 ? 2000 : 500;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(gg.SetZBByTypeAndDengJi(i % 3, c.quality, 47));
            // The piece is copied before its slot is emptied. Freeing slot 0 makes the next piece
            // land there again and keeps hundreds of rounds from filling the inventory, where the
            // call would return false.
            const Item item = *game.daojvlan.daojvlan[0];
            game.daojvlan.daojvlan[0].reset();
            EXPECT_EQ(item.name().substr(item.name().size() - 2), "40");
            EXPECT_EQ(item.pz(), c.quality);
            const int count = bonusLines(item);
            ++lines[count];
            // Lines are numbered from 1 without gaps, one attribute each.
            for (int line = 1; line <= 3; ++line) {
                int here = 0;
                for (const char* a : {"tz", "ll", "nl"}) {
                    const std::string key = std::string(a) + std::to_string(line);
                    if (!item.has(key)) continue;
                    ++here;
                    // floor(40 x q x s)
                    const double q = gg.GetXiYouDuJiaCheng(c.quality);
                    EXPECT_GE(item.num(key), std::floor(40 * q * 0.96));
                    EXPECT_LE(item.num(key), std::floor(40 * q * 1.05));
                }
                EXPECT_EQ(here, line <= count ? 1 : 0) << c.quality;
            }
        }
        // The map is ordered by line count, so its last key is the largest number seen. Equality
        // demands both that the maximum turned up and that nothing went past it.
        EXPECT_EQ(lines.rbegin()->first, c.maxLines) << c.quality;
        if (c.maxLines == 3) {
            // 10 % three lines, 30 % two, 60 % one.
            EXPECT_NEAR(lines[3] / double(n), 0.10, 0.03) << c.quality;
            EXPECT_NEAR(lines[2] / double(n), 0.30, 0.04) << c.quality;
        }
    }
}

TEST_F(GgInfoEquipmentTest, AFullInventoryTurnsAPieceIntoFragments) {
    fillInventory();
    settle();
    // Stage 35 is band 3, and a piece that finds no slot is worth its band in fragments, here 3.
    // The false return says that no item was stored.
    EXPECT_FALSE(gg.SetZBByTypeAndDengJi(1, "cheng", 35));
    EXPECT_EQ(p.zbsp, 3);
    EXPECT_EQ(gg.thisGetLogoutZBSP, 3);
    EXPECT_TRUE(savesAsked());  // the fragments are written, not left for later
    // Stage band 0: nothing to give, nothing lost either.
    EXPECT_FALSE(gg.SetZBByTypeAndDengJi(1, "cheng", 9));
    EXPECT_EQ(p.zbsp, 3);
    EXPECT_EQ(gg.GetNowZhuangBeiShuiPian(7), 7);
}

TEST_F(GgInfoEquipmentTest, APurpleSetOfThreeLandsInTheFirstSlots) {
    // The quality argument does not show in the result: asked for b, the three pieces come out as
    // zi, in the order of kinds 0, 1 and 2.
    gg.SetYiTaoZhaungBei("b", 10);
    const auto& inv = game.daojvlan.daojvlan;
    ASSERT_TRUE(inv[0] && inv[1] && inv[2]);
    EXPECT_EQ(inv[0]->name(), "zb-toukui10");
    EXPECT_EQ(inv[1]->name(), "zb-shenti10");
    EXPECT_EQ(inv[2]->name(), "zb-wuqi10");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inv[i]->pz(), "zi");
    EXPECT_FALSE(inv[3]);
}

TEST_F(GgInfoEquipmentTest, DropsFollowTheQualityOddsAndTheSummaryForm) {
    // The fj values are the decompose switches, one for each quality. With all six set no drop
    // needs a slot, so a full inventory plays no part in the 20000 drops.
    for (double* fj : {&p.fj1, &p.fj2, &p.fj3, &p.fj4, &p.fj5, &p.fj6}) *fj = 1;
    p.gq1 = 4;
    p.gq2 = 5;  // stage 35: band 3
    const int minutes = 20000;
    const std::string text = gg.GetZBByMin(minutes);
    // A quality without drops leaves out its word. The line break belongs to the blue group, so
    // without blue the green count follows on the first line. regex_match takes the whole text,
    // which also pins the order of the words.
    static const std::regex form(
        "(橙装[0-9]+)?(红装[0-9]+)?(紫装[0-9]+)?(\r\n蓝装[0-9]+)?(绿装[0-9]+)?(白装[0-9]+)?");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    auto c = summaryCounts(text);
    long total = 0;
    for (auto& [word, n] : c) total += n;
    EXPECT_EQ(total, minutes);
    EXPECT_NEAR(c["橙装"] / double(minutes), 0.06, 0.01);
    EXPECT_NEAR(c["红装"] / double(minutes), 0.12, 0.012);
    EXPECT_NEAR(c["紫装"] / double(minutes), 0.18, 0.015);
    EXPECT_NEAR(c["蓝装"] / double(minutes), 0.20, 0.015);
    EXPECT_NEAR(c["绿装"] / double(minutes), 0.24, 0.015);
    EXPECT_NEAR(c["白装"] / double(minutes), 0.20, 0.015);
    // Every drop decomposed: three fragments each, no item made.
    EXPECT_EQ(p.zbsp, 3.0 * minutes);
    EXPECT_EQ(filledSlots(game.daojvlan), 0);
}

TEST_F(GgInfoEquipmentTest, OnlyTheSwitchedQualityIsDecomposed) {
    p.fj6 = 1;  // white
    p.gq1 = 4;
    p.gq2 = 5;
    const std::string text = gg.GetZBByMin(60);
    auto c = summaryCounts(text);
    EXPECT_EQ(p.zbsp, 3.0 * c["白装"]);
    EXPECT_EQ(filledSlots(game.daojvlan), 60 - c["白装"]);
    for (const Slot& s : game.daojvlan.daojvlan) {
        if (!s) continue;
        EXPECT_NE(s->pz(), "b");
        EXPECT_EQ(Daojvlan::equipLevel(s->name()), 30);
    }
}

TEST_F(GgInfoEquipmentTest, ASingleDropReadsAsOneLine) {
    const std::string text = gg.GetZBByMin(1);
    EXPECT_EQ(summaryCounts(text).size(), 1u);
    if (text.find("蓝装") != std::string::npos) {
        EXPECT_EQ(text, "\r\n蓝装1");
    }
    EXPECT_EQ(filledSlots(game.daojvlan), 1);
    EXPECT_EQ(gg.GetZBByMin(0), "");
    EXPECT_EQ(gg.GetZBByMin(-5), "");
}

TEST_F(GgInfoEquipmentTest, AMonthOfflineFillsTheInventoryAndCreditsTheRest) {
    p.gq1 = 4;
    p.gq2 = 5;
    const std::size_t slots = game.daojvlan.daojvlan.size();
    const int minutes = 30 * 24 * 60;
    gg.GetZBByMin(minutes);
    EXPECT_EQ(filledSlots(game.daojvlan), static_cast<int>(slots));
    // 30 days are 43200 minutes. No switch is set, so a piece looks for a slot first; once the
    // slots are taken, each further piece is credited with the 3 fragments of band 3.
    EXPECT_EQ(gg.thisGetLogoutZBSP, 3.0 * (minutes - static_cast<int>(slots)));
    EXPECT_EQ(p.zbsp, gg.thisGetLogoutZBSP);
}

TEST_F(GgInfoEquipmentTest, AnyNumberOfMinutesSettlesAtOnceWithTheSameOdds) {
    // Far more minutes than one roll a minute could ever get through: the
    // counts still add up, follow the odds, and every piece is accounted for.
    for (double* fj : {&p.fj1, &p.fj2, &p.fj3, &p.fj4, &p.fj5, &p.fj6}) *fj = 1;
    p.gq1 = 4;
    p.gq2 = 5;  // band 3
    // Ten years are 5256000 minutes. 2^40 does not fit 32 bits, so the count has to stay 64 bits
    // wide through the call. The credit of 3 x 2^40 is still below 2^53 and therefore exact in a
    // double.
    for (const std::int64_t minutes : {std::int64_t{10} * 365 * 24 * 60, std::int64_t{1} << 40}) {
        p.zbsp = 0;
        auto c = summaryCounts(gg.GetZBByMin(minutes));
        long long total = 0;
        for (auto& [word, n] : c) total += n;
        EXPECT_EQ(total, minutes);
        const double m = static_cast<double>(minutes);
        EXPECT_NEAR(c["橙装"] / m, 0.06, 0.002);
        EXPECT_NEAR(c["紫装"] / m, 0.18, 0.002);
        EXPECT_NEAR(c["白装"] / m, 0.20, 0.002);
        EXPECT_EQ(p.zbsp, 3.0 * m);
    }
    // Beyond 2^53 an amount saturates instead of losing units or wrapping.
    p.zbsp = kMaxAmount - 10;
    // 1000 minutes are worth 3000 fragments, but there is room for 10, so the balance stops at
    // kMaxAmount. Experience is held by the same ceiling.
    gg.GetZBByMin(1000);
    EXPECT_EQ(p.zbsp, kMaxAmount);
    gg.PlayerSetJingYan(1e30);
    EXPECT_EQ(p.jy, kMaxAmount);
}

TEST_F(GgInfoEquipmentTest, YearsOfDropsIntoAnInventoryFillItAndCreditTheRestAtOnce) {
    p.gq1 = 4;
    p.gq2 = 5;
    const std::size_t slots = game.daojvlan.daojvlan.size();
    const std::int64_t minutes = std::int64_t{10} * 365 * 24 * 60;
    gg.GetZBByMin(minutes);
    EXPECT_EQ(filledSlots(game.daojvlan), static_cast<int>(slots));
    EXPECT_EQ(gg.thisGetLogoutZBSP, 3.0 * static_cast<double>(minutes - std::int64_t(slots)));
}

TEST_F(GgInfoEquipmentTest, FragmentsWorthOfflineMinutes) {
    struct Case {
        double gq1, gq2, fs, minutes, equipment, treasure;
    };
    // From band 1 on, equipment fragments are minutes x band: 25-3 is stage 243, band 24, so 10
    // minutes give 240. Treasure fragments start at the minutes and gain further shares of them
    // with the chapter and with fs: 10, plus 10 for chapter 11, plus 20 for fs 25, make 40.
    const Case cases[] = {
        {1, 9, 0, 10, 10, 10},   // band 0: the minutes themselves
        {4, 5, 0, 10, 30, 10},   // band 3
        {10, 1, 0, 10, 90, 10},  // chapter 10 adds nothing yet
        {11, 1, 0, 10, 100, 20},  {25, 3, 0, 10, 240, 30},
        {11, 1, 11, 10, 100, 30}, {11, 1, 25, 10, 100, 40},
    };
    for (const Case& c : cases) {
        p.gq1 = c.gq1;
        p.gq2 = c.gq2;
        p.fs = c.fs;
        EXPECT_EQ(gg.GetNowZhuangBeiShuiPian(c.minutes), c.equipment) << c.gq1 << "-" << c.gq2;
        EXPECT_EQ(gg.GetNowFaBaoSuiPian(c.minutes), c.treasure) << c.gq1 << "-" << c.gq2;
    }
}

TEST_F(GgInfoEquipmentTest, CatalogueItemsByName) {
    auto& inv = game.daojvlan.daojvlan;
    // The stack lies in slot 40 while slot 0 is free, so adding must look for the name before it
    // looks for room: 2 + 3 = 5 in slot 40, and slot 0 stays empty.
    inv[40] = *game.daojvlan.wupinCopy("dj-lszzd", 2);
    settle();
    gg.SetWuPin("dj-lszzd", 3);
    EXPECT_TRUE(savesAsked());
    EXPECT_FALSE(inv[0]);
    EXPECT_EQ(inv[40]->count(), 5);
    EXPECT_EQ(gg.GetWuPinCountNum("dj-lszzd"), 5);

    gg.SetDaoJu("dj-bt", 3);
    ASSERT_TRUE(inv[0]);
    EXPECT_EQ(inv[0]->name(), "dj-bt");
    // A negative count takes units away: 3 - 2 leaves 1. Taking 3 from that 1 empties the slot
    // instead of leaving a negative count.
    gg.SetWuPin("dj-bt", -2);
    EXPECT_EQ(inv[0]->count(), 1);
    gg.SetWuPin("dj-bt", -3);
    EXPECT_FALSE(inv[0]);
    EXPECT_EQ(gg.GetWuPinCountNum("dj-bt"), 0);

    settle();
    // Neither an unknown name nor taking away an item that is not held changes anything, so no
    // save is asked for and the stack in slot 40 remains the one filled slot.
    gg.SetWuPin("没有的东西", 1);
    gg.SetWuPin("dj-bt", -1);
    EXPECT_FALSE(savesAsked());
    EXPECT_EQ(filledSlots(game.daojvlan), 1);

    // Equipment does not stack: the second weapon takes a slot of its own. A piece fetched by name
    // has a fixed attack, 13 + 4.1 x 40 = 177, without the spread of generated pieces.
    gg.SetZB("zb-wuqi40");
    gg.SetZB("zb-wuqi40");
    EXPECT_EQ(gg.GetWuPinCountNum("zb-wuqi40"), 2);
    EXPECT_EQ(inv[0]->name(), "zb-wuqi40");
    EXPECT_EQ(inv[1]->name(), "zb-wuqi40");
    EXPECT_EQ(inv[0]->num("gj"), 177);

    fillInventory();
    gg.SetWuPin("dj-jzxd", 1);  // full: a new item finds no room
    EXPECT_EQ(gg.GetWuPinCountNum("dj-jzxd"), 0);
}

}  // namespace
}  // namespace xiyou::rulestest
