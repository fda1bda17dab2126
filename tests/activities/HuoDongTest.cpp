// The daily activities: the events panel's rows and claims, the world boss,
// the ghost and treasure-map chains and the furnace, pressed by name in the city.
#include <tuple>

#include "activities/HuoDongPanel.h"
#include "activities/LianDanLuPanel.h"
#include "activities/ShiJieBOSSPopup.h"
#include "activities/ZiDongPopup.h"
#include "rules/HuoDong.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Checks the daily activities: claim rows, world-boss charges, the ghost and treasure-map chains,
// the furnace and login days. Progress sits in the task counters behind gg(), which tests set
// directly and read back after pressing buttons; rewards are measured as gains in the player
// record. Time moves in two separate ways: advancing the loop drives countdowns and fights, while
// tg.clock moves the calendar on which a day's tasks start afresh. A row already on screen is
// redrawn, or its panel reopened, before a test reads its new state. Some tests need no city and
// call the rule functions on a bare TestGame.
constexpr std::int64_t kDay = 24 * 3600;

class HuoDongTest : public CityTest {
protected:
    void SetUp() override {
        enter();
        game.gameGlobal.attackWaitTime = 0.01;
    }
    // Opening through the city button also brings the rows up to date, which is why tests close
    // the panel and call this again after moving the clock.
    HuoDongPanel& openPanel() {
        EXPECT_TRUE(finger.tap(*city, "btnHuoDong"));
        return city->get<HuoDongPanel>("HuoDongPanel");
    }
    ZiDongPopup& zhuaGuiPopup() { return city->get<ZiDongPopup>("ZhuaGuiPopup"); }
    GgInfo& gg() { return game.ggInfo; }
    // Advances in steps of one second instead of one jump, so a countdown gets its turn for each
    // second.
    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) game.loop.advance(1.0);
    }
};

// ---------------------------------------------------------------- the rows

