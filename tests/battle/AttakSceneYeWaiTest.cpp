// The battle controller: whole headless battles on fixed seeds.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/MagicEffect.h"

namespace xiyou::testing {
namespace {

class AttakSceneYeWaiTest : public BattleTest {
protected:
    // An empty slot reads as -1, so the result keeps one entry per slot and can be compared by
    // position.
    std::vector<int> levels() {
        std::vector<int> out;
        for (auto& r : ctl->attakEmeyArr) out.push_back(r ? r->dj : -1);
        return out;
    }
    // Runs the battle, noting (round, side, combatant) each time an action begins.
    struct Begun {
        int round;
        int team;
        const Combatant* who;
    };
    // The noting happens inside the stop condition, which runUntil evaluates before every frame,
    // so a change is seen in the frame where it shows.
    std::vector<Begun> runNotingActions() {
        std::vector<Begun> out;
        std::map<const Combatant*, bool> busy;
        // Copied up front, because the controller empties both of its lists when the battle ends.
        std::vector<Ref<Combatant>> all = ctl->attakPlayerArr;
        all.insert(all.end(), ctl->attakEmeyArr.begin(), ctl->attakEmeyArr.end());
        runUntil([&] {
            for (auto& r : all) {
                Combatant* c = r.get();
                if (!c) continue;
                // Any of the three flags marks an action under way. An entry is added when a
                // combatant turns from idle to busy, so an action that spans many frames is noted
                // once.
                const bool now = !c->moveTimerEnd || c->isAttack || c->moveToStart;
                if (now && !busy[c]) out.push_back({ctl->attackHuiHeNum, c->teamNum, c});
                busy[c] = now;
            }
            return ctl->attakEnd;
        });
        return out;
    }
    // An empty slot gives an empty name, which keeps the positions aligned with the slots.
    std::vector<std::string> names(const std::vector<Ref<Combatant>>& list) {
        std::vector<std::string> out;
        for (auto& r : list) out.push_back(r ? r->catalogueName() : "");
        return out;
    }
};

// Follows one won battle from the opening message to the cleared field. The number of monsters is
// drawn, so the expected reward and kill count are worked out from the number placed.
TEST_F(AttakSceneYeWaiTest, AStrongHeroWinsWithTheRewardAndCounters) {
    heroStats(1000000, 100000, 1000);
    const double jy = game.ggInfo.playerData.jy;
    start();
    EXPECT_TRUE(game.gameGlobal.attakWarBegin);
    EXPECT_EQ(ctl->lblTipMsg->text, "进入战斗");
    EXPECT_TRUE(ctl->lblTipMsg->visible);
    // It ends as the fight begins: it never stands over the result.
    step(game.gameGlobal.attackWaitTime + 0.05);
    EXPECT_FALSE(ctl->lblTipMsg->visible);
    const int placed = ctl->placedMonsters();
    ASSERT_GE(placed, 2);
    ASSERT_LE(placed, 5);
    EXPECT_EQ(game.gameGlobal.yeWaiEmeyXuHao, placed);
    EXPECT_EQ(ctl->attakEmeyArr.size(), static_cast<std::size_t>(placed));
    EXPECT_EQ(ctl->lblMonLevel->text, "怪物等级：0");
    ASSERT_TRUE(runBattle());
    EXPECT_FALSE(game.gameGlobal.attakWarBegin);
    ASSERT_GE(msgs.size(), 2u);
    EXPECT_EQ(msgs[0], "战斗胜利");
    const double e = game.ggInfo.GetYeGuaiJingYan() * placed;
    // A prefix test: the items that follow the experience line are left open.
    EXPECT_EQ(msgs[1].rfind("获取经验：" + std::to_string(static_cast<long long>(e)) + "\r\n", 0),
              0u)
        << msgs[1];
    EXPECT_EQ(ctl->lblJiangLi->text, msgs[1]);
    EXPECT_TRUE(ctl->panelJiangLi->visible);
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.jy, jy + e);
    EXPECT_EQ(task("杀敌数"), placed);
    EXPECT_EQ(task("战斗数"), 1);
    // The task is credited with the rounds actually fought, and the round counter still holds that
    // number after the end.
    EXPECT_EQ(task("回合数"), ctl->attackHuiHeNum);
    // The field is cleared and the lists are empty.
    EXPECT_TRUE(ctl->attakEmeyArr.empty());
    EXPECT_TRUE(ctl->attakPlayerArr.empty());
    // Removed nodes leave the tree when the deferred work is applied, so the field's children are
    // counted after this.
    game.tree.applyDeferred();
    EXPECT_TRUE(ctl->field->children().empty());
}

// A loss sends its one message and changes nothing else: experience, battle counter and reward
// panel stay as they were.
TEST_F(AttakSceneYeWaiTest, AWeakHeroLosesAndGetsNothing) {
    game.ggInfo.playerData.dj = 150;  // monsters of level 150 at full strength
    heroStats(200, 10, 0);
    const double jy = game.ggInfo.playerData.jy;
    start();
    ASSERT_TRUE(runBattle());
    EXPECT_TRUE(said("战斗失败"));
    EXPECT_FALSE(said("战斗胜利"));
    EXPECT_EQ(msgs.size(), 1u);
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.jy, jy);
    EXPECT_EQ(task("战斗数"), 0);
    EXPECT_FALSE(ctl->panelJiangLi->visible);
}

