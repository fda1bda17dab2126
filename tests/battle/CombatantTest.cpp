// The combatant: set-up by side, taking hits, strikes, skills and magic.
#include <cmath>
#include <set>

#include "battle/BattleFixture.h"
#include "battle/CombatantTemplate.h"
#include "battle/MagicEffect.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Magic.h"

namespace xiyou::testing {
namespace {

// Both rows are indexes into cwdata, the numbering that GetPetConst takes.
constexpr int kGrassRow = 2;       // 草精灵: no skills, no magic
constexpr int kLightBirdRow = 18;  // 光鸟: 荡魔剑 (3 targets, cast from home)

// Tests here place fighters on host() by hand and drive them one at a time. dummy() gives an
// opponent whose losses can be worked out beforehand, and act() carries a single fighter through
// one whole action.
class CombatantTest : public BattleTest {
protected:
    // A monster on the stand-in field with plain values and no skills.
    Combatant& dummy(Vec2 at, std::int64_t health = 100000, std::int64_t defence = 0) {
        // Placing works out the fighter's values from its side and level, so the plain values must
        // be written afterwards. Set before place(), they would be replaced.
        Combatant& c = host().place(factory.GetPetConst(kGrassRow), 1, at);
        c.cwjnStr.clear();
        c.maxHealthNum = health;
        c.setHealthNum(static_cast<double>(health));
        c.fangYuNum = defence;
        return c;
    }
    // Runs one action of `c` to its end.
    bool act(Combatant& c) {
        // The flag is still up from the previous action, or from the start. Left up, it would make
        // runUntil return before the new action had begun.
        c.AttakEnd = false;
        c.canAttak = true;
        c.startAttak = true;
        // The result is false when the action doesn't end within the limit, which is why callers
        // wrap act() in ASSERT_TRUE.
        return runUntil([&] { return c.AttakEnd; }, 30);
    }
};

TEST_F(CombatantTest, EveryCatalogueRowHasItsOwnFigure) {
    // One template per hero, partner 2..10 and pet 1..28, each looking different.
    std::set<std::string_view> arts;
    for (const auto& t : allTemplates()) {
        // insert() reports false in .second for a duplicate, so two templates sharing a figure
        // fail here and the message names it.
        EXPECT_TRUE(arts.insert(t.art).second) << t.art;
        EXPECT_GT(t.attack, 0);
        EXPECT_GT(t.hurt, 0);
        EXPECT_GT(t.death, 0);
    }
    // 1 hero, 9 partners (2 to 10) and 28 pets make 38.
    EXPECT_EQ(arts.size(), 38u);
    // These are owned strings, not views, because each companion is destroyed at the end of its
    // pass through the loop and its sprite's art goes with it.
    std::set<std::string> companionArts;
    for (int i = 0; i < static_cast<int>(cwdata.size()); ++i) {
        auto c = factory.GetPetConst(i);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->catalogueName(), cwdata[static_cast<std::size_t>(i)].name);
        EXPECT_EQ(c->sprite->art, petTemplateOfRow(i)->art);
        EXPECT_TRUE(companionArts.insert(c->sprite->art).second) << c->sprite->art;
        EXPECT_TRUE(c->sprite->animations.count("攻击"));
        EXPECT_TRUE(c->sprite->animations.at("站立").loop);
    }
    // 三翼 and Vi1号 share a template in the catalogue, yet each has its figure.
    EXPECT_EQ(factory.GetPetConst(25)->sprite->art, "pet-vi1");
    // Index 0 is the hero and 1 to 9 are the partners, so 10 is the first index past the end. Pets
    // run from 0 to 27. An index outside its range yields a null pointer, not a default figure.
    EXPECT_EQ(factory.GetHuoBanConst(0)->sprite->art, heroTemplate().art);
    EXPECT_EQ(factory.GetHuoBanConst(6)->sprite->art, "hb-xiaohongmao");
    EXPECT_FALSE(factory.GetPetConst(28));
    EXPECT_FALSE(factory.GetHuoBanConst(10));
    EXPECT_FALSE(factory.GetPetConst(-1));
}

TEST_F(CombatantTest, PlayerSideStartsFromTheHerosValues) {
    heroStats(900, 120, 40);
    Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
    EXPECT_EQ(hero.maxHealthNum, 900);
    EXPECT_EQ(hero.healthNum(), 900);
    EXPECT_EQ(hero.attakNum, 120);
    EXPECT_EQ(hero.fangYuNum, 40);
    EXPECT_EQ(hero.startPosition, (Vec2{180, 530}));
    EXPECT_TRUE(hero.cwjnStr.empty());
    EXPECT_DOUBLE_EQ(hero.healthBar->value, 100);
    EXPECT_DOUBLE_EQ(hero.sprite->speedScale, 2);
    // A pet starts from the same values, scaled by its record's aptitudes.
    Combatant& pet = host().place(factory.GetPetConst(0), 0, {180, 432});
    const PetRecord* rec = game.ggInfo.GetChongWuObj("灵兽泡泡");
    // The record is dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(rec);
    EXPECT_EQ(pet.cwjnStr, rec->jn);
    // The factor is the aptitude / 2000 * 1.5, and the product is cut to a whole number. With an
    // aptitude of 2000 the factor is 1.5, so the hero's 120 attack becomes 180 for the pet.
    EXPECT_EQ(pet.attakNum, static_cast<std::int64_t>(120 * (rec->gjzz / 2000 * 1.5)));
    EXPECT_EQ(pet.maxHealthNum, static_cast<std::int64_t>(900 * (rec->tlzz / 2000 * 1.5)));
}

// The values are random, so 200 monsters are made and only the limits are checked, not exact
// numbers.
TEST_F(CombatantTest, LevelOneMonsterRollsStayInTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        auto made = factory.GetHuoBanConst(1);  // a partner figure: no pet record
        made->dj = 0;                           // taken as 1
        Combatant& m = host().place(std::move(made), 1, {72, 108});
        EXPECT_EQ(m.dj, 1);
        EXPECT_GE(m.tz, 12);
        EXPECT_LE(m.tz, 15);
        EXPECT_GE(m.ll, 12);
        // The two rolls share one allowance: the higher tz came out, the less room is left for ll.
        // With tz 12, ll may reach 16; with tz 15 it stops at 13.
        EXPECT_LE(m.ll, 12 + 16 - m.tz);
        EXPECT_EQ(m.nl, 11);
        // queueFree() only asks for removal and applyDeferred() carries it out. Doing both in each
        // pass keeps 200 figures from piling up on the field.
        m.queueFree();
        game.tree.applyDeferred();
    }
}

