/*
 * Drives the companion rules against the fixture's game state: slots for pets and partners, pills
 * and dew that raise a pet's numbers, and books that lengthen its skill text. A test writes the
 * player or the inventory directly, calls a rule, then reads the result back through p or gg.
 * Where saving matters, settle() comes first, so that savesAsked() tells only of the calls after
 * it. Random outcomes are pinned by bounds, by a cap that makes them equal, or by shares over many
 * draws.
 */
#include <gtest/gtest.h>

#include "rules/CompanionRules.h"
#include "rules/GgInfo.h"
#include "rules/RulesFixture.h"
#include "scene/Types.h"

namespace xiyou {
namespace {

class CompanionRulesTest : public rulestest::RulesTest {
protected:
    CompanionRules rules{gg, game.daojvlan, game.rng, game.saves};
    // Looks the record up by name on each call. A look-up can append a record and move the list,
    // so take a new reference after other pets may have been looked up. The pointer is
    // dereferenced at once: use only names that have a record.
    PetRecord& pet(const char* name) { return *gg.GetChongWuObj(name); }
};

// ---------------------------------------------------------------- deploying pets

TEST_F(CompanionRulesTest, DeployingAPetRefusesTwiceThenReplacesWhatASlotHeld) {
    // ktcw holds the unlocked pet rows and pet1 to pet3 the row in each slot, -1 for none. Row 18
    // already stands in slot 2, so slot 3 must refuse it and stay at -1.
    p.ktcw = {17, 18, 19};
    p.pet2 = 18;
    settle();
    EXPECT_EQ(rules.deployPet(3, 18), "已上阵");
    EXPECT_EQ(p.pet2, 18);
    EXPECT_EQ(p.pet3, -1);
    EXPECT_FALSE(savesAsked());

    EXPECT_EQ(rules.deployPet(2, 19), "");  // replaces 光鸟 without a word
    EXPECT_EQ(p.pet2, 19);
    EXPECT_TRUE(savesAsked());

    settle();
    // Row 5 is not in ktcw, and -1 means that nothing was chosen. Each has its own message, and
    // neither may touch the slot or ask for a save.
    EXPECT_EQ(rules.deployPet(1, 5), "未解锁");
    EXPECT_EQ(rules.deployPet(1, -1), "请先选择灵兽！");
    EXPECT_EQ(p.pet1, -1);
    EXPECT_FALSE(savesAsked());

    rules.restPet(2);
    EXPECT_EQ(p.pet2, -1);
    EXPECT_TRUE(savesAsked());
}

TEST_F(CompanionRulesTest, APetSuppliedByDefaultCountsAsDeployed) {
    // Slot 1 shows pet row 0 when it is empty and pet 1 is unlocked.
    p.ktcw = {0, 1};
    EXPECT_EQ(rules.petInSlot(1), 0);
    // The duplicate check has to go by what slot 1 shows. Comparing with the stored pet1 alone
    // would let row 0 stand in two slots.
    EXPECT_EQ(rules.deployPet(2, 0), "已上阵");
    EXPECT_EQ(rules.deployPet(2, 1), "");
    EXPECT_EQ(p.pet2, 1);
}

// ---------------------------------------------------------------- deploying partners

TEST_F(CompanionRulesTest, TheHeroIsNeverDeployedAndTwoSlotsRefuseTheSamePartner) {
    p.ktp = {0, 4, 5};
    settle();
    // Starts as true so that the false below proves the call wrote it. Row 0 gets the same empty
    // message as a success, which leaves this flag as the only way for a caller to tell them
    // apart.
    bool deployed = true;
    EXPECT_EQ(rules.deployPartner(1, 0, &deployed), "");
    EXPECT_FALSE(deployed);
    EXPECT_EQ(p.player2, -1);
    EXPECT_FALSE(savesAsked());

    // Partner slots are numbered one below their fields: slot 1 is player2 and slot 2 is player3.
    EXPECT_EQ(rules.deployPartner(1, 4, &deployed), "");
    EXPECT_TRUE(deployed);
    EXPECT_EQ(p.player2, 4);
    EXPECT_EQ(rules.deployPartner(2, 4), "已上阵");
    EXPECT_EQ(p.player3, -1);
    EXPECT_EQ(rules.deployPartner(2, 7), "未解锁");
    EXPECT_EQ(rules.deployPartner(2, 5), "");
    EXPECT_EQ(p.player3, 5);
}

TEST_F(CompanionRulesTest, RestingADefaultPartnerLeavesTheFieldEmpty) {
    p.ktp = {2};
    EXPECT_EQ(rules.partnerInSlot(1), 2);  // player2 empty, partner 2 unlocked
    EXPECT_EQ(rules.deployPartner(2, 2), "已上阵");
    rules.restPartner(1);
    EXPECT_EQ(p.player2, -1);
    // The default shows again: the field was never set.
    EXPECT_EQ(rules.partnerInSlot(1), 2);
}

// ---------------------------------------------------------------- aptitude pills

TEST_F(CompanionRulesTest, APillTenBelowTheCapCapsItAndTheNextIsSpentForNothing) {
    PetRecord& light = pet("光鸟");
    // The smallest gain is 11, so 1990 becomes at least 2001 and is cut to 2000. Which of the
    // three is raised is random, hence three possible messages and a check on the sum: 1990 + 1990
    // + 2000 = 5980.
    light.tlzz = light.gjzz = light.fyzz = 1990;
    gg.SetDaoJu("dj-lszzd", 2);
    settle();
    const std::string first = rules.useAptitudeItem("光鸟", "dj-lszzd");
    EXPECT_TRUE(first == "体力资质达到最大！" || first == "攻击资质达到最大！" ||
                first == "防御资质达到最大！")
        << first;
    PetRecord& again = pet("光鸟");
    EXPECT_EQ(again.tlzz + again.gjzz + again.fyzz, 1990 * 2 + 2000);
    EXPECT_TRUE(savesAsked());

    // With all three at the cap the second pill is still used up: the message is empty, the count
    // drops to 0 and the sum stays 6000.
    again.tlzz = again.gjzz = again.fyzz = 2000;
    EXPECT_EQ(rules.useAptitudeItem("光鸟", "dj-lszzd"), "");
    EXPECT_EQ(gg.GetWuPinCountNum("dj-lszzd"), 0);
    EXPECT_EQ(pet("光鸟").tlzz + pet("光鸟").gjzz + pet("光鸟").fyzz, 6000);
}

TEST_F(CompanionRulesTest, PillsGainElevenToTwentyTimesTheirFactor) {
    struct Case {
        const char* item;
        double low, high;
    } cases[] = {{"dj-lszzd", 11, 20}, {"dj-lsdzzd", 22, 40}, {"dj-lsxll", 22, 40}};
    for (const Case& c : cases) {
        double seenLow = 1e9, seenHigh = 0;
        gg.SetDaoJu(c.item, 300);
        // The extremes must really turn up, not just bound the gains. If the ten steps are equally
        // likely, 300 tries miss a given one with a chance of 0.9^300, about 2 in 10^14.
        for (int i = 0; i < 300; ++i) {
            PetRecord& s = pet("雪鸟");
            // Resetting to 100 keeps every try far from the cap. One number rises per pill, so the
            // sum less 300 is that single gain.
            s.tlzz = s.gjzz = s.fyzz = 100;
            const std::string m = rules.useAptitudeItem("雪鸟", c.item);
            EXPECT_NE(m.find("资质得到灵丹效果！"), std::string::npos) << m;
            const PetRecord& after = pet("雪鸟");
            const double gain = after.tlzz + after.gjzz + after.fyzz - 300;
            seenLow = std::min(seenLow, gain);
            seenHigh = std::max(seenHigh, gain);
        }
        EXPECT_EQ(seenLow, c.low) << c.item;
        EXPECT_EQ(seenHigh, c.high) << c.item;
        EXPECT_EQ(gg.GetWuPinCountNum(c.item), 0) << c.item;
    }
}

TEST_F(CompanionRulesTest, AnAptitudeItemNeedsAPetAnItemAndOneHeld) {
    settle();
    // No pill is held here either, so this message also shows that the choice of pet is checked
    // before the stock.
    EXPECT_EQ(rules.useAptitudeItem("", "dj-lszzd"), "请先选择灵兽！");
    EXPECT_EQ(rules.useAptitudeItem("光鸟", ""), "请先选择道具！");
    settle();
    EXPECT_EQ(rules.useAptitudeItem("光鸟", "dj-lszzd"), "道具数量不足！");
    EXPECT_FALSE(savesAsked());
}

// ---------------------------------------------------------------- re-roll

TEST_F(CompanionRulesTest, GrowthRisesByTenthsToExactlyThree) {
    // These compare doubles exactly, so the sum has to be rounded to tenths: plain 1.1 + 0.2 gives
    // 1.3000000000000003, not 1.3. Sums above 3 are cut, as 2.9 + 0.3 is.
    EXPECT_EQ(CompanionRules::grownBy(2.9, 0.3), 3.0);
    EXPECT_EQ(CompanionRules::grownBy(2.9, 0.1), 3.0);
    EXPECT_EQ(CompanionRules::grownBy(1.1, 0.2), 1.3);
    EXPECT_EQ(CompanionRules::grownBy(3.0, 0.3), 3.0);
    EXPECT_EQ(CompanionRules::grownBy(1.4, 0.1), 1.5);
}

TEST_F(CompanionRulesTest, AReRollSpendsOneDewStoresTheColourAlphaFirstAndCapsGrowth) {
    // From 2.9 even the smallest rise of 0.1 reaches the cap, so the growth checked below is 3.0
    // whichever rise is drawn.
    pet("光鸟").cz = 2.9;
    gg.SetDaoJu("dj-lsxll", 1);
    const auto r = rules.reRoll("光鸟", 0xff, 0x3a, 0x7b, 0xd5);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.message, "洗练成功！");
    EXPECT_TRUE(r.rise == 0.1 || r.rise == 0.2 || r.rise == 0.3) << r.rise;
    EXPECT_EQ(pet("光鸟").c, "ff3a7bd5");
    EXPECT_EQ(pet("光鸟").cz, 3.0);
    EXPECT_EQ(gg.GetWuPinCountNum("dj-lsxll"), 0);