// With a hero who can neither fall nor kill, the battle can end by the round limit alone. Such a
// draw sends no message and credits no task, not even the rounds fought.
TEST_F(AttakSceneYeWaiTest, TenUndecidedRoundsEndTheBattleWithoutReward) {
    heroStats(1e9, 0, 1e6);  // never dies, never hurts
    const double jy = game.ggInfo.playerData.jy;
    start();
    int rounds = 0;
    ASSERT_TRUE(runUntil([&] {
        // The highest value is kept frame by frame, so the check does not depend on what the
        // counter holds once the battle has ended.
        rounds = std::max(rounds, ctl->attackHuiHeNum);
        return ctl->attakEnd;
    }));
    EXPECT_TRUE(ctl->showMsgEnd);  // cleared at once
    // The counter steps to 11 to find the limit passed, while the label stays at the tenth round.
    EXPECT_EQ(rounds, 11);
    EXPECT_EQ(ctl->lblHuiHeNum->text, "回合:10/10");
    EXPECT_EQ(ctl->lblTipMsg->text, "战斗结束");
    EXPECT_TRUE(msgs.empty());
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.jy, jy);
    EXPECT_EQ(task("杀敌数"), 0);
    EXPECT_EQ(task("战斗数"), 0);
    EXPECT_EQ(task("回合数"), 0);
    EXPECT_FALSE(game.gameGlobal.attakWarBegin);
}

TEST_F(AttakSceneYeWaiTest, ThePlayersSideActsFirstAndTheDeadAreSkipped) {
    // The hero with two partners and two pets against the monsters; the
    // player's side hits hard enough to kill monsters before their turn.
    PlayerRecord& p = game.ggInfo.playerData;
    p.ktp = {2, 3};
    p.ktcw = {1};
    // The second pet comes into the field through this war slot, in addition to the one listed in
    // ktcw.
    game.ggInfo.SetWarPet(2, 4);
    heroStats(1000000, 25, 100000);
    p.dj = 5;
    game.gameGlobal.AttackShouLing = 1;  // five monsters of the stage level
    p.gq1 = 1;
    p.gq2 = 5;
    start();
    EXPECT_EQ(
        names(ctl->attakPlayerArr),
        (std::vector<std::string>{"小虾米", "角斗士", "大剑机器人", "灵兽泡泡", "进化草精灵"}));
    const Combatant* hero = ctl->attakPlayerArr.front().get();
    std::map<const Combatant*, int> diedInRound;
    // A copy, since the controller's own list is emptied at the end while the deaths are still
    // needed for the checks below.
    std::vector<Ref<Combatant>> monsters = ctl->attakEmeyArr;
    game.loop.onFrame(life.guard(), [&](double) {
        for (auto& r : monsters) {
            // The first round in which the monster is seen out of the scene is kept. Later frames
            // must not overwrite it with a higher number.
            if (r && r->isOutScene && !diedInRound.count(r.get()))
                diedInRound[r.get()] = ctl->attackHuiHeNum;
        }
    });
    const std::vector<Begun> begun = runNotingActions();
    ASSERT_GT(begun.size(), 5u);
    EXPECT_EQ(begun.front().who, hero);
    EXPECT_EQ(begun.front().team, 0);
    // Within a round every player action comes before every monster action,
    // and the player's side acts in placing order.
    int round = 0;
    bool monstersStarted = false;
    int monsterActions = 0;
    for (const Begun& b : begun) {
        // A new round number starts the order afresh, so players may act again after the monsters
        // of the round before.
        if (b.round != round) {
            round = b.round;
            monstersStarted = false;
        }
        if (b.team == 1) {
            monstersStarted = true;
            ++monsterActions;
        } else {
            EXPECT_FALSE(monstersStarted) << "round " << b.round;
        }
    }
    // Without a single monster action the order check above would pass without having tested
    // anything.
    EXPECT_GT(monsterActions, 0);
    // A monster killed in a round acts in no later round.
    ASSERT_FALSE(diedInRound.empty());
    for (auto& [c, died] : diedInRound) {
        for (const Begun& b : begun) {
            // Equal rounds are allowed, as a monster may act and then fall within the same round.
            if (b.who == c) EXPECT_LE(b.round, died);
        }
    }
}

