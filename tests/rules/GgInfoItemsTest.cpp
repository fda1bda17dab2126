// The inventory screen's rules and item use of GgInfo.
#include <gtest/gtest.h>

#include <functional>

#include "RulesFixture.h"

namespace xiyou::rulestest {
namespace {

// Gives the tests direct access to the inventory and to the bar of worn pieces, a builder for
// equipment, and a way to fix the first random draw, so that a chosen row of an item's table can
// be tested.
class GgInfoItemsTest : public RulesTest {
protected:
    SlotList& inv() { return game.daojvlan.daojvlan; }
    SlotList& bar() { return game.daojvlan.zhuangbeilan; }

    // Quality and lock are written only when given, so a piece can lack a quality altogether, a
    // case that decomposeAll treats differently from b.
    Item piece(const std::string& name, const std::string& pz = "", int lock = 0) {
        Item it(7, Json{{"daojvname", name}, {"daojvshuliang", 1}});
        if (!pz.empty()) it.setPz(pz);
        if (lock) it.setLock(lock);
        return it;
    }
    void clearAll() {
        for (Slot& s : inv()) s.reset();
        for (Slot& s : bar()) s.reset();
    }
    // Seeds the game's generator so that its first draw of a..b satisfies `want`.
    void seedFirstDraw(int a, int b, const std::function<bool(int)>& want) {
        // A probe with the same seed yields the same sequence, so draws can be tried without using
        // up the game's own. This works only while the tested code draws from a..b first; an added
        // draw before it, or another range, would shift the result.
        for (std::uint64_t s = 1; s < 100000; ++s) {
            Rng probe(s);
            if (want(probe.range(a, b))) {
                game.rng.seed(s);
                return;
            }
        }
        // FAIL needs a function that returns void and leaves only this helper; the calling test
        // runs on with the generator as it was.
        FAIL() << "no seed found";
    }
};

TEST_F(GgInfoItemsTest, WearBestTakesTheHighestLevelAndNeverSwapsEqualLevels) {
    clearAll();
    // Slots 5 and 9 both offer level 60. The lower slot wins, and the worn level 50 piece moves
    // into slot 5 in exchange.
    bar()[0] = piece("zb-toukui50", "cheng");
    inv()[2] = piece("zb-toukui30");
    inv()[5] = piece("zb-toukui60", "b");
    inv()[9] = piece("zb-toukui60", "cheng");
    inv()[11] = piece("zb-wuqi20");
    inv()[12] = piece("zb-xianglian90");  // a kind without a bar slot stays
    gg.wearBest();
    EXPECT_EQ(bar()[0]->name(), "zb-toukui60");
    EXPECT_EQ(bar()[0]->pz(), "b");  // quality plays no part
    EXPECT_EQ(inv()[5]->name(), "zb-toukui50");
    EXPECT_EQ(inv()[9]->pz(), "cheng");
    EXPECT_EQ(inv()[2]->name(), "zb-toukui30");
    EXPECT_EQ(bar()[2]->name(), "zb-wuqi20");
    EXPECT_FALSE(inv()[11]);
    EXPECT_TRUE(inv()[12]);
    EXPECT_TRUE(savesAsked());

    // A worn piece of equal level stays, whatever the qualities.
    settle();
    // Slot 9 still holds a level 60 helmet. Only a strictly higher level replaces a worn piece;
    // otherwise repeated calls would keep swapping equals and asking for saves.
    gg.wearBest();
    EXPECT_EQ(bar()[0]->pz(), "b");
    EXPECT_FALSE(savesAsked());
}

TEST_F(GgInfoItemsTest, WearSwapsWithinAKindOnly) {
    clearAll();
    inv()[0] = piece("zb-shenti10");
    inv()[1] = piece("zb-shenti40");
    // With the bar slot empty the piece moves over and its inventory slot is freed; with the bar
    // slot taken, the two pieces change places.
    EXPECT_TRUE(gg.wearSlot(0));
    EXPECT_FALSE(inv()[0]);
    EXPECT_TRUE(gg.wearSlot(1));
    EXPECT_EQ(bar()[1]->name(), "zb-shenti40");
    EXPECT_EQ(inv()[1]->name(), "zb-shenti10");
    // A bar slot holding another kind (a damaged file) is left alone.
    bar()[2] = piece("zb-toukui10");
    inv()[3] = piece("zb-wuqi10");
    EXPECT_FALSE(gg.wearSlot(3));
    EXPECT_TRUE(inv()[3]);
    EXPECT_FALSE(gg.wearSlot(150));  // empty slot
}

TEST_F(GgInfoItemsTest, DecomposeWithOnlyWhiteTicked) {
    clearAll();
    inv()[0] = piece("zb-wuqi40");           // no quality: white
    inv()[1] = piece("zb-wuqi50", "b");      // white
    inv()[2] = piece("zb-wuqi60", "");       // empty code: white
    inv()[3] = piece("zb-wuqi70", "b", 1);   // locked: kept
    inv()[4] = piece("zb-wuqi80", "cheng");  // coloured: kept
    inv()[5] = piece("zb-toukui0", "b");     // level 0: removed, gives none
    inv()[6] = Item(102, Json{{"daojvname", "dj-bt"}, {"daojvshuliang", 2}});
    p.zbsp = 10;
    std::vector<std::pair<int, Item>> removed;
    // The flags run from white to orange. A piece is worth its level / 10, so levels 40, 50 and 60
    // give 4 + 5 + 6 = 15. The level 0 helmet adds nothing to the sum but still goes, hence four
    // entries in removed.
    EXPECT_EQ(gg.decomposeAll({true, false, false, false, false, false}, &removed), 4 + 5 + 6);
    EXPECT_EQ(p.zbsp, 10 + 15);
    EXPECT_EQ(removed.size(), 4u);
    for (int i : {0, 1, 2, 5}) EXPECT_FALSE(inv()[i]) << i;
    for (int i : {3, 4, 6}) EXPECT_TRUE(inv()[i]) << i;
}

TEST_F(GgInfoItemsTest, APieceWithoutAQualityGoesWhateverIsTicked) {
    clearAll();
    inv()[0] = piece("zb-wuqi40");           // no quality
    inv()[1] = piece("zb-wuqi50", "b");      // white, not ticked
    inv()[2] = piece("zb-wuqi60", "lv");     // green, ticked
    inv()[3] = piece("zb-wuqi70", "", 1);    // locked: kept
    inv()[4] = piece("zb-wuqi80", "cheng");  // orange, not ticked
    p.zbsp = 0;
    // Only rank 1, green, is ticked, which gives 6. The other 4 come from the piece without a
    // quality, which goes even though white is not ticked.
    EXPECT_EQ(gg.decomposeAll({false, true, false, false, false, false}), 4 + 6);
    EXPECT_EQ(p.zbsp, 10);
    for (int i : {0, 2}) EXPECT_FALSE(inv()[i]) << i;
    for (int i : {1, 3, 4}) EXPECT_TRUE(inv()[i]) << i;
}

TEST_F(GgInfoItemsTest, ATreasureMapPieceThatFindsNoSlotBecomesFragmentsAsIdleDropsDo) {
    clearAll();
    for (Slot& s : inv()) s = piece("zb-wuqi10", "b");
    // Two maps, so that using one leaves slot 3 occupied; a single map would free its slot and the
    // found piece could land there.
    inv()[3] = *game.daojvlan.wupinCopy("dj-bt", 2);
    p.gq1 = 4;  // stage number 35: band 3
    p.gq2 = 5;
    p.zbsp = 0;
    gg.thisGetLogoutZBSP = 0;
    // With the switches off, the fragments can only come from the lack of a slot.
    for (double* f : {&p.fj1, &p.fj2, &p.fj3, &p.fj4, &p.fj5, &p.fj6}) *f = 0;
    seedFirstDraw(0, 99, [](int r) { return r < 10; });
    auto out = gg.useItem(3);
    EXPECT_EQ(out.msgs, std::vector<std::string>{"挖到宝藏：获得1件装备！"});
    EXPECT_TRUE(out.overflow.empty()) << "nothing goes to the mail";
    EXPECT_EQ(p.zbsp, 3);
    EXPECT_EQ(gg.thisGetLogoutZBSP, 3);
}

TEST_F(GgInfoItemsTest, SortingThreeRecordsTwiceGivesTheSameTwoHundredSlots) {
    clearAll();
    inv().resize(200);
    inv()[150] = Item(201, Json{{"daojvname", "dj-lsyj-bs"}, {"daojvshuliang", 1}});
    inv()[7] = Item(101, Json{{"daojvname", "dj-xhl"}, {"daojvshuliang", 1}});
    inv()[99] = piece("zb-wuqi30");
    // The resulting order agrees with the item numbers 7, 101 and 201. Empty slots move to the
    // end, and the list keeps its size.
    gg.sortDaojvlan();
    ASSERT_EQ(inv().size(), 200u);
    EXPECT_EQ(inv()[0]->name(), "zb-wuqi30");
    EXPECT_EQ(inv()[1]->name(), "dj-xhl");
    EXPECT_EQ(inv()[2]->name(), "dj-lsyj-bs");
    for (std::size_t i = 3; i < 200; ++i) EXPECT_FALSE(inv()[i]);
    const SlotList once = inv();
    gg.sortDaojvlan();
    EXPECT_EQ(inv(), once);
}

TEST_F(GgInfoItemsTest, RepairGrantsTheMissingSetsOfClearedFloors) {
    clearAll();
    p.wst = {1, 2};
    // Floor n stands for the set of level 10 x n, and the helmet alone decides whether the set
    // counts as held. This one answers for floor 2, so only the three level 10 pieces are added.
    inv()[30] = piece("zb-toukui20");
    auto out = gg.repairTowerSets();
    EXPECT_TRUE(out.overflow.empty());
    EXPECT_EQ(game.daojvlan.countOf("zb-toukui10"), 1);
    EXPECT_EQ(game.daojvlan.countOf("zb-shenti10"), 1);
    EXPECT_EQ(game.daojvlan.countOf("zb-wuqi10"), 1);
    EXPECT_EQ(game.daojvlan.countOf("zb-shenti20"), 0);
    // The worn helmet counts too; a second repair grants nothing.
    gg.wearSlot(game.daojvlan.firstSlotOf("zb-toukui10"));
    gg.repairTowerSets();
    EXPECT_EQ(game.daojvlan.countOf("zb-shenti10"), 1);

    // A full inventory hands the pieces back instead of dropping them.
    clearAll();
    // clearAll emptied the bar as well, so the worn helmet no longer counts: two floors of three
    // pieces make the six handed back.
    fillInventory();
    out = gg.repairTowerSets();
    ASSERT_EQ(out.overflow.size(), 6u);
    EXPECT_EQ(out.overflow[0].name(), "zb-toukui10");
}

TEST_F(GgInfoItemsTest, RepairLooksForAHelmetNameThatBeginsWithTheSetsHelmet) {
    struct Case {
        const char* held;
        bool granted;  // the level-10 set
    };
    // A plain prefix test would not do, since zb-toukui100 also begins with zb-toukui10. A further
    // digit after the prefix means another level, while a suffix such as -old is accepted.
    const Case cases[] = {
        {"zb-toukui10", false},
        {"zb-toukui10-old", false},  // the name begins with the set's helmet
        {"zb-toukui100", true},      // a level-100 helmet is not a level-10 one
        {"zb-shenti10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        clearAll();
        p.wst = {1};
        inv()[7] = piece(c.held);
        gg.repairTowerSets();
        EXPECT_EQ(game.daojvlan.countOf("zb-wuqi10"), c.granted ? 1 : 0);
    }
}

TEST_F(GgInfoItemsTest, DetailTextOfAWeapon) {
    Item w(7, Json{{"daojvname", "zb-wuqi50"},
                   {"daojvmiaoshu", "武器50级"},
                   {"gj", 218},
                   {"ll1", 12},
                   {"pz", "zi"}});
    EXPECT_EQ(GgInfo::detailText(w), "武器50级\r\n攻击值+218\r\n===============\r\n力量+12");
    // Order: sm, gj, fy; lines 1..3 and ll, tz, nl within a line; zeros skipped.
    Item h(7, Json{{"daojvmiaoshu", "头盔"},
                   {"gj", 0},
                   {"fy", 20},
                   {"sm", 68},
                   {"nl2", 3},
                   {"tz1", 4},
                   {"ll1", 5}});
    EXPECT_EQ(GgInfo::detailText(h),
              "头盔\r\n生命值+68\r\n防御值+20\r\n===============\r\n力量+5\r\n体质+4\r\n耐力+3");
}

TEST_F(GgInfoItemsTest, TheLastGourdEmptiesItsSlotBeforeThePillsLand) {
    clearAll();
    inv()[0] = *game.daojvlan.wupinCopy("dj-xhl", 1);
    // Draw 0 gives 3 pills. The gourd was the last of its stack, so slot 0 is free again by the
    // time the pills look for room; storing them first would put them in slot 1.
    seedFirstDraw(0, 9, [](int r) { return r == 0; });
    auto out = gg.useItem(0);
    ASSERT_EQ(out.msgs.size(), 1u);
    EXPECT_EQ(out.msgs[0], "打开仙葫芦：获得3个资质丹！");
    ASSERT_TRUE(inv()[0]);
    EXPECT_EQ(inv()[0]->name(), "dj-lszzd");
    EXPECT_EQ(inv()[0]->count(), 3);
    EXPECT_TRUE(out.overflow.empty());
}

TEST_F(GgInfoItemsTest, AGourdInAFullInventoryHandsThePillsBack) {
    fillInventory();
    inv()[4] = *game.daojvlan.wupinCopy("dj-xhl", 2);
    // One gourd of two is used, so its slot stays taken. The pills come back in overflow as one
    // item that carries their count.
    auto out = gg.useItem(4);
    EXPECT_EQ(inv()[4]->count(), 1);
    ASSERT_EQ(out.overflow.size(), 1u);
    EXPECT_EQ(out.overflow[0].name(), "dj-lszzd");
    EXPECT_GE(out.overflow[0].count(), 1);
}

TEST_F(GgInfoItemsTest, TreasureMapRows) {
    struct Row {
        int lo, hi;  // first draw in lo..hi
        std::function<void(const GgInfo::ItemOutcome&, double zbsp, double fbsp, double mxy)> check;
    };
    // A row fixes the first draw alone. Later results, such as the amount of mxy or the choice of
    // book, are whatever the found seed gives, so those checks use ranges and name prefixes.
    const Row rows[] = {
        {10, 19,
         [](auto& o, double, double, double) {
             EXPECT_EQ(o.msgs, std::vector<std::string>{"来到宝藏地点发现空空如也！"});
         }},
        {20, 20,
         [this](auto& o, double, double, double) {
             EXPECT_EQ(o.msgs[0], "挖到宝藏：获得3个资质丹！");
             EXPECT_EQ(game.daojvlan.countOf("dj-lszzd"), 3);
         }},
        {50, 59,
         [](auto& o, double zbsp, double, double) {
             EXPECT_GE(zbsp, 5000);  // the floor of the fragment row
             EXPECT_EQ(o.msgs[0], "挖到宝藏：获得" + std::to_string(static_cast<long long>(zbsp)) +
                                      "装备碎片！");
         }},
        {60, 89,
         [this](auto& o, double, double, double) {
             ASSERT_EQ(o.msgs.size(), 2u);
             EXPECT_EQ(o.msgs[0], "挖到宝藏：获得1个灵兽要诀！");
             EXPECT_TRUE(o.msgs[1].starts_with("获得灵兽要诀[灵兽要诀-")) << o.msgs[1];
             int books = 0;
             for (const Slot& s : inv()) books += s && s->name().starts_with("dj-lsyj-") ? 1 : 0;
             EXPECT_EQ(books, 1);
         }},
        {90, 99,
         [](auto& o, double, double, double mxy) {
             EXPECT_GE(mxy, 2000);
             EXPECT_LE(mxy, 2499);
             EXPECT_EQ(o.msgs[0],
                       "挖到宝藏：获得" + std::to_string(static_cast<long long>(mxy)) + "仙玉！");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lo);
        clearAll();
        // The balances start at 0 so that row.check can read the gain of this one map straight
        // from them.
        p.zbsp = p.fbsp = p.mxy = p.btsl = 0;
        inv()[3] = *game.daojvlan.wupinCopy("dj-bt", 2);
        seedFirstDraw(0, 99, [&](int r) { return r >= row.lo && r <= row.hi; });
        auto out = gg.useItem(3);
        EXPECT_EQ(p.btsl, 1);  // every map dug counts
        EXPECT_EQ(inv()[3]->count(), 1);
        row.check(out, p.zbsp, p.fbsp, p.mxy);
    }
}

TEST_F(GgInfoItemsTest, BooksPillsAndTheAscensionPill) {
    clearAll();
    inv()[0] = *game.daojvlan.wupinCopy("dj-lsyj-bs", 2);
    inv()[1] = *game.daojvlan.wupinCopy("dj-lszzd", 4);
    inv()[2] = *game.daojvlan.wupinCopy("dj-jzxd", 2);
    EXPECT_EQ(gg.useItem(0).msgs, std::vector<std::string>{"需至灵宠界面，使用领悟功能！"});
    EXPECT_EQ(gg.useItem(1).msgs, std::vector<std::string>{"开发中，敬请期待"});
    // Neither the book nor the pill is used up from this screen: the call returns its message and
    // the counts stay.
    EXPECT_EQ(inv()[0]->count(), 2);
    EXPECT_EQ(inv()[1]->count(), 4);

    // The ascension pill works from level 0 and charges no experience, so jy keeps its 777. The
    // three attributes again follow 10 + 200 x fs, which is 410 at fs 2.
    p.dj = 0;
    p.fs = 1;
    p.jy = 777;
    EXPECT_EQ(gg.useItem(2).msgs, std::vector<std::string>{"服下九转仙丹，成功飞升！"});
    EXPECT_EQ(p.fs, 2);
    EXPECT_EQ(p.dj, 0);
    EXPECT_EQ(p.tz, 410);
    EXPECT_EQ(p.ll, 410);
    EXPECT_EQ(p.nl, 410);
    EXPECT_EQ(p.cssmz, 150);
    EXPECT_EQ(p.sysxd, 5);
    EXPECT_EQ(p.jy, 777);
    gg.useItem(2);
    EXPECT_EQ(p.fs, 3);
    EXPECT_FALSE(inv()[2]);
}

}  // namespace
}  // namespace xiyou::rulestest