TEST_F(HuoDongTest, EveryRowClaimedGrantsItsRewardOnceAndShowsBothTips) {
    // row counts from 1, while huoDongRows() is indexed from 0. jade is compared with the gain in
    // mxy, fbsp with the gain in the field of that name, and items with inventory gains. tip2 is
    // the second message only; the first, about experience, is worked out in the loop.
    struct Want {
        int row;
        double jade;
        double fbsp;
        std::vector<std::pair<std::string, int>> items;
        std::string tip2;
    };
    const std::vector<Want> table = {
        {1, 200, 0, {}, "完成任务，获得仙玉200"},
        {2, 200, 0, {}, "完成任务，获得仙玉200"},
        {3, 200, 0, {}, "完成任务，获得仙玉200"},
        {4, 200, 0, {}, "完成任务，获得仙玉200"},
        {5, 200, 0, {}, "完成任务，获得仙玉200"},
        {6, 0, 1000, {}, "完成任务，获得法宝碎片1000"},
        {7, 0, 10000, {}, "完成任务，获得法宝碎片10000"},
        {8, 500, 0, {{"dj-xhl", 2}, {"dj-lsxll", 1}}, "完成任务，获得仙玉500,仙葫芦*2,仙柳露*1"},
        {9, 500, 0, {{"dj-bt", 2}}, "完成任务，获得仙玉500，宝图*2"},
        {10, 2000, 0, {{"dj-jzxd", 10}}, "完成任务，获得仙玉2000，九转金丹*10"},
        {11, 1, 0, {}, "完成任务，获得仙玉1"},
    };
    HuoDongPanel& panel = openPanel();
    for (const Want& w : table) {
        SCOPED_TRACE(w.row);
        const HuoDongRow& r = huoDongRows()[static_cast<std::size_t>(w.row - 1)];
        // Progress equal to the requirement is enough to claim. The panel was opened before this
        // change, so the row is redrawn next.
        gg().SetRenWu(r.task, gg().GetRenWuYaoQiu(r.task));
        panel.HuoDongUI(w.row);
        Button& claim = panel.claimButton(w.row);
        ASSERT_FALSE(claim.disabled);
        ASSERT_TRUE(claim.visible);

        // Gains are compared and not totals, because the rows are claimed one after another in one
        // game: row 1 leaves 200 jade for row 2 to start from.
        const double jade = record().mxy;
        const double fbsp = record().fbsp;
        const double jy = record().jy;
        std::vector<double> had;
        for (const auto& [code, n] : w.items) had.push_back(gg().GetWuPinCountNum(code));
        std::vector<std::pair<std::string, double>> tips;
        // The connection is tied to rec, which is declared after tips and so goes first at the end
        // of each pass; the lambda never writes to a vector already destroyed.
        Lifetime rec;
        panel.signalMsg.connect(rec.guard(),
                                [&](const std::string& t, double w) { tips.emplace_back(t, w); });
        const std::string caption = claim.text;
        claim.press();
        EXPECT_DOUBLE_EQ(record().mxy - jade, w.jade);
        EXPECT_DOUBLE_EQ(record().fbsp - fbsp, w.fbsp);
        EXPECT_DOUBLE_EQ(record().jy - jy, gg().GetShouLingJingYan());
        for (std::size_t i = 0; i < w.items.size(); ++i)
            EXPECT_DOUBLE_EQ(gg().GetWuPinCountNum(w.items[i].first) - had[i], w.items[i].second);
        EXPECT_EQ(gg().GetRenWuWanCheng(r.task), 1);
        EXPECT_TRUE(claim.disabled);
        EXPECT_EQ(claim.text, caption) << "a claim only disables";
        const std::string tip1 = "完成任务，获得经验" +
                                 std::to_string(static_cast<long long>(gg().GetShouLingJingYan()));
        // Order counts here, and so does the number sent with each text: the experience tip comes
        // first with 0, the reward tip second with 0.3.
        EXPECT_EQ(tips, (std::vector<std::pair<std::string, double>>{{tip1, 0}, {w.tip2, 0.3}}));

        // A second claim the same day grants nothing.
        const double after = record().mxy + record().fbsp;
        // The button is disabled by now, so the rule is called directly to show that it refuses a
        // repeat by itself.
        const HuoDongClaim again = LingQuHuoDong(gg(), r);
        EXPECT_FALSE(again.granted);
        EXPECT_DOUBLE_EQ(record().mxy + record().fbsp, after);
    }
    // The reward is in the files.
    EXPECT_DOUBLE_EQ(reloadRecord().mxy, record().mxy);
}

TEST_F(HuoDongTest, RowButtonsFollowTheRefreshRule) {
    HuoDongPanel& panel = openPanel();
    // Unfinished, no go button: a disabled "完成".
    EXPECT_EQ(panel.claimButton(1).text, "完成");
    EXPECT_TRUE(panel.claimButton(1).disabled);
    EXPECT_TRUE(panel.claimButton(1).visible);
    EXPECT_EQ(panel.rowPanel(1).get<Label>("lblPHB5").text, "击杀怪物：0/30");
    EXPECT_EQ(panel.rowPanel(1).get<Label>("lblPHB6").text,
              "奖励经验：" + std::to_string(static_cast<long long>(gg().GetShouLingJingYan())));
    // Unfinished with a go button: the disabled "完成" and the go button.
    EXPECT_TRUE(panel.claimButton(8).visible);
    EXPECT_TRUE(panel.claimButton(8).disabled);
    EXPECT_TRUE(panel.goButton(8)->visible);
    EXPECT_EQ(panel.rowPanel(8).get<Label>("lblPHB5").text, "抓鬼任务：0/30");
    // Logged in today: claimable with its own caption.
    EXPECT_FALSE(panel.claimButton(5).disabled);
    EXPECT_EQ(panel.claimButton(5).text, "领取");
    // Reopening does not append the progress twice.
    panel.close();
    // Reopening shows the same panel object, so the reference taken at the start stays usable.
    openPanel();
    EXPECT_EQ(panel.rowPanel(1).get<Label>("lblPHB5").text, "击杀怪物：0/30");
    // A finished row with a go button: the disabled "已完成", the go button hidden.
    gg().SetRenWu("每日宝图任务", 30);
    panel.HuoDongUI(9);
    EXPECT_EQ(panel.claimButton(9).text, "完成") << "claimable: the caption it had";
    // The press disables the button but keeps its caption; 已完成 appears once HuoDongUI(9) redraws
    // the row.
    panel.claimButton(9).press();
    EXPECT_TRUE(panel.claimButton(9).disabled);
    EXPECT_EQ(panel.claimButton(9).text, "完成");
    panel.HuoDongUI(9);
    EXPECT_TRUE(panel.claimButton(9).visible);
    EXPECT_EQ(panel.claimButton(9).text, "已完成");
    EXPECT_FALSE(panel.goButton(9)->visible);
}

