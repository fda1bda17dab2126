// The idle stage panel: the stage boss, the auto-challenge chain, the
// encounter toggle and the speed-up.
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

class StageTest : public CityTest {
protected:
    void SetUp() override {
        enter();
        EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    }
    void openBoss() { EXPECT_TRUE(finger.tap(*city, "btnGuanQiaShouLing")); }
    void challenge() { EXPECT_TRUE(finger.tap(shouLing().btnGQSLIn())); }
    // Steps until the stage-boss battle that is running now has closed.
    bool bossBattleCloses() {
        return runUntil([this] { return game.gameGlobal.AttackShouLing == 0 && battleClosed(); },
                        120);
    }
};

TEST_F(StageTest, ThePopupTellsWhatTheStageBossIsWorth) {
    record().gq1 = 3;
    record().gq2 = 7;
    openBoss();
    EXPECT_TRUE(shouLing().visible);
    EXPECT_EQ(city->get<Label>("lblGuanQia").text, "3-7");
    const long long jy = static_cast<long long>(game.ggInfo.GetShouLingJingYan());
    EXPECT_EQ(shouLing().lblGQSLShuoMing().text, "关卡：3-7\r\n怪物等级：27\r\n获得经验：" +
                                                     std::to_string(jy * 10) + "\r\n离线经验：" +
                                                     std::to_string(jy * 6) + "/分钟");
    shouLing().btnGQSLClose().press();
    EXPECT_FALSE(shouLing().visible);
}

TEST_F(StageTest, TheBossAtOneNineGivesTwoOne) {
    makeHeroStrong();
    record().gq2 = 9;
    const double jy = record().jy;
    const double reward = game.ggInfo.GetShouLingJingYan() * 10;
    openBoss();
    challenge();
    EXPECT_FALSE(shouLing().visible);  // not ticked: the popup closes
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 1);
    ASSERT_TRUE(battle().warBegin);
    EXPECT_FALSE(city->get<Node>("GuanQiaPanel").visible);
    EXPECT_EQ(battle().placedMonsters(), 5);
    ASSERT_TRUE(bossBattleCloses());
    EXPECT_DOUBLE_EQ(record().gq1, 2);
    EXPECT_DOUBLE_EQ(record().gq2, 1);
    EXPECT_EQ(city->get<Label>("lblGuanQia").text, "2-1");
    EXPECT_TRUE(city->get<Node>("GuanQiaPanel").visible);
    EXPECT_EQ(city->nowCurrScene, 1);
    EXPECT_DOUBLE_EQ(record().jy, jy + reward);
}

TEST_F(StageTest, AChallengeEndsARunningIdleBattleAtOnce) {
    city->timerYeGuai = 3;
    run(1.05);
    ASSERT_TRUE(battle().warBegin);
    ASSERT_EQ(game.gameGlobal.AttackShouLing, 0);
    run(4);  // the idle battle is under way
    const double jy = record().jy;
    openBoss();
    challenge();
    // The idle battle is gone with no reward; the boss fight starts afresh.
    EXPECT_TRUE(battle().warBegin);
    EXPECT_FALSE(battle().attakEnd);
    EXPECT_EQ(battle().attackHuiHeNum, 1);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 1);
    EXPECT_EQ(battle().placedMonsters(), 5);
    EXPECT_DOUBLE_EQ(record().jy, jy);
}

TEST_F(StageTest, AutoChallengeGoesOnAfterEveryVictoryAndStopsAtADefeat) {
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));  // only the chain starts battles
    makeHeroStrong();
    openBoss();
    EXPECT_TRUE(finger.tap(shouLing().cbZiDongTiaoZhan()));
    challenge();
    EXPECT_TRUE(shouLing().visible);  // ticked: the popup stays open
    // Three bosses in a row, each challenged by the chain itself.
    ASSERT_TRUE(runUntil([this] { return record().gq2 >= 4; }, 200));
    EXPECT_TRUE(shouLing().cbZiDongTiaoZhan().checked);
    // The popup left open follows the chain's stage.
    ASSERT_TRUE(runUntil([this] { return battleClosed(); }, 60));
    EXPECT_TRUE(
        shouLing().lblGQSLShuoMing().text.starts_with("关卡：" + city->guanQiaText() + "\r"))
        << shouLing().lblGQSLShuoMing().text;
    EXPECT_NE(city->guanQiaText(), "1-1");

    // Now the hero cannot win: the next boss beats him and the chain stops.
    makeHeroWeak();
    const double stage = game.ggInfo.stageNumber();
    ASSERT_TRUE(runUntil([this] { return !shouLing().cbZiDongTiaoZhan().checked; }, 200));
    run(10);
    EXPECT_FALSE(battle().warBegin);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
    EXPECT_LE(game.ggInfo.stageNumber(), stage + 1);
    const double after = game.ggInfo.stageNumber();
    run(30);
    EXPECT_EQ(game.ggInfo.stageNumber(), after);
    EXPECT_FALSE(battle().warBegin);
}

TEST_F(StageTest, SpeedUpCyclesThroughFourSpeedsAndBack) {
    struct Step {
        const char* caption;
        double factor;
        const char* tip;
    };
    const Step steps[] = {{"加速X3", 3, nullptr},
                          {"加速X4", 3.5, "飞升尊享：加速X4"},
                          {"加速X5", 4, "飞升尊享：加速X5"},
                          {"加速X2", 2, nullptr}};
    Button& b = city->get<Button>("btnJiaSu");
    EXPECT_EQ(b.text, "加速X2");
    for (const Step& s : steps) {
        const int tips = city->tipCount();
        b.press();
        EXPECT_EQ(b.text, s.caption);
        EXPECT_DOUBLE_EQ(game.gameGlobal.attackSpeedScale, s.factor);
        EXPECT_EQ(city->tipCount(), tips + (s.tip ? 1 : 0)) << s.caption;
    }
    // The timing of a dash stays as it was worked out at start.
    EXPECT_DOUBLE_EQ(game.gameGlobal.moveTime, 0.15);
    // A caption from elsewhere restarts the cycle.
    b.text = "加速";
    b.press();
    EXPECT_EQ(b.text, "加速X2");
}

}  // namespace
}  // namespace xiyou::testing