// Nobody falls in this fight, so every round has the same six actions: the hero's and one from
// each of the five bosses.
TEST_F(AttakSceneYeWaiTest, HeroAloneActsFirstInEveryRound) {
    heroStats(1e9, 1, 1e6);
    game.gameGlobal.AttackShouLing = 1;  // against five
    start();
    const Combatant* hero = ctl->attakPlayerArr.front().get();
    const std::vector<Begun> begun = runNotingActions();
    std::map<int, const Combatant*> first;
    std::map<int, int> actions;
    for (const Begun& b : begun) {
        if (!first.count(b.round)) first[b.round] = b.who;
        ++actions[b.round];
    }
    // Ten rounds contain actions. The counter's step to 11 ends the battle before anyone moves.
    EXPECT_EQ(first.size(), 10u);
    for (auto& [r, who] : first) EXPECT_EQ(who, hero) << "round " << r;
    for (auto& [r, n] : actions) EXPECT_EQ(n, 6) << "round " << r;
}

TEST_F(AttakSceneYeWaiTest, OrdinaryBattlesPlaceTwoToFiveMonsters) {
    // The draw gives 2..6; six used to place nobody and win at once.
    std::map<int, int> seen;
    heroStats(1e9, 0, 1e6);
    for (int i = 0; i < 120; ++i) {
        start();
        const int placed = ctl->placedMonsters();
        // The map is sorted by number of monsters, so its first and last keys are the smallest and
        // largest groups seen.
        ++seen[placed];
        EXPECT_EQ(game.gameGlobal.yeWaiEmeyXuHao, placed);
        step(0.6);  // the first turn: nobody has won
        EXPECT_FALSE(ctl->attakEnd);
        // Ending the battle by hand leaves attakEnd set, so it is cleared before the next one
        // begins.
        ctl->EndThisWar();
        ctl->attakEnd = false;
    }
    EXPECT_EQ(seen.begin()->first, 2);
    EXPECT_EQ(seen.rbegin()->first, 5);
    // If the five draws are equally likely, 120 battles give about 48 groups of five and 24 of
    // two, a wide enough gap for this comparison.
    EXPECT_GT(seen[5], seen[2]);  // five takes the draws of both 5 and 6
}

// The level is not simply the hero's own: heroes of 8 and 60 meet their equals, but a hero of 30
// meets monsters of 20.
TEST_F(AttakSceneYeWaiTest, MonsterLevelsFollowTheHero) {
    struct Case {
        double hero;
        int level;
        const char* row;
    };
    for (const Case& k : {Case{8, 8, "草精灵"}, Case{30, 20, ""}, Case{60, 60, ""}}) {
        game.ggInfo.playerData.dj = k.hero;
        start();
        for (int l : levels()) EXPECT_EQ(l, k.level) << k.hero;
        // An empty row means that the case checks levels alone and leaves the monster's name open.
        if (*k.row) EXPECT_EQ(ctl->attakEmeyArr.front()->catalogueName(), k.row);
        EXPECT_EQ(ctl->lblMonLevel->text, "怪物等级：" + std::to_string(k.level));
        ctl->EndThisWar();
        ctl->attakEnd = false;
    }
}

