// The achievements screen: stage, login, power and digging goals, their
// claims and the titles they unlock, the tabs.
#include "activities/ChengJiuPopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Opens the achievements screen from the city and finds goals by their row label. Tests that call
// enter() again get the screen rebuilt from the record, which shows whether a claim outlasts the
// popup it was made in.
class ChengJiuTest : public CityTest {
protected:
    void SetUp() override { enter(); }
    ChengJiuPopup& openIt() {
        closeAll();  // the welcome panel of a returning player
        EXPECT_TRUE(finger.tap(*city, "btnChengJiu"));
        auto& p = city->get<ChengJiuPopup>("ChengJiuPopup");
        // Reopening the same popup must not connect a second listener, or each message would land
        // in tips twice. A popup at another address is connected afresh.
        if (connected_ != &p) {
            p.signalMsg.connect(life.guard(),
                                [this](const std::string& t, double) { tips.push_back(t); });
            connected_ = &p;
        }
        return p;
    }
    Button& button(ChengJiuPopup& p, const std::string& label) {
        Node* row = p.row(label);
        EXPECT_NE(row, nullptr) << label;
        return row->get<Button>("Button");
    }
    std::vector<std::string> tips;
    const ChengJiuPopup* connected_ = nullptr;
};

TEST_F(ChengJiuTest, TheFirstStageGoalIsClaimableFromStageTwoOne) {
    struct Case {
        int gq1, gq2;
        bool claimable;
    };
    for (const Case c : {Case{1, 9, false}, Case{2, 1, true}, Case{3, 5, true}}) {
        // The trace number packs both fields: 19, 21 and 35 for the three cases.
        SCOPED_TRACE(c.gq1 * 10 + c.gq2);
        record().gq1 = c.gq1;
        record().gq2 = c.gq2;
        enter();  // the goals are weighed as the city builds the screen
        ChengJiuPopup& p = openIt();
        Button& b = button(p, "关卡首领进度：10");
        EXPECT_EQ(b.disabled, !c.claimable);
        EXPECT_EQ(b.text, c.claimable ? "完成" : "未完成");
        // The 300 goal stays out of reach in all three cases, so reaching the first goal does not
        // open the later one.
        EXPECT_TRUE(button(p, "关卡首领进度：300").disabled);
        p.close();
    }
}

TEST_F(ChengJiuTest, AStageGoalPaysOnce) {
    record().gq1 = 2;
    record().gq2 = 1;
    ChengJiuPopup& p = openIt();
    button(p, "关卡首领进度：10").press();
    EXPECT_EQ(tips, std::vector<std::string>{"获得仙玉1000"});
    EXPECT_DOUBLE_EQ(record().mxy, 1000);
    EXPECT_EQ(game.ggInfo.GetRenWuWanCheng("关卡首领进度：10"), 1);
    p.close();
    // Rebuilding the city shows that the claim is read from the record and not from the old
    // button. The reloaded record still holds 1000, so the reward was saved once.
    enter();
    ChengJiuPopup& again = openIt();
    EXPECT_EQ(button(again, "关卡首领进度：10").text, "已完成");
    EXPECT_TRUE(button(again, "关卡首领进度：10").disabled);
    EXPECT_DOUBLE_EQ(reloadRecord().mxy, 1000);
}

TEST_F(ChengJiuTest, APowerTitleStaysEarnedAfterThePowerFalls) {
    makeHeroStrong();
    ChengJiuPopup& p = openIt();
    EXPECT_TRUE(finger.tap(p, "btnCJZLCJ"));
    EXPECT_TRUE(p.list(3).visible);
    EXPECT_FALSE(p.list(1).visible);
    Button& b = button(p, "战力数：1000");
    ASSERT_FALSE(b.disabled);
    b.press();
    EXPECT_EQ(tips, std::vector<std::string>{"获得称号：凡仙"});
    EXPECT_TRUE(GgInfo::ArrayHas(record().jscw, "凡仙"));
    EXPECT_TRUE(GgInfo::ArrayHas(reloadRecord().jscw, "凡仙"));
    EXPECT_EQ(game.ggInfo.GetRenWu("成就战力数"), 1);

    // The power now falls below the goal already claimed. The 1000 row must stay finished because
    // the claim is stored, while the unclaimed 3000 row follows the present power.
    makeHeroWeak();
    p.close();
    enter();
    ChengJiuPopup& again = openIt();
    EXPECT_EQ(button(again, "战力数：1000").text, "已完成");
    EXPECT_TRUE(button(again, "战力数：1000").disabled);
    EXPECT_EQ(button(again, "战力数：3000").text, "未完成");
}

TEST_F(ChengJiuTest, DiggingGoalsUnlockTheTreasureTitles) {
    // Twelve digs reach the goals of 1 and 10 but not 50. The goal of 10 is then claimed with 1
    // still unclaimed, so these need no order, unlike the login goals.
    record().btsl = 12;
    ChengJiuPopup& p = openIt();
    EXPECT_FALSE(button(p, "挖宝数量：1").disabled);
    EXPECT_FALSE(button(p, "挖宝数量：10").disabled);
    EXPECT_TRUE(button(p, "挖宝数量：50").disabled);
    button(p, "挖宝数量：10").press();
    EXPECT_TRUE(GgInfo::ArrayHas(record().jscw, "上班探宝藏"));
}

TEST_F(ChengJiuTest, LoginGoalsAreTakenInOrderAndNeverTwice) {
    record().dlts = {"20251229", "20251230", "20251231"};
    ChengJiuPopup& p = openIt();
    EXPECT_FALSE(button(p, "登录天数：1").disabled);
    // Three days are on record, yet the 3-day goal is closed until the 1-day goal has been
    // claimed. That claim opens it at once, without reopening the screen.
    EXPECT_TRUE(button(p, "登录天数：3").disabled);
    button(p, "登录天数：1").press();
    EXPECT_EQ(button(p, "登录天数：1").text, "已完成");
    ASSERT_FALSE(button(p, "登录天数：3").disabled);
    button(p, "登录天数：3").press();
    // The two claims pay 2000 together, and the same sum is expected after the screen is closed
    // and reopened.
    EXPECT_DOUBLE_EQ(record().mxy, 2000);
    p.close();
    openIt();
    EXPECT_EQ(button(p, "登录天数：3").text, "已完成");
    EXPECT_TRUE(button(p, "登录天数：7").disabled);
    EXPECT_DOUBLE_EQ(record().mxy, 2000);
}

TEST_F(ChengJiuTest, TheCollectionTabsShowWhatIsOwned) {
    // The owned list counts from 0 and the rows from 1, so entry 0 is row pnlCJ4_1 and row 2 stays
    // unowned.
    record().ktcw = {0};
    ChengJiuPopup& p = openIt();
    EXPECT_TRUE(finger.tap(p, "btnCJCWCJ"));
    EXPECT_EQ(p.tab(), 4);
    Node& first = p.list(4).content().get<Node>("pnlCJ4_1");
    EXPECT_EQ(first.get<Button>("Button").text, "已拥有");
    EXPECT_EQ(p.list(4).content().get<Node>("pnlCJ4_2").get<Button>("Button").text, "未拥有");
    // An owned entry has nothing to claim, so its button only shows the state.
    EXPECT_TRUE(first.get<Button>("Button").disabled);
}

}  // namespace
}  // namespace xiyou::testing
