// The record's accessors of GgInfo.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/GgInfo.h"

namespace xiyou::rulestest {
namespace {

using GgInfoTest = RulesTest;

TEST_F(GgInfoTest, FreshGameHoldsTheDefaultRecordAndSetting) {
    EXPECT_EQ(gg.GetPlayerDJ(), 0);
    EXPECT_EQ(p.jy, 1000);
    EXPECT_EQ(p.sysxd, 5);
    EXPECT_EQ(gg.PlayerGetXianYu(), 0);
    // Stage 1 comes from gq1 = 1 and gq2 = 1: (1 - 1) * 10 + 1.
    EXPECT_EQ(gg.stageNumber(), 1);
    EXPECT_EQ(gg.gsUrl, game.settings.serverUrl);
    EXPECT_EQ(gg.rwUserData.entries().size(), 46u);
}

// Both calls pass a change, so 0 + 30 - 5 leaves 25.
TEST_F(GgInfoTest, JadeAddsAndSaves) {
    settle();
    gg.PlayerSetXianYu(30);
    gg.PlayerSetXianYu(-5);
    EXPECT_EQ(gg.PlayerGetXianYu(), 25);
    EXPECT_TRUE(savesAsked());
}

TEST_F(GgInfoTest, UnlockListsAnswerOneOrZeroAndSaveOnlyWhenAdded) {
    EXPECT_EQ(gg.GetPlayerKaiTongChongWu(3), 0);
    settle();
    EXPECT_EQ(gg.SetPlayerKaiTongChongWu(3), 1);
    EXPECT_TRUE(savesAsked());
    // The setter answers 1 whether it added the number or found it present, so the answer cannot
    // tell the two apart. Clearing the save request first shows that the repeat neither saves nor
    // adds a second entry.
    settle();
    EXPECT_EQ(gg.SetPlayerKaiTongChongWu(3), 1);
    EXPECT_FALSE(savesAsked());
    EXPECT_EQ(p.ktcw, std::vector<double>{3});
    EXPECT_EQ(gg.GetPlayerKaiTongChongWu(3), 1);

    EXPECT_EQ(gg.GetPlayerKaiTongPlayer(2), 0);
    gg.SetPlayerKaiTongPlayer(2);
    EXPECT_EQ(gg.GetPlayerKaiTongPlayer(2), 1);
    EXPECT_EQ(gg.GetPlayerWuShenTan(4), 0);
    gg.SetPlayerWuShenTan(4);
    gg.SetPlayerWuShenTan(4);
    EXPECT_EQ(gg.GetPlayerWuShenTan(4), 1);
    EXPECT_EQ(p.wst.size(), 1u);
}

// Absence is -1 here, not 0 as in the unlock lists, so a caller that tests for plain truth would
// take a missing code as present.
TEST_F(GgInfoTest, GiftCodesAndLoginDaysAnswerMinusOneWhenAbsent) {
    EXPECT_EQ(gg.GetPlayerLiPinMa("vip888"), -1);
    gg.SetPlayerLiPinMa("vip888");
    gg.SetPlayerLiPinMa("vip888");
    EXPECT_EQ(p.lpm, std::vector<std::string>{"vip888"});
    EXPECT_EQ(gg.GetPlayerLiPinMa("vip888"), 1);

    EXPECT_EQ(gg.GetPlayerDengLuTianShu("20240305"), -1);
    gg.SetPlayerDengLuTianShu(gg.GetTime());
    EXPECT_EQ(gg.GetPlayerDengLuTianShu("20240305"), 1);
}

TEST_F(GgInfoTest, SkillsAndTreasuresByNumber) {
    // Without a second argument the skill rises by 1; the next call adds 4, making 5.
    gg.SetPlayerJN(2);
    gg.SetPlayerJN(2, 4);
    EXPECT_EQ(gg.GetPlayerJN(2), 5);
    EXPECT_EQ(p.jn2, 5);
    gg.SetPlayerJN(6);  // no such skill: nothing
    EXPECT_EQ(gg.GetPlayerJN(6), 0);

    // Reading cuts 4.7 to 4, but raising works on the stored real, so 5.7 is kept and the fraction
    // is not lost.
    p.fb3 = 4.7;  // a real read back from a file
    EXPECT_EQ(gg.GetFaBaoDengJi(3), 4);
    settle();
    gg.SetFaBaoDengJi(3);
    EXPECT_TRUE(savesAsked());
    EXPECT_DOUBLE_EQ(p.fb3, 5.7);
    EXPECT_EQ(gg.GetFaBaoDengJi(0), 0);
}

// The stored total keeps its fraction while the answer is cut, 10.5 to 10, and the 999 passed to
// the getter has no effect. No save is asked for, so a caller that needs the fragments on disk has
// to ask itself.
TEST_F(GgInfoTest, FragmentsAddWithoutSavingAndAnswerWholeTotals) {
    settle();
    EXPECT_EQ(gg.SetFaBaoSuiPian(10.5), 10);
    EXPECT_EQ(gg.GetFaBaoSuiPian(999), 10);
    EXPECT_EQ(gg.SetZhuangBeiSuiPian(3), 3);
    EXPECT_EQ(gg.GetZhuangBeiSuiPian(), 3);
    EXPECT_FALSE(savesAsked());
}

TEST_F(GgInfoTest, StageAdvancesNineStepsAChapter) {
    struct Case {
        double gq1, gq2, nextGq1, nextGq2;
    };
    // The ninth step rolls into the next chapter. Because stage numbers count ten per chapter,
    // going from 1-9 to 2-1 moves from stage 9 to 11.
    const Case cases[] = {{1, 1, 1, 2}, {1, 8, 1, 9}, {1, 9, 2, 1}, {3, 9, 4, 1}};
    for (const Case& c : cases) {
        p.gq1 = c.gq1;
        p.gq2 = c.gq2;
        gg.SetGuanQiaShouLingAdd();
        EXPECT_EQ(p.gq1, c.nextGq1) << c.gq1 << "-" << c.gq2;
        EXPECT_EQ(p.gq2, c.nextGq2) << c.gq1 << "-" << c.gq2;
    }
    p.gq1 = 2;
    p.gq2 = 5;
    EXPECT_EQ(gg.stageNumber(), 15);
}

TEST_F(GgInfoTest, PetRecordIsMadeOnceFromTheCatalogue) {
    PetRecord* a = gg.GetChongWuObj("光鸟");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "光鸟");
    EXPECT_EQ(a->sname, "");
    EXPECT_EQ(a->tlzz, 1680);  // red
    EXPECT_EQ(a->gjzz, 1460);
    EXPECT_EQ(a->fyzz, 1260);
    EXPECT_EQ(a->cz, 1.6);
    EXPECT_EQ(a->dh, 100);
    EXPECT_EQ(a->jn, "荡魔剑，高级必杀，高级再生，高级幸运");
    // A changed value marks the record: if the second call built it anew from the catalogue, dh
    // would be 100 again.
    a->dh = 250;
    PetRecord* b = gg.GetChongWuObj("光鸟");
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->dh, 250);
    EXPECT_EQ(p.pets.size(), 1u);