TEST_F(AttakSceneYeWaiTest, TheStageBossFieldsFiveNamedBossesAtTheStageLevel) {
    game.gameGlobal.AttackShouLing = 1;
    game.ggInfo.playerData.gq1 = 3;
    game.ggInfo.playerData.gq2 = 4;
    start();
    ASSERT_EQ(ctl->placedMonsters(), 5);
    // Stage 3-4 gives level 24 to all five slots, whatever the hero's own level is.
    for (int l : levels()) EXPECT_EQ(l, 24);
    EXPECT_EQ(ctl->lblMonLevel->text, "首领挑战：24");
    // The young hero meets 草精灵 with a 变异草精灵 in the fifth slot.
    EXPECT_EQ(names(ctl->attakEmeyArr),
              (std::vector<std::string>{"草精灵", "草精灵", "草精灵", "草精灵", "变异草精灵"}));
    for (auto& r : ctl->attakEmeyArr) {
        // The usual name label is hidden and the title is shown through lblNameShow, so
        // catalogueName still tells which monster stands there.
        EXPECT_FALSE(r->lblName->visible);
        EXPECT_EQ(r->lblNameShow->text, "关卡首领");
    }
}

TEST_F(AttakSceneYeWaiTest, GhostAndTreasureMapBattlesNameTheirMonsters) {
    game.gameGlobal.AttackZhuaGui = 1;
    start();
    EXPECT_EQ(ctl->lblMonLevel->text, "抓鬼任务：0");
    EXPECT_EQ(ctl->attakEmeyArr[0]->lblNameShow->text, "野鬼");
    // One character is looked for, because the rest of this ghost's name is not fixed by the test.
    EXPECT_NE(ctl->attakEmeyArr[1]->lblNameShow->text.find("时"), std::string::npos);
    ctl->EndThisWar();
    ctl->attakEnd = false;
    // The ghost selector is cleared first, so that one battle mode at a time is set when the next
    // battle starts.
    game.gameGlobal.AttackZhuaGui = 0;
    game.gameGlobal.AttackBaoTu = 1;
    start();
    EXPECT_EQ(ctl->lblMonLevel->text, "宝图任务：0");
    EXPECT_EQ(ctl->attakEmeyArr[0]->lblNameShow->text, "强盗");
    EXPECT_EQ(ctl->attakEmeyArr[1]->lblNameShow->text, "强盗首领");
}

TEST_F(AttakSceneYeWaiTest, TowerFloorsSetTheirMonsters) {
    game.gameGlobal.AttackGuanQia = 26;
    start();
    EXPECT_TRUE(ctl->isWuShenTa);
    // The slots rise by 5 from 780, except the second: it would be 785 and stands 200 higher, at
    // 985.
    EXPECT_EQ(levels(), (std::vector<int>{780, 985, 790, 795, 800, 805}));
    EXPECT_EQ(ctl->attakEmeyArr[0]->lblNameShow->text, "武神坛守卫");
    EXPECT_EQ(ctl->lblMonLevel->text, "怪物等级：780");
    ctl->EndThisWar();
    ctl->attakEnd = false;

    game.gameGlobal.AttackGuanQia = 1;
    start();
    // The lowest floor has two monsters one level apart, not six in steps of 5.
    EXPECT_EQ(levels(), (std::vector<int>{5, 6}));
    EXPECT_EQ(names(ctl->attakEmeyArr), (std::vector<std::string>{"变异草精灵", "进化草精灵"}));
    ctl->EndThisWar();
    ctl->attakEnd = false;

    game.gameGlobal.AttackGuanQia = 16;
    start();
    // Steps of 5 from 165 again, but here the second slot keeps its place in the row and gets no
    // extra levels.
    EXPECT_EQ(levels(), (std::vector<int>{165, 170, 175, 180, 185, 190}));
    EXPECT_EQ(AttakSceneYeWai::towerLevel(3, 2), 27);
}

