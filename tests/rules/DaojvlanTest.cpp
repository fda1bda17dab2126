/*
 * Checks the item catalogue, the inventory and the equipment bar that hold copies of its rows, and
 * the rules that read kind, level and icon out of an item's name. Rows are found by name and
 * copied into slots, and counts are then changed in the slots, never in the row. Records from
 * outside pass through the JSON reader, and relink brings their fixed fields back in line with the
 * catalogue. Every test builds its own game, so slots changed in one do not reach another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "rules/Daojvlan.h"
#include "rules/tables/WuPinKu.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::TestGame;

class DaojvlanTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of declaration, and the two
    // references below point into its game.
    TestGame t;
    Daojvlan& d = t.game->daojvlan;
    GameGlobal& gg = t.game->gameGlobal;
};

TEST_F(DaojvlanTest, CatalogueHasItsRowsInHandbookOrderWithUniqueNames) {
    // Stops the test when the size is wrong, because the checks below index rows up to 71.
    ASSERT_EQ(d.wupinku.size(), 72u);
    std::set<std::string> names;
    for (const Item& r : d.wupinku) {
        names.insert(r.name());
        EXPECT_EQ(r.count(), 1) << r.name();
        EXPECT_EQ(r.data.at("hebing"), true) << r.name();
    }
    EXPECT_EQ(names.size(), 72u);
    // The order matters because rows are also addressed by index. Weapons take 38 to 53, sixteen
    // places, which is as many as there are levels from 0 to 150 in steps of ten.
    EXPECT_EQ(d.wupinku[0].name(), "chick");
    EXPECT_EQ(d.wupinku[5].name(), "cow");
    EXPECT_EQ(d.wupinku[6].name(), "zb-toukui0");
    EXPECT_EQ(d.wupinku[22].name(), "zb-shenti0");
    EXPECT_EQ(d.wupinku[38].name(), "zb-wuqi0");
    EXPECT_EQ(d.wupinku[53].name(), "zb-wuqi150");
    EXPECT_EQ(d.wupinku[54].name(), "dj-xhl");
    EXPECT_EQ(d.wupinku[71].name(), "dj-lsxll");
    EXPECT_EQ(d.wupinku[5].miaoshu(), "牛逼");
    EXPECT_EQ(d.wupinku[5].text("daojvxvhao"), "6");
}

TEST_F(DaojvlanTest, CatalogueEquipmentRowsCarryTheirFixedStatsAndIcons) {
    struct Case {
        const char* name;
        double number;
        const char* icon;
        const char* miaoshu;
        double gj, fy, sm;  // -1: key absent
    };
    const Case cases[] = {
        {"zb-toukui0", 7, "1001001", "头盔0级\r\n提供防御和生命\r\n无级别限制", 0, 6, 13},
        {"zb-toukui30", 10, "1004001", "头盔30级\r\n提供防御和生命\r\n无级别限制", 0, 27, 95},
        {"zb-shenti40", 11, "1005003", "身体40级\r\n提供强大的防御\r\n无级别限制", 0, 128, 0},
        {"zb-shenti150", 12, "1016003", "身体150级\r\n提供强大的防御\r\n无级别限制", 0, 355, 0},
        {"zb-wuqi40", 11, "1005000", "武器40级\r\n提供强大的攻击\r\n无级别限制", 177, -1, -1},
        {"zb-wuqi50", 12, "1006000", "武器50级\r\n提供强大的攻击\r\n无级别限制", 218, -1, -1},
        {"zb-wuqi150", 12, "1016000", "武器150级\r\n提供强大的攻击\r\n无级别限制", 618, -1, -1},
    };
    for (const Case& c : cases) {
        const Item* r = d.findWuPin(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->number, c.number) << c.name;
        EXPECT_EQ(r->icon(), c.icon) << c.name;
        EXPECT_EQ(r->miaoshu(), c.miaoshu) << c.name;
        // For equipment this text is not the record's number: the level 40 weapon has number 11
        // but "7" here. For the skill book in the next test both are 212.
        EXPECT_EQ(r->text("daojvxvhao"), "7") << c.name;
        // A missing key reads as 0 through num, so has must be asked too: a helmet carries gj with
        // the value 0, while a weapon has no fy or sm at all.
        for (auto [key, want] : {std::pair{"gj", c.gj}, {"fy", c.fy}, {"sm", c.sm}}) {
            EXPECT_EQ(r->has(key), want >= 0) << c.name << " " << key;
            if (want >= 0) {
                EXPECT_EQ(r->num(key), want) << c.name << " " << key;
            }
        }
    }
}

TEST_F(DaojvlanTest, CatalogueConsumablesHaveNumberSerialAndTwoLineDescription) {
    const Item* book = d.findWuPin("dj-lsyj-dmj");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->number, 212);
    EXPECT_EQ(book->text("daojvxvhao"), "212");
    EXPECT_EQ(book->miaoshu(), "灵兽要诀-荡魔剑\r\n灵兽可以进行领悟技能");
    // The display name is the first line of the description, cut at the line break.
    EXPECT_EQ(book->displayName(), "灵兽要诀-荡魔剑");
    EXPECT_EQ(book->icon(), "2000205");
    const Item* pill = d.findWuPin("dj-jzxd");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->number, 106);
    EXPECT_EQ(pill->icon(), "ui_icon_item_4605");
    EXPECT_EQ(d.findWuPin("dj-nothing"), nullptr);
    EXPECT_EQ(d.wupinIndex("dj-xhl"), 54);
}

TEST_F(DaojvlanTest, StartingInventoryIsTwoHundredEmptySlotsAndBarFour) {
    EXPECT_EQ(d.csdaojvlan.size(), 200u);
    for (const Slot& s : d.csdaojvlan) EXPECT_FALSE(s.has_value());
    EXPECT_EQ(d.zhuangbeilan.size(), 4u);
}

TEST_F(DaojvlanTest, AddingAConsumableGrowsItsOneSlotEvenWhenAnEarlierSlotIsFree) {
    // Slot 40 is used while slot 0 is free, so a new stack would show up in front. The three must
    // join the two already held: 2 + 3 = 5.
    d.daojvlan[40] = d.wupinCopy("dj-lszzd", 2);
    EXPECT_TRUE(d.changeCount("dj-lszzd", 3));
    EXPECT_FALSE(d.daojvlan[0].has_value());
    EXPECT_EQ(d.daojvlan[40]->count(), 5);
    EXPECT_EQ(d.countOf("dj-lszzd"), 5);
    EXPECT_TRUE(t.game->saves.savesPending());
}

TEST_F(DaojvlanTest, RemovingTakesFromTheFirstSlotAndEmptiesItWhenNotEnoughIsLeft) {
    struct Case {
        double held, change;
        double left;  // 0: slot emptied
    };
    // Taking more than is held empties the slot and still counts as done: 2 less 5 leaves no
    // record, not -3. A change of 0 also succeeds and leaves the count alone.
    const Case cases[] = {{1, -1, 0}, {4, -1, 3}, {3, -3, 0}, {3, -2, 1}, {2, -5, 0}, {2, 0, 2}};
    for (const Case& c : cases) {
        d.daojvlan[7] = d.wupinCopy("dj-bt", c.held);
        EXPECT_TRUE(d.changeCount("dj-bt", c.change));
        if (c.left == 0) {
            EXPECT_FALSE(d.daojvlan[7].has_value()) << c.held << " " << c.change;
        } else {
            ASSERT_TRUE(d.daojvlan[7].has_value());
            EXPECT_EQ(d.daojvlan[7]->count(), c.left);
        }
    }
    // The last case left two in slot 7. They have to go before the check that removing from
    // nothing returns false.
    EXPECT_TRUE(d.clearSlot(7));
    EXPECT_FALSE(d.changeCount("dj-bt", -1));  // nothing held: nothing happens
    EXPECT_EQ(d.countOf("dj-bt"), 0);
}

TEST_F(DaojvlanTest, AddingGoesToTheFirstFreeSlotAndUnknownNamesOrAFullInventoryAddNothing) {
    d.daojvlan[0] = d.wupinCopy("dj-bt");
    EXPECT_TRUE(d.changeCount("dj-xhl", 2));
    ASSERT_TRUE(d.daojvlan[1].has_value());
    EXPECT_EQ(d.daojvlan[1]->name(), "dj-xhl");
    EXPECT_EQ(d.daojvlan[1]->count(), 2);
    EXPECT_FALSE(d.changeCount("dj-unknown", 1));
    EXPECT_FALSE(d.addWuPinCopy("dj-unknown"));

    // Filled with a different item, so the stacks in slots 0 and 1 keep their counts and dj-jzxd
    // has neither a stack nor a free slot.
    for (Slot& s : d.daojvlan) {
        if (!s) s = d.wupinCopy("zb-wuqi10");
    }
    EXPECT_EQ(d.firstFreeSlot(), -1);
    EXPECT_FALSE(d.changeCount("dj-jzxd", 1));
    EXPECT_FALSE(d.addWuPinCopy("zb-toukui0"));
    EXPECT_EQ(d.placeRecord(*d.wupinCopy("zb-wuqi0")), -1);
    EXPECT_TRUE(d.changeCount("dj-xhl", 1));  // an existing stack still grows
    EXPECT_EQ(d.countOf("dj-xhl"), 3);
}

TEST_F(DaojvlanTest, CatalogueCopiesAreIndependentOfTheRowAndOfEachOther) {
    // Adding copies opens a slot each time, even for the same name, unlike changeCount, which
    // grows a stack.
    ASSERT_TRUE(d.addWuPinCopy("zb-toukui20"));
    ASSERT_TRUE(d.addWuPinCopy("zb-toukui20"));
    ASSERT_TRUE(d.daojvlan[0] && d.daojvlan[1]);
    EXPECT_FALSE(d.daojvlan[0]->has("pz"));
    EXPECT_TRUE(d.setSlotLock(0, 1));
    d.daojvlan[0]->setCount(9);
    EXPECT_EQ(d.daojvlan[0]->lock(), 1);
    // The lock reads as 0 when the key is absent. The has check below proves that locking one copy
    // wrote nothing into the other.
    EXPECT_EQ(d.daojvlan[1]->lock(), 0);
    EXPECT_FALSE(d.daojvlan[1]->has("lock"));
    const Item* row = d.findWuPin("zb-toukui20");
    EXPECT_FALSE(row->has("lock"));
    EXPECT_EQ(row->count(), 1);
    // The count is summed over all slots: 9 in the changed copy and 1 in the untouched one.
    EXPECT_EQ(d.countOf("zb-toukui20"), 10);
}

TEST_F(DaojvlanTest, EquipmentNamesGiveKindLevelBarSlotAndIcon) {
    struct Case {
        const char* name;
        EquipKind kind;
        int level;
        const char* icon;  // by the generated-equipment rule
    };
    // The icons fit 1000000 + 1000 * (level / 10 % 16 + 1) plus 1 for a helmet, 3 for a body piece
    // and 0 for a weapon. Level 155 divides to 15 and gives 1016001; level 160 wraps round to
    // 1001000, and 200 gives 20 % 16 = 4, so 1005000.
    const Case cases[] = {
        {"zb-toukui30", EquipKind::TouKui, 30, "1004001"},
        {"zb-shenti0", EquipKind::ShenTi, 0, "1001003"},
        {"zb-wuqi40", EquipKind::WuQi, 40, "1005000"},
        {"zb-wuqi160", EquipKind::WuQi, 160, "1001000"},
        {"zb-wuqi200", EquipKind::WuQi, 200, "1005000"},
        {"zb-toukui155", EquipKind::TouKui, 155, "1016001"},
        {"zb-wuqi", EquipKind::WuQi, 0, "1001000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Daojvlan::equipKind(c.name), c.kind) << c.name;
        EXPECT_EQ(Daojvlan::equipLevel(c.name), c.level) << c.name;
        EXPECT_EQ(Daojvlan::barSlotOf(c.name), static_cast<int>(c.kind)) << c.name;
        EXPECT_EQ(Daojvlan::equipIcon(c.kind, Daojvlan::equipLevel(c.name)), c.icon) << c.name;
    }
    EXPECT_EQ(Daojvlan::equipKind("dj-bt"), EquipKind::None);
    // -1 means not equipment at all, whereas an equipment name without digits at its end has level
    // 0, as zb-jiezhi does below.
    EXPECT_EQ(Daojvlan::equipLevel("chick"), -1);
    EXPECT_EQ(Daojvlan::barSlotOf("dj-xhl"), -1);
    // Every "zb-" name is equipment, a kind this build does not know too: its
    // level is the number it ends with, and it has no bar slot to wear it in.
    EXPECT_TRUE(Daojvlan::isEquipment("zb-xianglian30"));
    EXPECT_EQ(Daojvlan::equipLevel("zb-xianglian30"), 30);
    EXPECT_EQ(Daojvlan::equipLevel("zb-jiezhi"), 0);
    EXPECT_EQ(Daojvlan::barSlotOf("zb-xianglian30"), -1);
    EXPECT_FALSE(Daojvlan::isEquipment("dj-lsyj-bs"));
    // The dash belongs to the prefix, so the two letters alone do not count.
    EXPECT_FALSE(Daojvlan::isEquipment("zb"));
}

TEST_F(DaojvlanTest, RelinkRefreshesCatalogueNamesAndIconsOfGeneratedPiecesOnly) {
    // A generated level-40 weapon carries a catalogue name: it takes the row's
    // icon, description and flags; its quality and its damage stay.
    Item w40(7, Json{{"daojvname", "zb-wuqi40"},
                     {"daojvshuliang", 1},
                     {"daojvtubiao", "<Texture#123>"},
                     {"daojvmiaoshu", "old"},
                     {"gj", 190},
                     {"pz", "zi"},
                     {"ll1", 36}});
    d.relink(w40, false);
    EXPECT_EQ(w40.icon(), "1005000");
    EXPECT_EQ(w40.miaoshu(), "武器40级\r\n提供强大的攻击\r\n无级别限制");
    EXPECT_EQ(w40.text("daojvxvhao"), "7");
    EXPECT_EQ(w40.data.at("hebing"), true);
    EXPECT_EQ(w40.pz(), "zi");
    // The catalogue row has 177 here, so copying the whole row over the piece would lose its own
    // 190.
    EXPECT_EQ(w40.num("gj"), 190);
    EXPECT_EQ(w40.num("ll1"), 36);

    Item w200(7, Json{{"daojvname", "zb-wuqi200"},
                      {"daojvshuliang", 1},
                      {"daojvtubiao", "x"},
                      {"daojvmiaoshu", "武器200级"},
                      {"gj", 900},
                      {"pz", "cheng"}});
    // Level 200 lies beyond the last catalogue weapon. The icon comes from the name rule instead,
    // and the description stays as it was because there is no row to take it from.
    d.relink(w200, false);
    EXPECT_EQ(w200.icon(), "1005000");
    EXPECT_EQ(w200.pz(), "cheng");
    EXPECT_EQ(w200.miaoshu(), "武器200级");

    // A catalogue copy has no quality and reads as one without; a consumable
    // never carries one.
    Item plain = *d.wupinCopy("zb-toukui20");
    d.relink(plain, false);
    EXPECT_EQ(plain.pz(), "");
    Item pill = *d.wupinCopy("dj-lszzd");
    pill.setPz("cheng");
    d.relink(pill, false);
    EXPECT_EQ(pill.pz(), "");

    Item odd(999, Json{{"daojvname", "mystery"}, {"daojvtubiao", "keep"}, {"pz", "hong"}});
    // A name with neither a row nor the equipment prefix must come through untouched, quality
    // included, so the whole record is compared with a copy.
    const Item before = odd;
    d.relink(odd, false);
    EXPECT_EQ(odd, before);

    Item locked = *d.wupinCopy("zb-toukui10");
    locked.setLock(1);
    d.relink(locked, false);
    EXPECT_EQ(locked.lock(), 1);  // the inventory keeps the lock
    // The second argument tells relink that the record sits on the bar.
    d.relink(locked, true);
    EXPECT_EQ(locked.lock(), 0);  // the bar clears it
}

TEST_F(DaojvlanTest, RecordsRoundTripTheirPairFormWithUnknownKeysInOrder) {
    const Json j = Json::parse(
        R"([7,{"daojvname":"zb-wuqi70","daojvshuliang":1,"zz":"new key","gj":300,"pz":"lan"}])");
    auto item = Item::fromJson(j);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->toJson(), j);
    // Comparing the text as well pins the order of the keys, with the unknown zz still between the
    // known ones.
    EXPECT_EQ(item->toJson().dump(), j.dump());
    EXPECT_EQ(item->num("fy"), 0);  // a weapon has no defence: reads as no bonus
    EXPECT_EQ(item->num("sm"), 0);

    // In turn: no array, no data, a number given as text, data that is no object, no name, a name
    // that is no text, and a third element.
    const char* bad[] = {"7",
                         R"([7])",
                         R"(["7",{"daojvname":"a"}])",
                         R"([7,[1]])",
                         R"([7,{"daojvshuliang":1}])",
                         R"([7,{"daojvname":5}])",
                         R"([7,{"daojvname":"a"},3])"};
    for (const char* b : bad) EXPECT_FALSE(Item::fromJson(Json::parse(b))) << b;

    // A null is a valid empty slot. Only an outer value that is no array makes the whole list
    // fail.
    EXPECT_TRUE(slotsFromJson(Json::parse(R"([null,[1,{"daojvname":"chick"}],null])")));
    EXPECT_FALSE(slotsFromJson(Json::parse(R"({"a":1})")));
    // A slot that holds no record reads as empty; the other slots stay.
    std::vector<std::string> dropped;
    Json file =
        Json::parse(R"([5,[1,{"daojvname":"chick"}],{"daojvname":"x"},[0,{"daojvname":"y"}]])");
    // JSON text cannot express NaN, so it is put in after parsing. The last record is well formed
    // apart from its number and must be dropped for that alone.
    file[3][0] = std::nan("");
    const auto mixed = slotsFromJson(file, &dropped);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->size(), 4u);
    EXPECT_FALSE((*mixed)[0]);
    ASSERT_TRUE((*mixed)[1]);
    EXPECT_EQ((*mixed)[1]->name(), "chick");
    EXPECT_FALSE((*mixed)[2]);
    EXPECT_FALSE((*mixed)[3]);
    // Lists the positions of the dropped slots, so a caller can report what was lost.
    EXPECT_EQ(dropped, (std::vector<std::string>{"[0]", "[2]", "[3]"}));
}

TEST_F(DaojvlanTest, LoadingPadsShortListsButKeepsLongOnes) {
    d.loadDaojvlan(SlotList(150), 192);
    EXPECT_EQ(d.daojvlan.size(), 192u);
    // The second argument is a minimum, not a limit: 150 slots grow to 192, but 200 stay 200,
    // since cutting would throw items away.
    d.loadDaojvlan(SlotList(200), 192);
    EXPECT_EQ(d.daojvlan.size(), 200u);
    SlotList bar(4);
    bar[2] = d.wupinCopy("zb-wuqi0");
    d.loadZhuangbeilan(bar);
    EXPECT_EQ(d.zhuangbeilan.size(), 4u);
    EXPECT_EQ(d.zhuangbeilan[2]->name(), "zb-wuqi0");
    d.loadZhuangbeilan(SlotList(2));  // a short bar still has all four slots
    EXPECT_EQ(d.zhuangbeilan.size(), 4u);
    d.loadZhuangbeilan(SlotList(5));
    EXPECT_EQ(d.zhuangbeilan.size(), 5u);
}

}  // namespace
}  // namespace xiyou