// Halving needs both conditions, a hero below level 100 and no ascension. The three calls take the
// last level that is halved (99), the first that isn't (100), and a level 5 hero whose single
// ascension is enough to lift it.
TEST_F(CombatantTest, MonstersAreHalvedForAYoungHeroWhoNeverAscended) {
    GgInfo& gi = game.ggInfo;
    auto stats = [&](double heroLevel, double ascensions) {
        gi.playerData.dj = heroLevel;
        gi.playerData.fs = ascensions;
        auto made = factory.GetHuoBanConst(2);
        // The level must be set before placing, because placing computes the values from it.
        made->dj = 40;
        Combatant& m = host().place(std::move(made), 1, {72, 108});
        const auto full = [](double v) { return static_cast<std::int64_t>(v); };
        // The full values are computed from the tz, ll and nl this very monster rolled, so the
        // comparison holds whatever the random draws were.
        struct Got {
            std::int64_t hp, atk, def, fullHp, fullAtk, fullDef;
        } g{m.maxHealthNum,
            m.attakNum,
            m.fangYuNum,
            full(gi.GetYeGuaiSMZ(40, m.tz)),
            full(gi.GetYeGuaiSHZ(40, m.ll)),
            full(gi.GetYeGuaiFYZ(40, m.nl))};
        EXPECT_EQ(m.healthNum(), static_cast<double>(m.maxHealthNum));
        return g;
    };
    const auto young = stats(99, 0);
    // Integer division drops the odd half, so a full value of 101 is expected as 50.
    EXPECT_EQ(young.hp, young.fullHp / 2);
    EXPECT_EQ(young.atk, young.fullAtk / 2);
    EXPECT_EQ(young.def, young.fullDef / 2);
    const auto grown = stats(100, 0);
    EXPECT_EQ(grown.hp, grown.fullHp);
    const auto ascended = stats(5, 1);
    EXPECT_EQ(ascended.atk, ascended.fullAtk);
}