// The boss number decides the monsters, their level and their size. Number 101 gives a pair of
// level 500 at normal scale, number 1 a pair of level 1000 drawn at 1.7, and number 5 a group of
// three.
TEST_F(AttakSceneYeWaiTest, WorldBossesByNumber) {
    game.gameGlobal.AttackShiJieBOSS = 101;
    start();
    EXPECT_EQ(levels(), (std::vector<int>{500, 500}));
    EXPECT_EQ(names(ctl->attakEmeyArr), (std::vector<std::string>{"章鱼主宰", "智械章鱼"}));
    EXPECT_DOUBLE_EQ(ctl->attakEmeyArr[0]->sprite->scale.x, 1);
    EXPECT_EQ(ctl->attakEmeyArr[0]->tz, 250000);  // stored after the set-up
    ctl->EndThisWar();
    ctl->attakEnd = false;

    game.gameGlobal.AttackShiJieBOSS = 1;
    start();
    EXPECT_EQ(levels(), (std::vector<int>{1000, 1000}));
    EXPECT_DOUBLE_EQ(ctl->attakEmeyArr[0]->sprite->scale.x, 1.7);
    ctl->EndThisWar();
    ctl->attakEnd = false;

    game.gameGlobal.AttackShiJieBOSS = 5;
    start();
    EXPECT_EQ(names(ctl->attakEmeyArr), (std::vector<std::string>{"冒险战士", "角斗士", "女侠客"}));
    EXPECT_EQ(levels(), (std::vector<int>{5000, 5000, 5000}));
}

// The argument is the attacker's team, so 0 searches among the monsters. With one monster left
// alive every way of choosing must agree on it, and with none left the choice is a null pointer
// that callers have to expect.
TEST_F(AttakSceneYeWaiTest, RandomTargetSkipsTheDead) {
    heroStats(1e9, 0, 1e6);
    game.gameGlobal.AttackShouLing = 1;  // five monsters
    start();
    // A reference to the controller's own list, so the deaths below are seen by its target search.
    auto& m = ctl->attakEmeyArr;
    for (int i : {0, 2, 3, 4}) m[static_cast<std::size_t>(i)]->DeadFun();
    // Four of the five slots are dead, so fifty draws make it very unlikely that a pick of a dead
    // one goes unnoticed.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ctl->GetToAttackObjRand(0), m[1].get());
    EXPECT_EQ(ctl->GetToAttackObj(0), m[1].get());
    EXPECT_EQ(ctl->GetToAttackArrObj(0).size(), 1u);
    EXPECT_EQ(ctl->GetToAttakEmey(), m[1].get());
    m[1]->DeadFun();
    EXPECT_EQ(ctl->GetToAttackObjRand(0), nullptr);
    EXPECT_EQ(ctl->GetToAttakEmey(), nullptr);
    EXPECT_EQ(ctl->GetToAttakPlayer(), ctl->attakPlayerArr[0].get());
}

// The button's caption is what decides the next step, so the presses must run in this order. The
// speed is not the number shown: X4 runs at 3.5 and X5 at 4.
TEST_F(AttakSceneYeWaiTest, TheSpeedButtonCycles) {
    AttakSceneYeWai& c = controller();
    struct Step {
        const char* caption;
        double scale;
        const char* tip;
    };
    const Step steps[] = {{"加速X3", 3, ""},
                          {"加速X4", 3.5, "飞升尊享：加速X4"},
                          {"加速X5", 4, "飞升尊享：加速X5"},
                          {"加速X2", 2, ""}};
    for (const Step& s : steps) {
        msgs.clear();
        c.btnJiaSu->press();
        EXPECT_EQ(c.btnJiaSu->text, s.caption);
        EXPECT_DOUBLE_EQ(game.gameGlobal.attackSpeedScale, s.scale);
        // Two of the steps send a tip. For the others the message list has to stay empty.
        EXPECT_EQ(msgs.empty() ? "" : msgs[0], s.tip);
    }
    EXPECT_DOUBLE_EQ(game.gameGlobal.moveTime, 0.15);
    // A caption outside the cycle leads back to X2, so the button cannot get stuck.
    c.btnJiaSu->text = "乱码";
    c.btnJiaSu->press();
    EXPECT_EQ(c.btnJiaSu->text, "加速X2");
}

