// The rewards of a won battle, one routine per battle mode.
#include <filesystem>

#include "battle/BattleFixture.h"

namespace xiyou::testing {
namespace {

// Calls the reward routines directly on a controller that has fought no battle, so each test sets
// the mode selector itself and then reads the label, the messages, the player record and the bag.
class RewardsTest : public BattleTest {
protected:
    RewardsTest() {
        controller();
        // Flushed once after set-up, so that a later flush in savedAll covers what the reward
        // routine asked for.
        game.saves.flushSaves();
    }
    double jy() const { return game.ggInfo.playerData.jy; }
    // A negative slot index means the bag has no such item.
    bool holds(const std::string& name) const { return game.daojvlan.firstSlotOf(name) >= 0; }
    // Everything the routine asked to save is written together.
    bool savedAll() {
        if (!game.saves.flushSaves()) return false;
        const GameGlobal& gg = game.gameGlobal;
        return std::filesystem::exists(game.saves.savePathInfo) &&
               std::filesystem::exists(game.saves.savePathDJL) &&
               std::filesystem::exists(game.saves.savePathRW);
    }
};

TEST_F(RewardsTest, TowerFloorPrizes) {
    struct Case {
        int floor;
        const char* text;
        double fragments;
    };
    const Case cases[] = {
        {1, "获取经验：10554\r\n获得物品：10级装备\r\n灵兽小淘气已加入队伍", 0},
        {16, "获取经验：108654\r\n获得物品：法宝碎片*2000", 2000},
        {26, "获取经验：168654\r\n获得物品：法宝碎片*10000", 10000},
        {40, "获取经验：252654\r\n获得物品：", 0},
    };
    // The cases share one game, so experience and fragments are measured as differences from the
    // values before each call.
    for (const Case& k : cases) {
        GgInfo& gi = game.ggInfo;
        const double before = jy();
        const double fbsp = gi.playerData.fbsp;
        game.gameGlobal.AttackGuanQia = k.floor;
        // Emptied for each case, or the check for exactly one message would also count the earlier
        // floors.
        msgs.clear();
        ctl->JiangLiJiSuanWuShenTa();
        EXPECT_EQ(ctl->lblJiangLi->text, k.text);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0], k.text);
        // The pay is six times the experience for level floor x 10. Floor 1 looks up level 10,
        // which gives 1759, and 1759 x 6 is the 10554 in the text.
        EXPECT_DOUBLE_EQ(jy() - before, gi.GetJingYanByDengJi(k.floor * 10.0) * 6);
        EXPECT_DOUBLE_EQ(gi.playerData.fbsp - fbsp, k.fragments);
        EXPECT_EQ(gi.GetPlayerWuShenTan(k.floor), 1);
        // The selector drops back to 0 once the prize is paid, while the floor itself stays
        // recorded with 1.
        EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
        EXPECT_TRUE(savedAll());
    }
    // Floor 1 brought the purple set of level 110 and the first pet.
    EXPECT_TRUE(holds("zb-toukui110"));
    EXPECT_TRUE(holds("zb-shenti110"));
    EXPECT_TRUE(holds("zb-wuqi110"));
    EXPECT_EQ(game.ggInfo.GetPlayerKaiTongChongWu(0), 1);
}

// Floor 3 brings a partner and floor 7 a pet, which are recorded in separate lists. Floor 2 brings
// neither, so its text must lack the joining phrase.
TEST_F(RewardsTest, TowerFloorsUnlockTheirCompanions) {
    game.gameGlobal.AttackGuanQia = 3;
    ctl->JiangLiJiSuanWuShenTa();
    // The companion is announced on the last line, so the text is cut after its final newline
    // before comparing.
    EXPECT_EQ(ctl->lblJiangLi->text.substr(ctl->lblJiangLi->text.rfind('\n') + 1),
              "大斧头已加入队伍");
    EXPECT_EQ(game.ggInfo.GetPlayerKaiTongPlayer(1), 1);
    game.gameGlobal.AttackGuanQia = 7;
    ctl->JiangLiJiSuanWuShenTa();
    EXPECT_EQ(game.ggInfo.GetPlayerKaiTongChongWu(12), 1);
    EXPECT_TRUE(holds("zb-wuqi170"));
    game.gameGlobal.AttackGuanQia = 2;
    ctl->JiangLiJiSuanWuShenTa();
    EXPECT_EQ(ctl->lblJiangLi->text.find("已加入队伍"), std::string::npos);
}