// The loss is value minus defence, but no less than a tenth of the value. 100 on 95 would leave 5,
// so the floor of 10 applies; 100 on 30 leaves 70. The tenth is cut to a whole number, so 9 on 50
// costs nothing at all.
TEST_F(CombatantTest, AHitDoesAtLeastATenthOfItsValue) {
    struct Case {
        std::int64_t value, defence, loss;
    };
    for (const Case& k : {Case{100, 95, 10}, Case{100, 30, 70}, Case{57, 0, 57}, Case{9, 50, 0},
                          Case{1000, 2000, 100}}) {
        Combatant& m = dummy({72, 108}, 10000, k.defence);
        m.heartFun(k.value);
        EXPECT_EQ(m.healthNum(), 10000 - k.loss) << k.value << " on " << k.defence;
        // A loss of nothing is logged as "0", since to_string of an integer zero has no minus
        // sign.
        EXPECT_EQ(m.floatLog().back(), std::to_string(-k.loss));
        m.queueFree();
        game.tree.applyDeferred();
    }
}

TEST_F(CombatantTest, AHitRecoilsAndFloatsItsNumber) {
    Combatant& m = dummy({72, 108});
    m.heartFun(57);
    EXPECT_EQ(m.sprite->animation(), "受伤");
    const auto copies = [&] {
        int n = 0;
        // A text that has been freed may still be among the children, so it is left out of the
        // count.
        for (auto& ch : m.children()) n += ch->name == "LabelCopy" && !ch->freed();
        return n;
    };
    EXPECT_EQ(copies(), 1);
    // The steps add up from the moment of the hit: at 0.15 the figure is about 10 above its place
    // at 108, at 0.35 it is back exactly, and at 0.65 the text is gone and the standing animation
    // runs again.
    step(0.15);
    EXPECT_NEAR(m.position.y, 98, 0.5);  // the monster side recoils upwards
    step(0.2);
    EXPECT_NEAR(m.position.y, 108, 1e-9);
    step(0.3);
    EXPECT_EQ(copies(), 0);  // the floating text is gone after half a second
    EXPECT_EQ(m.sprite->animation(), "站立");
}

TEST_F(CombatantTest, HeadlessAHitIsLoggedButFloatsNoText) {
    Combatant& m = dummy({72, 108});
    ASSERT_NE(m.tree(), nullptr);
    // Switching decorations off must drop only what is there to be looked at. The log and the hurt
    // animation have to stay.
    m.tree()->decorations = false;
    m.heartFun(57);
    int copies = 0;
    // Freed copies are counted here too, because no text should have been made in the first place.
    for (auto& ch : m.children()) copies += ch->name == "LabelCopy";
    EXPECT_EQ(copies, 0);
    ASSERT_FALSE(m.floatLog().empty());
    EXPECT_EQ(m.floatLog().back(), "-57");
    EXPECT_EQ(m.sprite->animation(), "受伤");  // the fight itself goes on as drawn
}

TEST_F(CombatantTest, ALethalHitKillsAndTheDeadStayOnTheField) {
    Combatant& m = dummy({72, 108}, 50);
    m.heartFun(80);
    EXPECT_TRUE(m.isOutScene);
    // Death also ends the fighter's action. Anyone waiting on AttakEnd, as act() does, would
    // otherwise wait for a fighter that can't move any more.
    EXPECT_TRUE(m.AttakEnd);
    EXPECT_EQ(m.sprite->animation(), "死亡");
    // The wait is long enough for the animation to finish. A hurt figure goes back to standing by
    // then, but a dead one must keep its last pose.
    step(2);
    EXPECT_EQ(m.sprite->animation(), "死亡");
    EXPECT_FALSE(m.freed());
    EXPECT_DOUBLE_EQ(m.healthBar->value, 0);
}