// Each day keeps its own claim. The first day pays 10000 and the next another 10000; going back
// and then forward again meets both claims, so the total stays at 20000. If only the latest claim
// were remembered, the step back would pay a third time.
TEST_F(HuoDongTest, TreasureFragmentsClaimableOncePerDayAndNotAgainAfterTheClockGoesBack) {
    HuoDongPanel& panel = openPanel();
    Button& b = city->get<Button>("ButtonHDSongFaBaoSuiPian");
    ASSERT_FALSE(b.disabled);
    b.press();
    EXPECT_DOUBLE_EQ(record().fbsp, 10000);
    panel.close();
    // The button's state is worked out on opening, hence the close and reopen before each check.
    openPanel();
    EXPECT_TRUE(b.disabled);

    // Tomorrow it is claimable again.
    tg.clock.advance(kDay);
    panel.close();
    openPanel();
    ASSERT_FALSE(b.disabled);
    b.press();
    EXPECT_DOUBLE_EQ(record().fbsp, 20000);
    // Back to today: today's reward was taken already.
    tg.clock.advance(-kDay);
    panel.close();
    openPanel();
    EXPECT_TRUE(b.disabled);
    // Pressed although it is disabled: the total must not move.
    b.press();
    EXPECT_DOUBLE_EQ(record().fbsp, 20000);
    // And tomorrow, when it comes, remembers its claim too.
    tg.clock.advance(kDay);
    panel.close();
    openPanel();
    EXPECT_TRUE(b.disabled);
}

// The city's red dot asks whether any row can be claimed without building the
// rows' texts: it answers as the row's 领取 button stands, and adds a new
// day's entry as the row does.
TEST_F(HuoDongTest, TheClaimCheckAnswersAsTheRowsClaimButton) {
    for (const HuoDongRow& r : huoDongRows()) {
        SCOPED_TRACE(std::string(r.task));
        const double need = gg().GetRenWuYaoQiu(r.task);
        // Nothing done, one short, exactly enough and more than enough. For a requirement of 30
        // that is 0, 29, 30 and 35, each tried in three states, so twelve combinations a row.
        for (const double progress : {0.0, need - 1, need, need + 5}) {
            for (const int state : {0, 1, 2}) {  // open, claimed, a day later
                // Each combination starts from a fresh table, so no claim or progress carries over
                // from the one before.
                gg().rwUserData.resetToTable();
                gg().SetRenWu(r.task, progress);
                if (state == 1) gg().SetRenWuWanCheng(r.task);
                if (state == 2) tg.clock.advance(kDay);
                // Asking for the row can itself add an entry for a new day. The list is therefore
                // copied first and put back afterwards, so that both functions start from the same
                // entries.
                const RenWuList before = gg().rwUserData;
                const bool shown = HuoDongUI(gg(), r).claimEnabled;
                const std::vector<RenWuEntry> afterRow = gg().rwUserData.entries();
                gg().rwUserData = before;
                EXPECT_EQ(HuoDongKeLingQu(gg(), r), shown) << progress << " state " << state;
                // The answer alone is not enough: the check must also leave the same entries
                // behind as drawing the row does.
                EXPECT_EQ(gg().rwUserData.entries(), afterRow) << progress << " state " << state;
                // Puts the calendar back, or the days would add up over the loops.
                if (state == 2) tg.clock.advance(-kDay);
            }
        }
    }
}