// Both battles run to the round limit against five monsters, so the speed scale is what makes
// their lengths differ. The length is the game loop's own time, not that of the machine running
// the test.
TEST_F(AttakSceneYeWaiTest, AFasterBattleIsShorter) {
    auto length = [&](double scale) {
        game.gameGlobal.attackSpeedScale = scale;
        game.gameGlobal.AttackShouLing = 1;  // always five monsters
        heroStats(1e9, 0, 1e6);
        const double t0 = game.loop.now();
        start();
        runUntil([&] { return ctl->attakEnd; });
        ctl->attakEnd = false;
        return game.loop.now() - t0;
    };
    const double slow = length(2);
    const double fast = length(4);
    EXPECT_LT(fast, slow * 0.9);  // the glides keep their time; the animations speed up
}

TEST_F(AttakSceneYeWaiTest, StoppingMidActionRunsNoCallbackOnARemovedCombatant) {
    // Stop the battle at many points of its actions: strikes in flight,
    // recoils, floating texts and effects are all pending. Under
    // AddressSanitizer a callback on a freed combatant would abort.
    heroStats(1000000, 90, 100);
    game.ggInfo.playerData.ktcw = {1};
    game.ggInfo.playerData.dj = 30;  // monsters of level 20 that take a while
    int stoppedMidAction = 0;
    for (int i = 0; i < 12; ++i) {
        start();
        // The stops are spread from 0.5 to about 2.0 seconds in steps of 0.137, which does not
        // match the frame length, so they fall at different points of an action.
        step(0.5 + 0.137 * i);
        bool midAction = false;
        for (auto* list : {&ctl->attakPlayerArr, &ctl->attakEmeyArr}) {
            for (auto& r : *list) {
                // The same three flags as in runNotingActions; one busy combatant on either side
                // is enough.
                midAction |= r && (!r->moveTimerEnd || r->isAttack || r->moveToStart);
            }
        }
        stoppedMidAction += midAction;
        const std::size_t pendingBefore = game.loop.taskCount();
        ctl->EndThisWar();
        EXPECT_GT(pendingBefore, 0u);
        EXPECT_TRUE(ctl->attakEnd && ctl->showMsgEnd);
        // Runs on well past the stop, so that any callback still waiting would come due while its
        // combatant is gone.
        step(3);
        ctl->attakEnd = false;
    }
    // At least half of the twelve stops have to fall within an action, or the test would say
    // little about pending callbacks.
    EXPECT_GE(stoppedMidAction, 6);
    game.tree.applyDeferred();
    EXPECT_TRUE(ctl->field->children().empty());
    // The whole layer removed mid-battle: nothing of it runs afterwards.
    start();
    step(1.3);
    ctl->queueFree();
    // The pointer is dropped together with the layer. The fixture would otherwise go on using it,
    // as controller() builds a new layer when it finds a null.
    ctl = nullptr;
    step(3);  // under the sanitizer: no callback of the freed layer or its fighters runs
    EXPECT_EQ(game.tree.root().find("AttakSceneYeWai"), nullptr);
}

TEST_F(AttakSceneYeWaiTest, ASecondStartRestartsCleanly) {
    heroStats(1e9, 0, 1e6);
    start();
    step(1.0);
    ctl->attakEnd = true;  // a host that forgot to clear it
    start();
    EXPECT_FALSE(ctl->attakEnd);
    // The first battle's combatants leave the field here. Without this step they could still be
    // counted along with those of the second.
    game.tree.applyDeferred();
    EXPECT_EQ(ctl->field->children().size(), ctl->attakPlayerArr.size() + ctl->attakEmeyArr.size());
    step(2);
    EXPECT_GT(ctl->attackHuiHeNum, 0);
}