// Three figures take the same hit of 80: one given a name through SetName, one without, and one
// with 500 health that survives. The last shows that the parts are hidden by death and not by the
// end of just any animation.
TEST_F(CombatantTest, TheFallenLoseTheirNameAndBarOnceTheyHaveFallen) {
    Combatant& named = dummy({72, 108}, 50);
    named.SetName("关卡首领");
    Combatant& plain = dummy({180, 108}, 50);
    Combatant& hurt = dummy({288, 108}, 500);
    named.heartFun(80);
    plain.heartFun(80);
    hurt.heartFun(80);
    auto partsShown = [](const Combatant& c) {
        // The name may be on either of two labels, so one visible label is enough here. Once the
        // figure has fallen, both must be hidden.
        return (c.lblName->visible || c.lblNameShow->visible) && c.healthBar->visible;
    };
    // While they fall, what they were is still in sight.
    step(0.05);
    for (Combatant* c : {&named, &plain, &hurt}) EXPECT_TRUE(partsShown(*c)) << c->catalogueName();
    step(3);
    for (Combatant* c : {&named, &plain}) {
        EXPECT_EQ(c->sprite->animation(), "死亡");
        EXPECT_TRUE(c->sprite->visible) << "the body stays on the field";
        EXPECT_FALSE(c->lblName->visible || c->lblNameShow->visible) << c->catalogueName();
        EXPECT_FALSE(c->healthBar->visible) << c->catalogueName();
    }
    // The survivor's hurt animation ended too; it keeps its name and bar.
    EXPECT_EQ(hurt.sprite->animation(), "站立");
    EXPECT_TRUE(hurt.lblName->visible);
    EXPECT_TRUE(hurt.healthBar->visible);
}

TEST_F(CombatantTest, TheHeroRevivesOnlyWhenTheTreasureRollSucceeds) {
    heroStats(1000, 10, 0);
    game.ggInfo.playerData.fb3 = 0;  // chance value 0: only a draw of 0 succeeds
    Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
    hero.heartFun(5000);
    EXPECT_TRUE(hero.isOutScene);
    EXPECT_TRUE(host().treasures.empty());

    game.ggInfo.playerData.fb3 = 5000;  // far above any draw: always revives
    // The first hero is out of the fight, so the second half needs a fresh one.
    Combatant& again = host().place(factory.GetHuoBanConst(0), 0, {72, 530});
    again.heartFun(5000);
    again.heartFun(5000);  // no limit per battle
    EXPECT_FALSE(again.isOutScene);
    // Each revival sets health to 1000 / 5 = 200. The second hit of 5000 is lethal again, so the
    // same value returns and treasure 3 is shown twice.
    EXPECT_EQ(again.healthNum(), 200);  // a fifth of the maximum
    // The text carries the full value of the hit, not the health that was left to lose.
    EXPECT_EQ(again.floatLog().back(), "复活-5000");
    EXPECT_EQ(host().treasures, (std::vector<int>{3, 3}));
}

TEST_F(CombatantTest, DodgeTextsStackInOneHit) {
    heroStats(100000, 10, 0);
    game.ggInfo.playerData.fb2 = 5000;  // the hero always dodges
    Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
    // This skill brings a dodge of its own, rolled separately from the treasure's. When both
    // succeed, their words are joined ahead of the single 0.
    hero.cwjnStr = "高级幸运";
    bool stacked = false;
    // The skill's roll is random, so the hero is hit until both words appear together, at most 200
    // times. Every hit on the way must still be a dodge, which the untouched health confirms at
    // the end.
    for (int i = 0; i < 200 && !stacked; ++i) {
        hero.heartFun(500);
        stacked = hero.floatLog().back() == "闪避幸运0";
        const std::string& t = hero.floatLog().back();
        EXPECT_TRUE(t == "闪避0" || t == "闪避幸运0") << t;
    }
    EXPECT_TRUE(stacked);
    EXPECT_EQ(hero.healthNum(), 100000);
}

TEST_F(CombatantTest, TheHerosDamageReductionShowsItsTreasure) {
    heroStats(100000, 10, 0);
    game.ggInfo.playerData.fb4 = 10;  // 570 / 10000
    Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
    hero.heartFun(1000);
    // The reduction takes 1000 * 0.057 = 57 off the hit, so 943 is lost and 99057 remains.
    EXPECT_EQ(hero.healthNum(), 100000 - static_cast<std::int64_t>(1000 - 1000 * 0.057));
    EXPECT_EQ(host().treasures, (std::vector<int>{4}));
    // The counter takes the hit as it was before the reduction, 1000 and not 943.
    EXPECT_EQ(game.ggInfo.GetRenWu("受伤数"), 1000);
}