// Buttons 1, 5 and 10 give their own number. The samples from 11 to 19 fit (button - 9) * 10, so
// 12 gives 30 and 19 gives 100. The end buttons 0 and 20 stand apart with 101 and 1000, and a
// number outside the range gives 0.
TEST(HuoDongRules, WorldBossDifficultyValues) {
    const std::vector<std::pair<int, int>> table = {
        {0, 101}, {1, 1},    {5, 5},     {10, 10}, {11, 20},
        {12, 30}, {19, 100}, {20, 1000}, {21, 0},  {-1, 0},
    };
    for (const auto& [button, value] : table) EXPECT_EQ(ShiJieBOSSValue(button), value) << button;
}

// ---------------------------------------------------------------- world boss

TEST_F(HuoDongTest, TenWorldBossFightsADayChargedAtThePress) {
    ShiJieBOSSPopup* popup = nullptr;
    for (int i = 1; i <= 10; ++i) {
        // Breaks off the fight of the previous pass and clears its flag, so the flag of 1 checked
        // below can only come from the new press.
        city->stopBattleAndResetView();
        game.gameGlobal.AttackShiJieBOSS = 0;
        EXPECT_TRUE(finger.tap(*city, "btnHome"));  // the fight took the player to the idle map
        EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
        popup = &city->get<ShiJieBOSSPopup>("ShiJieBOSSPopup");
        msgs.clear();
        popup->button(1).press();
        // The charge falls at the press: these fights are cut off by the next pass, and the count
        // still rises by one each time.
        EXPECT_EQ(gg().GetRenWu("世界BOSS战斗数"), i);
        EXPECT_FALSE(popup->isOpen());
        EXPECT_EQ(game.gameGlobal.AttackShiJieBOSS, 1);
    }
    city->stopBattleAndResetView();
    game.gameGlobal.AttackShiJieBOSS = 0;
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
    // Another difficulty than the ten before, and still refused: the buttons share one daily
    // count. The refusal starts no fight and leaves the popup open.
    popup->button(20).press();
    EXPECT_EQ(gg().GetRenWu("世界BOSS战斗数"), 10);
    EXPECT_EQ(game.gameGlobal.AttackShiJieBOSS, 0);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->get<Label>("lblSJBOSSCiShu").text, "今日挑战：10/10");
}

TEST(HuoDongRules, TheTenthChargeTipsTenOfTenAndTheEleventhIsRefused) {
    TestGame tg;
    GgInfo& gg = tg.game->ggInfo;
    // From 9, the first charge makes 10, and its tip already includes that charge. The second is
    // refused and leaves the counter at 10, not 11.
    gg.SetRenWu("世界BOSS战斗数", 9);
    HuoDongCharge c = ShiJieBOSSKouCi(gg);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.tip, "每日挑战10/10");
    c = ShiJieBOSSKouCi(gg);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.tip, "已达到每日挑战最大次数！");
    EXPECT_EQ(gg.GetRenWu("世界BOSS战斗数"), 10);
    tg.game->loop.handlerReturned();
}

TEST_F(HuoDongTest, AWorldBossPressDuringASpecialBattleEndsItChargesOneAndFights) {
    makeHeroStrong();
    EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
    auto& popup = city->get<ShiJieBOSSPopup>("ShiJieBOSSPopup");
    popup.button(3).press();
    ASSERT_TRUE(battle().warBegin);
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
    popup.button(5).press();
    // One charge for each press: the fight cut short is not refunded, and the one replacing it is
    // not charged twice.
    EXPECT_EQ(gg().GetRenWu("世界BOSS战斗数"), 2);
    EXPECT_EQ(game.gameGlobal.AttackShiJieBOSS, 5);
    EXPECT_TRUE(battle().warBegin);
}

// ---------------------------------------------------------------- ghost chain