// Effects get an offset from the point passed in: the magic rises by 20, the first treasure moves
// 80 left and 20 up, the fourth 20 left and 20 up. A magic's name carries its index plus one, so
// index 3 is Magic04, whereas treasures use their number as it is.
TEST_F(AttakSceneYeWaiTest, EffectsArePlacedOverTheField) {
    AttakSceneYeWai& c = controller();
    c.ShowMagicByIndexAndPos(3, 0, {100, 200});
    c.ShowFaBaoByIndexAndPos(1, 0, {180, 530});
    c.ShowFaBaoByIndexAndPos(4, 0, {180, 530});
    c.ShowMagicByIndexAndPos(11, 0, {0, 0});  // beyond the table: nothing
    auto* magic = c.findAs<MagicEffect>("Magic04");
    ASSERT_TRUE(magic);
    EXPECT_EQ(magic->position, (Vec2{100, 180}));
    EXPECT_DOUBLE_EQ(magic->sprite->speedScale, 2);
    EXPECT_EQ(magic->sprite->animation(), "攻击");
    EXPECT_GT(magic->particles->liveCount(), 0u);
    Node* f1 = c.find("FaBao1");
    Node* f4 = c.find("FaBao4");
    ASSERT_TRUE(f1 && f4);
    EXPECT_EQ(f1->position, (Vec2{100, 510}));
    EXPECT_EQ(f4->position, (Vec2{160, 510}));
    step(0.4);
    EXPECT_TRUE(c.find("FaBao1"));
    EXPECT_TRUE(c.find("Magic04"));  // 1.0 s at speed 2 lasts half a second
    // Together with the step above this passes 0.55 seconds, just beyond the half second that an
    // effect lives.
    step(0.15);
    EXPECT_FALSE(c.find("FaBao1"));
    EXPECT_FALSE(c.find("Magic04"));
}

// Everything drawn of an effect and its parts, as text (the particles by count:
// where they fly is the effect generator's).
std::string describe(const Node& n) {
    std::ostringstream os;
    os << n.name << " at " << n.position.x << "," << n.position.y << " scale " << n.scale.x << ","
       << n.scale.y << " rot " << n.rotation << " size " << n.size.x << "," << n.size.y << " vis "
       << n.visible << " tint " << int(n.tint.r) << "," << int(n.tint.g) << "," << int(n.tint.b)
       << "," << int(n.tint.a) << " z " << n.zIndex << "/" << n.raiseOrder;
    // Each cast adds the fields of one kind of node, so a plain node is described by its placement
    // alone.
    if (auto* s = dynamic_cast<const Shape*>(&n)) {
        os << " shape " << int(s->type) << " fill " << int(s->fill.r) << "," << int(s->fill.g)
           << "," << int(s->fill.b) << " alpha " << s->alpha << " thick " << s->thickness << " end "
           << s->lineEnd.x << "," << s->lineEnd.y << " soft " << s->softness << " add "
           << s->additive;
    }
    if (auto* a = dynamic_cast<const AnimatedSprite*>(&n)) {
        os << " art " << a->art << " anim " << a->animation() << " playing " << a->playing()
           << " at " << a->progress() << " speed " << a->speedScale << " of "
           << a->animations.size();
    }
    if (auto* p = dynamic_cast<const Particles*>(&n)) {
        os << " particles " << p->liveCount() << " amount " << p->params.amount << " life "
           << p->params.lifetime << " spin " << p->params.spinMax << " gravity "
           << p->params.gravity.y;
    }
    os << " {";
    // Children are described in their order, so a leftover child or a changed order makes two
    // descriptions differ.
    for (auto& c : n.children()) os << " " << describe(*c) << ";";
    return os.str() + " }";
}