// Each strike multiplies the stored attack by 0.8, and the attack isn't restored between strikes
// or actions. This applies even when an action has just one strike.
TEST_F(CombatantTest, ComboCompoundsTheStoredAttackOnEveryNormalStrike) {
    Combatant& attacker = host().place(factory.GetPetConst(kGrassRow), 0, {180, 432});
    attacker.cwjnStr = "高级连击";
    attacker.attakNum = 1000;
    dummy({72, 108});
    std::int64_t expect = 1000;
    int strikes = 0;
    bool sawSingle = false;
    bool sawDouble = false;
    for (int action = 0; action < 12; ++action) {
        // The log keeps growing across actions, so the entries of this action are those from the
        // old size onwards.
        const std::size_t before = attacker.floatLog().size();
        ASSERT_TRUE(act(attacker));
        int here = 0;
        for (std::size_t i = before; i < attacker.floatLog().size(); ++i) {
            const std::string& t = attacker.floatLog()[i];
            if (t == "普通攻击" || t == "连击2" || t == "连击1") ++here;
        }
        (here == 1 ? sawSingle : sawDouble) = true;
        strikes += here;
        // The result is cut to a whole number after every strike, so the factor can't be applied
        // once as a power. From 1000 the attack goes 800, 640, 512, then 409 (from 409.6) and 327
        // (from 327.2).
        for (int i = 0; i < here; ++i) expect = static_cast<std::int64_t>(expect * 0.8);
        EXPECT_EQ(attacker.attakNum, expect) << "after " << strikes << " strikes";
    }
    EXPECT_TRUE(sawSingle);
    EXPECT_TRUE(sawDouble);
}

TEST_F(CombatantTest, CriticalAndLifeStealChangeTheAttacker) {
    Combatant& attacker = host().place(factory.GetPetConst(kGrassRow), 0, {180, 432});
    attacker.cwjnStr = "高级必杀，高级吸血";
    attacker.attakNum = 1000;
    attacker.maxHealthNum = 5000;
    attacker.setHealthNum(4000);
    // The target must outlive 30 actions even if all were critical: 1000 * 1.8^30 is about 4.6e10,
    // far below 2^50. The 64-bit literal is needed because the shift would overflow an int, and a
    // double still holds this number exactly.
    dummy({72, 108}, std::int64_t{1} << 50);
    std::int64_t expect = 1000;
    for (int action = 0; action < 30; ++action) {
        const std::int64_t before = attacker.attakNum;
        const double health = attacker.healthNum();
        ASSERT_TRUE(act(attacker));
        // Either the stored attack grew by 1.8 for good, or it stayed.
        if (attacker.attakNum != before) expect = static_cast<std::int64_t>(expect * 1.8);
        EXPECT_EQ(attacker.attakNum, expect);
        // The steal is 0.3 of the attack after a critical has raised it: 300 at an attack of 1000,
        // but 540 at 1800.
        const auto steal = static_cast<std::int64_t>(static_cast<double>(attacker.attakNum) * 0.3);
        EXPECT_EQ(attacker.healthNum(), std::min(health + static_cast<double>(steal), 5000.0));
    }
    EXPECT_GT(expect, 1000);
    // Without a single critical, four actions of 300 already lift 4000 past 5000, so the cap is
    // reached in every run.
    EXPECT_EQ(attacker.healthNum(), 5000);  // capped at the maximum
}