TEST_F(HuoDongTest, TheGhostCountdownGoesOnTheSixthTick) {
    openPanel();
    EXPECT_TRUE(finger.tap(*city, "ButtonZGQW"));
    ZiDongPopup& p = zhuaGuiPopup();
    EXPECT_FALSE(city->get<HuoDongPanel>("HuoDongPanel").isOpen());
    ASSERT_TRUE(p.isOpen());
    EXPECT_EQ(p.goButton().text, "前往(5)");
    EXPECT_EQ(p.get<Label>("lblTip2").text, "0/30");
    // What the win pays: the ghost reward is ten stage-boss rewards.
    EXPECT_EQ(p.get<Label>("lblJL1").text,
              "经验:" + std::to_string(static_cast<long long>(gg().GetShouLingJingYan() * 10)));
    // The caption goes from 5 to 4 on the first tick and reaches 0 on the fifth. Only the sixth
    // closes the popup and starts the fight, so (0) is shown for a full second.
    tick(1);
    EXPECT_EQ(p.goButton().text, "前往(4)");
    tick(4);
    EXPECT_EQ(p.goButton().text, "前往(0)");
    EXPECT_FALSE(battle().warBegin);
    tick(1);
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(game.gameGlobal.AttackZhuaGui, 1);
    EXPECT_TRUE(battle().warBegin);
    EXPECT_EQ(mapName().text, "抓鬼任务");
}

TEST_F(HuoDongTest, ALostGhostFightCountsNothingAndTheNextCountdownOpens) {
    makeHeroWeak();
    openPanel();
    EXPECT_TRUE(finger.tap(*city, "ButtonZGQW"));
    ZiDongPopup& p = zhuaGuiPopup();
    // Pressing the button starts the fight at once, without waiting for the countdown.
    p.goButton().press();
    ASSERT_TRUE(battle().warBegin);
    // The popup opening again is the sign that the fight is over and the chain has moved on.
    ASSERT_TRUE(runUntil([&] { return p.isOpen(); }, 120));
    EXPECT_FALSE(battle().won);
    EXPECT_EQ(city->nowCurrScene, 0);
    EXPECT_EQ(gg().GetRenWu(kZhuaGuiTask), 0);
    EXPECT_EQ(p.goButton().text, "前往(5)");
    EXPECT_TRUE(p.counting());

    // Won this time: counted, and the chain goes on; the win pays what the
    // popup said it would.
    makeHeroStrong();
    // Kept from before the fight, because by the time of the comparison the popup is open again
    // for the next one.
    const std::string promised = p.get<Label>("lblJL1").text;
    const double jyBefore = record().jy;
    tick(6);
    ASSERT_TRUE(battle().warBegin);
    ASSERT_TRUE(runUntil([&] { return p.isOpen(); }, 120));
    EXPECT_EQ(gg().GetRenWu(kZhuaGuiTask), 1);
    EXPECT_EQ("经验:" + std::to_string(static_cast<long long>(record().jy - jyBefore)), promised);
    EXPECT_EQ(p.get<Label>("lblTip2").text, "1/30");
}

TEST_F(HuoDongTest, ClosingTheGhostPopupDuringItsCountdownEndsTheChain) {
    openPanel();
    EXPECT_TRUE(finger.tap(*city, "ButtonZGQW"));
    ZiDongPopup& p = zhuaGuiPopup();
    game.gameGlobal.AttackZhuaGui = 1;  // as a lost fight leaves it
    tick(2);
    EXPECT_TRUE(finger.tap(*city, "btnZGClose"));
    EXPECT_FALSE(p.isOpen());
    // A caption without a number means that no countdown is running.
    EXPECT_EQ(p.goButton().text, "前往");
    EXPECT_EQ(game.gameGlobal.AttackZhuaGui, 0);
    // With the two ticks before closing this makes ten, well past the sixth, so a countdown still
    // alive would have started a fight by now.
    tick(8);
    EXPECT_FALSE(battle().warBegin);
    EXPECT_FALSE(p.isOpen());
}