    settle();
    const auto none = rules.reRoll("光鸟", 0xff, 1, 2, 3);
    EXPECT_FALSE(none.done);
    EXPECT_EQ(none.message, "仙柳露数量不足！");
    EXPECT_EQ(pet("光鸟").c, "ff3a7bd5");
    EXPECT_FALSE(savesAsked());
}

TEST_F(CompanionRulesTest, EachRiseComesUpAboutAThirdOfTheTime) {
    int seen[4] = {};
    gg.SetDaoJu("dj-lsxll", 900);
    for (int i = 0; i < 900; ++i) {
        pet("雪鸟").cz = 1;
        const auto r = rules.reRoll("雪鸟", 255, 0, 0, 0);
        ASSERT_TRUE(r.done);
        // The rise times ten is the index, 1 to 3, and seen[0] stays unused. Rounding avoids a
        // wrong index should the product fall just under a whole number.
        ++seen[static_cast<int>(std::lround(r.rise * 10))];
    }
    // With equal odds the standard deviation is about 14, so a margin of 60 is more than four of
    // them and chance failures are rare.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(seen[k], 300, 60) << k;
}

TEST(PetColourTest, EightDigitsAreReadAlphaFirst) {
    struct Case {
        const char* text;
        bool ok;
        Color c;
    } cases[] = {
        {"ff3a7bd5", true, {0x3a, 0x7b, 0xd5, 0xff}},
        {"#803a7bd5", true, {0x3a, 0x7b, 0xd5, 0x80}},
        {"3a7bd5", true, {0x3a, 0x7b, 0xd5, 0xff}},
        {"#3A7BD5", true, {0x3a, 0x7b, 0xd5, 0xff}},
        {"ff3a7bd", false, {}},
        {"zz3a7bd5", false, {}},
        {"", false, {}},
    };
    // A leading # is optional, and six digits mean full alpha. The output is compared only on
    // success, so its content after a refusal is left open.
    for (const Case& c : cases) {
        Color out;
        EXPECT_EQ(Color::fromHtml(c.text, out), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(out, c.c) << c.text;
    }
    EXPECT_EQ(CompanionRules::argbHex(0xff, 0x3a, 0x7b, 0xd5), "ff3a7bd5");
}

// ---------------------------------------------------------------- skill books

TEST_F(CompanionRulesTest, TheChanceFallsTenPerSkillDownToTwenty) {
    // The chance is 100 less 10 for each part between the full-width commas, and at least 20. Four
    // parts give 60; ten would give 0 and are held at 20. Empty text counts as one part, hence 90.
    const struct {
        const char* jn;
        int chance;
    } cases[] = {
        {"", 90},
        {"高级连击", 90},
        {"高级连击，高级必杀", 80},
        {"高级连击，高级必杀，高级再生，高级幸运", 60},
        {"a，b，c，d，e，f，g，h", 20},
        {"a，b，c，d，e，f，g，h，i，j", 20},
    };
    for (const auto& c : cases) EXPECT_EQ(CompanionRules::learnChance(c.jn), c.chance) << c.jn;
}

TEST_F(CompanionRulesTest, ManyDrawsLearnAtTheStatedOdds) {
    const struct {
        const char* jn;
        double share;
    } cases[] = {{"高级连击，高级必杀，高级再生，高级幸运", 0.6},
                 {"a，b，c，d，e，f，g，h", 0.2},
                 {"a，b，c，d，e，f，g，h，i，j，k", 0.2}};
    constexpr int kDraws = 2000;
    for (const auto& c : cases) {
        gg.SetDaoJu("dj-lsyj-xx", kDraws);
        int learned = 0;
        for (int i = 0; i < kDraws; ++i) {
            // Reset before each draw, since a learned skill would be appended, lowering the chance
            // and making the next book a known one.
            pet("雪狮战士").jn = c.jn;
            if (rules.useSkillBook("雪狮战士", "dj-lsyj-xx").learned) ++learned;
        }
        // The standard deviation of the share is about 0.011 at 0.6 and 0.009 at 0.2, so 0.04
        // leaves room for more than three of them.
        EXPECT_NEAR(learned / static_cast<double>(kDraws), c.share, 0.04) << c.jn;
        EXPECT_EQ(gg.GetWuPinCountNum("dj-lsyj-xx"), 0);
    }
}

TEST_F(CompanionRulesTest, ABookForAKnownSkillIsKeptAndALearnedOneIsAppended) {
    gg.SetDaoJu("dj-lsyj-bs", 1);
    pet("光鸟").jn = "荡魔剑，高级必杀";
    settle();
    const auto known = rules.useSkillBook("光鸟", "dj-lsyj-bs");
    ASSERT_EQ(known.messages.size(), 1u);
    EXPECT_EQ(known.messages[0], "选中宠物已拥有该技能！");
    EXPECT_EQ(gg.GetWuPinCountNum("dj-lsyj-bs"), 1);
    EXPECT_FALSE(savesAsked());

    EXPECT_EQ(rules.bookSkill("dj-lsyj-bs"), "高级必杀");
    EXPECT_EQ(rules.bookSkill("dj-lsyj-dmj"), "荡魔剑");
    EXPECT_EQ(rules.useSkillBook("光鸟", "").messages[0], "请先选择道具！");
    EXPECT_EQ(rules.useSkillBook("", "dj-lsyj-bs").messages[0], "请先选择灵兽！");
    EXPECT_EQ(rules.useSkillBook("光鸟", "dj-lsyj-xx").messages[0], "道具数量不足！");

    // A pet with no skill learns at 90 %, after a comma: try until one lands.
    gg.SetDaoJu("dj-lsyj-xx", 50);
    CompanionRules::Learn got;
    for (int i = 0; i < 50 && !got.learned; ++i) {
        pet("草精灵").jn = "";
        got = rules.useSkillBook("草精灵", "dj-lsyj-xx");
        if (!got.learned) EXPECT_EQ(got.messages[0], "草精灵精疲力尽未能领悟要义！");
    }
    ASSERT_TRUE(got.learned);
    ASSERT_EQ(got.messages.size(), 2u);
    EXPECT_EQ(got.messages[0], "幸运爆棚！");
    EXPECT_EQ(got.messages[1], "草精灵灵机一现，领悟了[高级吸血]！");
    // The comma is added even to empty text, so the result starts with one. That leading comma
    // makes two parts, which is why the next chance is 80 and not 90.
    EXPECT_EQ(pet("草精灵").jn, "，高级吸血");
    EXPECT_EQ(CompanionRules::learnChance(pet("草精灵").jn), 80);
    pet("草精灵").jn = "高级连击";
    for (int i = 0; i < 40 && pet("草精灵").jn == "高级连击"; ++i)
        rules.useSkillBook("草精灵", "dj-lsyj-xx");
    EXPECT_EQ(pet("草精灵").jn, "高级连击，高级吸血");
}

TEST_F(CompanionRulesTest, TrainingFindsItsPetAfterTheListGrew) {
    gg.SetDaoJu("dj-lsxll", 1);
    pet("光鸟").cz = 1;
    // Every other catalogue pet gets its record appended: the list reallocates.
    for (const CompanionRow& row : cwdata) gg.GetChongWuObj(row.name);
    // The re-roll must look the pet up anew, because a pointer from before the loop would dangle.
    // The colour below also shows that a single digit is padded: 9 is written as 09.
    ASSERT_TRUE(rules.reRoll("光鸟", 255, 9, 9, 9).done);
    EXPECT_EQ(pet("光鸟").c, "ff090909");
    EXPECT_GT(pet("光鸟").cz, 1);
}

}  // namespace
}  // namespace xiyou