TEST_F(CombatantTest, ANormalStrikeWalksToTheTargetAndBack) {
    heroStats(1000, 100, 0);
    Combatant& pet = host().place(factory.GetPetConst(kGrassRow), 0, {180, 432});
    Combatant& target = dummy({72, 108});
    double closest = 1e9;
    int ends = 0;
    pet.signalAttackEnd.connect(life.guard(), [&] { ++ends; });
    pet.startAttak = true;
    // The condition is evaluated again and again while the fight runs, so it doubles as a probe
    // that records how near the pet came. It strikes from a spot 15 right of and 15 below the
    // target.
    ASSERT_TRUE(runUntil(
        [&] {
            closest = std::min(closest, pet.position.distanceTo(target.position + Vec2{15, 15}));
            return pet.AttakEnd;
        },
        10));
    EXPECT_LT(closest, 1.0);
    // The comparison is exact: the pet must end on its place, not merely near it, or small errors
    // would add up over many actions.
    EXPECT_EQ(pet.position, pet.startPosition);
    EXPECT_EQ(ends, 1);
    // The pet lowers this flag itself, so it has to be raised again for every action.
    EXPECT_FALSE(pet.startAttak);
    EXPECT_LT(target.healthNum(), 100000);
    EXPECT_GT(game.ggInfo.GetRenWu("伤害数"), 0);
}

TEST_F(CombatantTest, APetsMagicHitsUpToItsTargetCountFromHome) {
    heroStats(1000, 200, 0);
    Combatant& bird = host().place(factory.GetPetConst(kLightBirdRow), 0, {180, 432});
    ASSERT_EQ(bird.GetMagicResourceIndex(), 10);  // 荡魔剑: 3 targets, cast from home
    std::vector<Combatant*> foes;
    // Five foes against three targets, so that the limit on targets shows.
    for (int i = 0; i < 5; ++i) foes.push_back(&dummy(AttakSceneYeWai::emeySlot(i)));
    // The foes have no defence, so each one hit loses the attack times the magic's coefficient,
    // cut to a whole number.
    const std::int64_t each = static_cast<std::int64_t>(static_cast<double>(bird.attakNum) *
                                                        GgInfo::GetXiYouDuXiShuStr("光鸟"));
    double farthest = 0;
    bird.startAttak = true;
    ASSERT_TRUE(runUntil(
        [&] {
            farthest = std::max(farthest, bird.position.distanceTo(bird.startPosition));
            return bird.AttakEnd;
        },
        10));
    EXPECT_EQ(farthest, 0);
    int hit = 0;
    for (Combatant* f : foes) {
        if (f->healthNum() < 100000) {
            ++hit;
            EXPECT_EQ(f->healthNum(), 100000 - each);
        }
    }
    EXPECT_EQ(bird.AttakTotalTimes, 1);  // no combo skill: one strike
    EXPECT_EQ(hit, 3);
    EXPECT_EQ(host().magics, (std::vector<int>{10, 10, 10}));  // shown on every target
    // rfind with position 0 matches only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(bird.floatLog().front().rfind("再生", 0), 0u);   // regeneration at the start
}

TEST_F(CombatantTest, TheHerosMagicRotatesByRound) {
    Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
    // 烈风卷, 飞沙走石, 大手印, 地狱火, 狮搏, then 烈风卷 again.
    const int expected[] = {3, 5, 1, 7, 4, 3};
    for (int round = 1; round <= 6; ++round) {
        host().round = round;
        EXPECT_EQ(hero.GetMagicResourceIndex(), expected[round - 1]) << round;
    }
    Combatant& grass = dummy({72, 108});
    // -1 means there is no magic to cast, and the fighter has only its normal strike.
    EXPECT_EQ(grass.GetMagicResourceIndex(), -1);
}