// Effect nodes are used again instead of being rebuilt. The test spoils one during its first life,
// lets it expire, and then compares its second life with an effect made from nothing.
TEST_F(AttakSceneYeWaiTest, AStrikesEffectIsTheLastOnesNodeAsNewAgain) {
    AttakSceneYeWai& c = controller();
    c.ShowMagicByIndexAndPos(3, 0, {100, 200});
    auto* first = c.findAs<MagicEffect>("Magic04");
    ASSERT_TRUE(first);
    // Leftovers of a life: something hung on it, parts moved and faded.
    first->add<Node>("hangerOn");
    first->flash->position = {7, 7};
    first->sprite->flipH = true;
    int stale = 0;
    // The counter takes in every call to this listener, before and after the reuse, and has to be
    // 0 at the end.
    first->sprite->signalAnimationFinished.connect(first->guard(),
                                                   [&](const std::string&) { ++stale; });
    step(0.6);
    ASSERT_FALSE(c.find("Magic04"));

    c.ShowMagicByIndexAndPos(5, 0, {60, 300});
    auto* again = c.findAs<MagicEffect>("Magic06");
    ASSERT_EQ(again, first) << "the node of the last effect, reused";
    // Built directly, not through the controller, which would be free to hand out a used node
    // again.
    auto made = MagicEffect::create(game, 5, game.rng);
    MagicEffect& fresh = static_cast<MagicEffect&>(c.addChild(std::move(made)));
    // Position and drawing order come from outside the effect, so they are copied before placed()
    // runs; the descriptions should differ by leftovers alone.
    fresh.position = again->position;
    fresh.zIndex = again->zIndex;
    fresh.placed();
    // No frame passes between the two set-ups and this comparison, so animation progress and
    // particle counts are taken at the same moment.
    EXPECT_EQ(describe(*again), describe(fresh));
    EXPECT_FALSE(again->sprite->flipH);
    // It plays its new life to the end, and the old life's listener hears nothing.
    step(1.0);
    EXPECT_FALSE(c.find("Magic06"));
    EXPECT_EQ(stale, 0);
}

TEST_F(AttakSceneYeWaiTest, FloatingNumbersRiseOverTheEffectsAtTheirCombatant) {
    AttakSceneYeWai& c = controller();
    start();
    ASSERT_FALSE(ctl->attakEmeyArr.empty());
    Combatant& m = *ctl->attakEmeyArr.front().get();
    // An effect is put at the same spot, to give the number something it has to be drawn over.
    c.ShowMagicByIndexAndPos(3, 0, m.position);
    m.heartFun(5);
    Label* number = nullptr;
    // The loop ends on the last child, which is the newest number.
    for (auto& ch : c.floats->children()) number = dynamic_cast<Label*>(ch.get());
    ASSERT_NE(number, nullptr) << "the number went elsewhere";
    EXPECT_EQ(number->text, m.floatLog().back());
    // Drawn after every effect, placed like the field: it starts just above
    // the combatant, whatever the combatant does meanwhile.
    auto* magic = c.findAs<MagicEffect>("Magic04");
    ASSERT_TRUE(magic);
    EXPECT_GT(c.floats->zIndex, magic->zIndex);
    // With equal positions, a place in the field's coordinates is the same place in the layer of
    // numbers.
    EXPECT_EQ(c.floats->position, c.field->position);
    const Rect r = number->globalRect();
    const Vec2 at = m.globalPosition();
    EXPECT_NEAR(r.center().x, at.x, 1);
    // Smaller y is higher on the screen, so the top of the number lies above the combatant's
    // position.
    EXPECT_LT(r.y, at.y);
    // A wide near-black rim.
    EXPECT_TRUE(number->outline);
    EXPECT_GE(number->outlineWidth, 2);
    EXPECT_EQ(number->outlineColor.a, 255);
    // The three channels are summed, so a limit of 60 allows an average of less than 20 each.
    EXPECT_LT(number->outlineColor.r + number->outlineColor.g + number->outlineColor.b, 60);
    // Gone after half a second, and with the field when the battle stops.
    step(0.55);
    game.tree.applyDeferred();
    EXPECT_TRUE(c.floats->children().empty());
    // A second number is raised so that one is still on display when the battle is stopped; the
    // first had already run out by itself.
    m.heartFun(5);
    EXPECT_FALSE(c.floats->children().empty());
    c.EndThisWar();
    game.tree.applyDeferred();
    EXPECT_TRUE(c.floats->children().empty());
}

}  // namespace
}  // namespace xiyou::testing