TEST_F(HuoDongTest, TheChainStopsAtTheDailyLimitAndGoesOnAfterADayChange) {
    gg().SetRenWu(kBaoTuTask, 30);
    // The panel shows no go button for a task done today: the popup opens
    // as the chain itself reopens it, through the host.
    city->openFeature("pnlBaoTu");
    auto& p = city->get<ZiDongPopup>("BaoTuPopup");
    msgs.clear();
    // Six ticks would use up a whole countdown; at 30 of 30 no fight may come of it.
    tick(6);
    EXPECT_TRUE(p.isOpen());
    EXPECT_FALSE(battle().warBegin);
    EXPECT_EQ(game.gameGlobal.AttackBaoTu, 0);
    EXPECT_EQ(p.goButton().text, "前往");

    // Midnight passes while the popup waits: today's count starts again.
    tg.clock.advance(kDay);
    p.goButton().press();
    EXPECT_TRUE(battle().warBegin);
    EXPECT_EQ(game.gameGlobal.AttackBaoTu, 1);
    // The 30 belongs to the day before. The new day reads 0, and the fight just begun has not been
    // won yet, so it is not counted.
    EXPECT_EQ(gg().GetRenWu(kBaoTuTask), 0);
}

// ---------------------------------------------------------------- furnace

TEST_F(HuoDongTest, TheFurnaceTwiceInADayRewardsOnce) {
    openPanel();
    EXPECT_TRUE(finger.tap(*city, "ButtonLDLQW"));
    auto& furnace = city->get<LianDanLuPanel>("LianDanLuPanel");
    ASSERT_TRUE(furnace.isOpen());
    const double jade = record().mxy;
    furnace.btnLianDan().press();
    EXPECT_FALSE(furnace.isOpen());
    // The panel closes at the press, but the reward follows half a second later; the 0.6 run below
    // carries the test past that moment.
    EXPECT_DOUBLE_EQ(record().mxy, jade);  // half a second later
    run(0.6);
    EXPECT_DOUBLE_EQ(record().mxy, jade + 2000);
    EXPECT_DOUBLE_EQ(gg().GetWuPinCountNum("dj-jzxd"), 10);

    openPanel();
    EXPECT_EQ(city->get<Button>("ButtonLDL").text, "已完成");
    // The row is finished, so the panel is opened directly instead of through the go button.
    city->openFeature("pnlLianDanLu");
    furnace.btnLianDan().press();
    run(1);
    EXPECT_DOUBLE_EQ(record().mxy, jade + 2000);
    EXPECT_DOUBLE_EQ(gg().GetWuPinCountNum("dj-jzxd"), 10);
    // The second use is still counted, although it paid nothing.
    EXPECT_EQ(gg().GetRenWu(kLianDanLuTask), 2);
}

TEST_F(HuoDongTest, FishingGoOpensTheFishingPopup) {
    openPanel();
    gg().SetRenWu("每日钓鱼任务", 0);
    EXPECT_TRUE(finger.tap(*city, "ButtonDYQW"));
    // A pointer, so that a popup never built can be told apart from one that is built but closed.
    FeaturePopup* fishing = city->builtFeature("DiaoYuPopup");
    ASSERT_NE(fishing, nullptr);
    EXPECT_TRUE(fishing->isOpen());
    EXPECT_FALSE(city->get<HuoDongPanel>("HuoDongPanel").isOpen());
}

}  // namespace
}  // namespace xiyou::testing

namespace xiyou::testing {
namespace {

// A day is added only if it is later than the last one stored. The second call is a day earlier
// and the third repeats the stored day, so neither counts; the fourth is later and makes the
// second entry.
TEST(HuoDongRules, AClockSetBackCountsNoNewLoginDay) {
    TestGame tg;
    GgInfo& gg = tg.game->ggInfo;
    gg.SetPlayerDengLuTianShu("20260102");
    gg.SetPlayerDengLuTianShu("20260101");
    gg.SetPlayerDengLuTianShu("20260102");
    gg.SetPlayerDengLuTianShu("20260103");
    EXPECT_EQ(gg.playerData.dlts, (std::vector<std::string>{"20260102", "20260103"}));
    tg.game->loop.handlerReturned();
}

}  // namespace
}  // namespace xiyou::testing