// The figure answers to the host it stands under now (the round picks the
// hero's magic): moved to another host, back, under a node that is no host,
// and under a new host made where a freed one was.
TEST_F(CombatantTest, TheHostIsTheOneTheFigureStandsUnderNow) {
    Node& layer = game.tree.screenLayer();
    auto* a = &layer.add<FakeHost>(game);
    auto* b = &layer.add<FakeHost>(game);
    a->round = 2;  // 飞沙走石
    b->round = 3;  // 大手印
    Combatant& hero = a->place(factory.GetHuoBanConst(0), 0, {180, 530});
    // removeChild hands back ownership and addChild takes it over. The figure itself never moves
    // in memory, so the reference to hero stays valid throughout.
    auto moveTo = [&hero](Node& field) { field.addChild(hero.parent()->removeChild(hero)); };
    EXPECT_EQ(hero.GetMagicResourceIndex(), 5);
    moveTo(*b->field);
    EXPECT_EQ(hero.GetMagicResourceIndex(), 1);
    moveTo(*a->field);
    EXPECT_EQ(hero.GetMagicResourceIndex(), 5);
    Node& plain = layer.add<Node>("plain").add<Node>("field");
    moveTo(plain);
    EXPECT_EQ(hero.GetMagicResourceIndex(), 3);  // no host: round 1
    moveTo(*b->field);
    EXPECT_EQ(hero.GetMagicResourceIndex(), 1);
    // The host goes; a new one (often at the same address) takes the figure.
    std::unique_ptr<Node> kept = b->field->removeChild(hero);
    // reset() destroys the host at once, so the next one may get its address. A figure that
    // remembered its host by pointer alone could take the new host for the old one.
    layer.removeChild(*b).reset();
    b = &layer.add<FakeHost>(game);
    b->round = 4;  // 地狱火
    b->field->addChild(std::move(kept));
    EXPECT_EQ(hero.GetMagicResourceIndex(), 7);
}

TEST_F(CombatantTest, TheHerosMagicAddsSkillLevelsAndTreasures) {
    struct Case {
        double fb1, fb5;
        double f;
    };
    for (const Case& k : {Case{0, 10, 1}, Case{3000, 10, 2}, Case{3000, 0, 2}}) {
        // With an attack of 300 and z taken as 1, a plain cast costs each foe 300 + 7 * 8 = 356,
        // and a critical one 712.
        heroStats(1000, 300, 0);
        PlayerRecord& p = game.ggInfo.playerData;
        p.fb1 = k.fb1;  // 3000: a chance value above every draw, always a magic critical
        p.fb5 = k.fb5;
        p.jn2 = 7;  // 烈风卷 is skill slot 2
        Combatant& hero = host().place(factory.GetHuoBanConst(0), 0, {180, 530});
        host().round = 1;  // 烈风卷: six targets, shxs 1, cast from home
        std::vector<Combatant*> foes;
        for (int i = 0; i < 3; ++i) foes.push_back(&dummy(AttakSceneYeWai::emeySlot(i)));
        // The host keeps its list from case to case, so the counts below need an empty one.
        host().treasures.clear();
        const double z = 1 + game.ggInfo.GetPlayerZengShangXiSHu();
        // The attack part and the skill part are cut to whole numbers separately and then added,
        // which can come out one lower than cutting the sum.
        const auto expect = static_cast<std::int64_t>(300 * 1.0 * k.f * z) +
                            static_cast<std::int64_t>(7 * 8 * k.f * z);
        ASSERT_TRUE(act(hero));
        for (Combatant* f : foes) EXPECT_EQ(f->healthNum(), 100000 - expect) << k.fb1;
        int crits = 0, boosts = 0;
        for (int t : host().treasures) {
            crits += t == 1;
            boosts += t == 5;
        }
        // Treasures are shown once for each target hit, so three foes give three.
        EXPECT_EQ(crits, k.f > 1 ? 3 : 0);
        EXPECT_EQ(boosts, k.fb5 > 0 ? 3 : 0);
        if (k.f > 1) EXPECT_EQ(foes[0]->floatLog().back().rfind("法爆", 0), 0u);
        for (Combatant* f : foes) f->queueFree();
        hero.queueFree();
        // The lists are emptied along with the figures, so the next case finds only its own
        // fighters.
        host().players.clear();
        host().monsters.clear();
        game.tree.applyDeferred();
    }
}

TEST_F(CombatantTest, AStrikeWithNobodyLeftEndsTheActionAtHome) {
    Combatant& pet = host().place(factory.GetPetConst(kGrassRow), 0, {180, 432});
    Combatant& foe = dummy({72, 108});
    pet.startAttak = true;
    step(0.05);             // the approach has begun
    // A fallen foe stays on the field, so the pet must pass over it when it looks for a target and
    // still finish its action. A pet left waiting would hold up whoever waits for AttakEnd.
    foe.heartFun(1 << 30);  // the only opponent dies before the strike
    ASSERT_TRUE(runUntil([&] { return pet.AttakEnd; }, 5));
    EXPECT_EQ(pet.position, pet.startPosition);
}

}  // namespace
}  // namespace xiyou::testing