TEST_F(RewardsTest, GhostCatching) {
    game.gameGlobal.AttackZhuaGui = 1;
    const double before = jy();
    ctl->JiangLiJiSuanZhuaGui();
    EXPECT_EQ(ctl->lblJiangLi->text, "获取经验：6210\r\n获得物品：100仙玉");  // stage 1-1: 621 x 10
    EXPECT_EQ(msgs, (std::vector<std::string>{ctl->lblJiangLi->text}));
    EXPECT_DOUBLE_EQ(jy() - before, 6210);
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.mxy, 100);
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.zgsl, 1);
    EXPECT_EQ(task("每日抓鬼任务"), 1);
    EXPECT_EQ(game.gameGlobal.AttackZhuaGui, 0);
    EXPECT_TRUE(savedAll());
}

// The map battle pays half of the ghost battle's experience: 621 x 5 = 3105 against 621 x 10 =
// 6210. The map named in the text must also be in the bag.
TEST_F(RewardsTest, TreasureMap) {
    game.gameGlobal.AttackBaoTu = 1;
    const double before = jy();
    ctl->JiangLiJiSuanBaoTu();
    EXPECT_EQ(ctl->lblJiangLi->text, "获取经验：3105\r\n获得物品：100仙玉,宝图*1");
    EXPECT_DOUBLE_EQ(jy() - before, 3105);
    EXPECT_DOUBLE_EQ(game.ggInfo.playerData.mxy, 100);
    EXPECT_EQ(game.daojvlan.countOf("dj-bt"), 1);
    EXPECT_EQ(task("每日宝图任务"), 1);
    EXPECT_EQ(game.gameGlobal.AttackBaoTu, 0);
    EXPECT_TRUE(savedAll());
}

// Stage 9 is the last of a chapter, so a win at 3-9 leads to 4-1 and not to 3-10.
TEST_F(RewardsTest, TheStageBossMovesToTheNextChapter) {
    GgInfo& gi = game.ggInfo;
    gi.playerData.gq1 = 3;
    gi.playerData.gq2 = 9;
    game.gameGlobal.AttackShouLing = 1;
    // Read before the call, because the routine moves the stage on and a figure taken afterwards
    // could belong to 4-1.
    const double e = gi.GetShouLingJingYan() * 10;
    const double before = jy();
    ctl->JiangLiJiSuan();
    EXPECT_DOUBLE_EQ(gi.playerData.gq1, 4);
    EXPECT_DOUBLE_EQ(gi.playerData.gq2, 1);
    EXPECT_DOUBLE_EQ(jy() - before, e);
    const std::string head = "获取经验：" + std::to_string(static_cast<long long>(e)) +
                             "\r\n灵兽获取经验：" + std::to_string(static_cast<long long>(e)) +
                             "\r\n获得物品：";
    // Just the beginning is compared, which leaves the list of items after it open.
    EXPECT_EQ(ctl->lblJiangLi->text.substr(0, head.size()), head);
}

// A count of 4 multiplies the experience by four, while 1, 7 and 0 all pay the single amount. A
// count out of range therefore neither cancels the reward nor inflates it.
TEST_F(RewardsTest, IdleBattlesMultiplyByTheMonsterCount) {
    GgInfo& gi = game.ggInfo;
    struct Case {
        int count;
        double factor;
    };
    for (const Case& k : {Case{4, 4}, Case{1, 1}, Case{7, 1}, Case{0, 1}}) {
        game.gameGlobal.yeWaiEmeyXuHao = k.count;
        const double before = jy();
        ctl->JiangLiJiSuan();
        EXPECT_DOUBLE_EQ(jy() - before, gi.GetYeGuaiJingYan() * k.factor) << k.count;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test. For a count of 4 the number is 724 x 4 = 2896.
        EXPECT_EQ(ctl->lblJiangLi->text.rfind(
                      "获取经验：" + std::to_string(static_cast<long long>(724 * k.factor)), 0),
                  0u);
    }
    EXPECT_DOUBLE_EQ(gi.playerData.gq2, 1);  // no stage advance outside the boss battle
}

// Here the routine is reached through a whole battle: the controller has to choose it from
// AttackZhuaGui. The hero's values are high enough to make the win certain on the fixed seed.
TEST_F(RewardsTest, AWonGhostBattleTakesTheGhostReward) {
    heroStats(1000000, 100000, 1000);
    game.gameGlobal.AttackZhuaGui = 1;
    start();
    ASSERT_TRUE(runBattle());
    // Exactly two messages, the victory and then the ghost reward, show that the ordinary reward
    // was not paid as well.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0], "战斗胜利");
    EXPECT_EQ(msgs[1], "获取经验：6210\r\n获得物品：100仙玉");
    EXPECT_EQ(game.gameGlobal.AttackZhuaGui, 0);
    EXPECT_EQ(task("战斗数"), 1);
}

}  // namespace
}  // namespace xiyou::testing