    // A name without a catalogue row must not leave an empty record behind in the saved pets.
    EXPECT_EQ(gg.GetChongWuObj("没有这只"), nullptr);
    EXPECT_EQ(p.pets.size(), 1u);

    const PetRecord* white = gg.GetChongWuObj("草精灵");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->tlzz, 1600);
    EXPECT_EQ(white->cz, 1);
}

// Saved data can hold two records of one name, and the later one wins.
TEST_F(GgInfoTest, ThePetRecordFoundIsTheLastOfItsName) {
    PetRecord older;
    older.name = "雪鸟";
    older.dh = 1;
    PetRecord newer = older;
    newer.dh = 2;
    p.pets = {older, newer};
    EXPECT_EQ(gg.GetChongWuObj("雪鸟")->dh, 2);
}

TEST_F(GgInfoTest, DeployedPetsAndTheirFallback) {
    EXPECT_EQ(gg.GetWarPetIndex(1), -1);
    // The fallback depends on what is unlocked: with {0} slot 1 stays empty, with {1} it gives row
    // 0. Slot 2 has no fallback, and an index that was set takes precedence.
    p.ktcw = {0};
    EXPECT_EQ(gg.GetWarPetIndex(1), -1);
    p.ktcw = {1};
    EXPECT_EQ(gg.GetWarPetIndex(1), 0);  // slot 1 falls back to row 0
    EXPECT_EQ(gg.GetWarPetIndex(2), -1);
    gg.SetWarPet(2, 7);
    EXPECT_EQ(p.pet2, 7);
    EXPECT_EQ(gg.GetWarPetIndex(2), 7);
    gg.SetWarPet(1, 5);
    EXPECT_EQ(gg.GetWarPetIndex(1), 5);
    gg.SetWarPet(6, 5);  // no such slot: nothing
    EXPECT_EQ(gg.GetWarPetIndex(6), -1);
    p.pet3 = 99;  // no catalogue row: an empty slot
    EXPECT_EQ(gg.GetWarPetIndex(3), -1);
}

// Partners mirror the pets, but here the fallback belongs to slot 2 and answers 2 once ktp holds
// 2. Any negative index, such as -3, reads as the plain -1 of an empty slot.
TEST_F(GgInfoTest, DeployedPartnersAndTheirFallback) {
    EXPECT_EQ(gg.GetWarPlayerIndex(2), -1);
    p.ktp = {2};
    EXPECT_EQ(gg.GetWarPlayerIndex(2), 2);
    EXPECT_EQ(gg.GetWarPlayerIndex(3), -1);
    gg.SetWarPlayer(3, 9);
    EXPECT_EQ(gg.GetWarPlayerIndex(3), 9);
    gg.SetWarPlayer(3, -1);
    EXPECT_EQ(gg.GetWarPlayerIndex(3), -1);
    gg.SetWarPlayer(8, 4);  // no such slot
    EXPECT_EQ(gg.GetWarPlayerIndex(8), -1);
    p.player4 = -3;
    EXPECT_EQ(gg.GetWarPlayerIndex(4), -1);
}

TEST_F(GgInfoTest, RecordAndTasksComeBackFromTheSaveFiles) {
    p.uname = "悟空";
    p.dj = 12;
    p.ktcw = {1};
    p.jscw = {"凡仙"};
    gg.GetChongWuObj("光鸟")->dh = 300;
    // A key the pet record does not know must survive the file too, since the records are compared
    // whole below.
    gg.GetChongWuObj("光鸟")->extra["later"] = 1;
    gg.PlayerSetXianYu(5);
    gg.SetRenWuAdd("杀敌数", 7);
    ASSERT_TRUE(game.saves.flushSaves());

    // A second game on the same clock and options starts from defaults, so whatever matches must
    // have come from the files. The shared clock keeps the day the same, without which the daily
    // progress of 7 would start at 0.
    Game again(clock, options());
    again.saves.duqvshujv_all();
    EXPECT_EQ(again.ggInfo.playerData, p);
    EXPECT_EQ(again.ggInfo.GetRenWu("杀敌数"), 7);
    EXPECT_EQ(again.ggInfo.GetRenWuYaoQiu("杀敌数"), 30);
}

}  // namespace
}  // namespace xiyou::rulestest
