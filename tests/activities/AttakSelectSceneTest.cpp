// The tower's floor select: pages with wrap-around, floors won disabled, the
// refusal while a special battle runs, and the return to the city view.
#include "activities/AttakSelectScene.h"
#include "activities/ShiJieBOSSPopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Starts each test inside the city and opens the tower through its city button, as a player would.
// The popup's messages are gathered in tips, which is how the refusal tests see why a pick was
// turned down.
class TowerTest : public CityTest {
protected:
    void SetUp() override {
        enter();
        game.gameGlobal.attackWaitTime = 0.01;
    }
    // Each call connects another listener, so a test that compares tips exactly should open the
    // tower once.
    AttakSelectScene& openTower() {
        EXPECT_TRUE(finger.tap(*city, "btnWuShenTan"));
        auto& t = city->get<AttakSelectScene>("AttakSelectScene");
        t.signalMsg.connect(life.guard(),
                            [this](const std::string& m, double) { tips.push_back(m); });
        return t;
    }
    std::vector<std::string> tips;
};

TEST_F(TowerTest, PagesWrapAroundBothWays) {
    AttakSelectScene& t = openTower();
    EXPECT_EQ(t.page(), 1);
    EXPECT_TRUE(t.get<Panel>("Panel1").visible);
    // From page 1 the four taps go 2, 3, 4 and back to 1, so the last one is the wrap.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(finger.tap(t, "btnNext"));
    EXPECT_EQ(t.page(), 1);
    EXPECT_TRUE(t.get<Panel>("Panel1").visible);
    EXPECT_FALSE(t.get<Panel>("Panel2").visible);
    EXPECT_TRUE(finger.tap(t, "btnPrev"));
    EXPECT_EQ(t.page(), 4);
    EXPECT_TRUE(t.get<Panel>("Panel4").visible);
    // After stepping back from page 1 to page 4, the panel just left lies 400 to the right of the
    // one shown.
    EXPECT_DOUBLE_EQ(t.get<Panel>("Panel1").position.x - t.get<Panel>("Panel4").position.x, 400);
    // Every floor has its button, once, on one of the pages.
    for (int n = 1; n <= AttakSelectScene::kFloors; ++n)
        ASSERT_NE(t.findAs<Button>("Button" + std::to_string(n)), nullptr);
    // With the loop above, this keeps kFloors from passing 50: a larger value would demand a
    // Button51 there and fail here.
    EXPECT_EQ(t.findAs<Button>("Button51"), nullptr);
}

TEST_F(TowerTest, AFloorWonCannotBePickedAgain) {
    game.ggInfo.SetPlayerWuShenTan(3);
    game.loop.handlerReturned();
    AttakSelectScene& t = openTower();
    Button& b3 = t.get<Button>("Button3");
    EXPECT_TRUE(b3.disabled);
    EXPECT_FALSE(t.get<Button>("Button4").disabled);
    // Pressed directly rather than tapped, so the button itself has to ignore the press: no floor
    // is chosen, no battle begins and the popup stays open.
    b3.press();
    EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
    EXPECT_FALSE(battle().warBegin);
    EXPECT_TRUE(t.isOpen());
}

TEST_F(TowerTest, AFloorWonOrLostReturnsToTheCityView) {
    // The strong hero wins floor 1, then the weak one loses floor 2. The floors differ because
    // floor 1 is closed after the first round.
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong);
        if (strong) {
            makeHeroStrong();
        } else {
            makeHeroWeak();
        }
        const int floor = strong ? 1 : 2;
        const std::string name = "Button" + std::to_string(floor);
        AttakSelectScene& t = openTower();
        t.get<Button>(name).press();
        EXPECT_FALSE(t.isOpen());
        ASSERT_TRUE(battle().warBegin);
        EXPECT_EQ(mapName().text, "武神塔");
        EXPECT_EQ(city->nowCurrScene, 1);
        // The fight has up to 120 seconds to close. Only then is the scene expected back at 0 and
        // the chosen floor cleared, whether it was won or lost.
        ASSERT_TRUE(runUntil([this] { return battleClosed(); }, 120));
        EXPECT_EQ(city->nowCurrScene, 0);
        EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
        EXPECT_EQ(game.ggInfo.GetPlayerWuShenTan(floor), strong ? 1 : 0);
        // A floor is closed for good once won; a lost one may be fought again.
        openTower();
        // Read through the reference taken before the fight, so this relies on the city showing
        // the same popup object again.
        EXPECT_EQ(t.get<Button>(name).disabled, strong);
        EXPECT_TRUE(finger.tap(t, "UIASFanHui"));
        EXPECT_FALSE(t.isOpen());
        EXPECT_EQ(city->nowCurrScene, 0);
        makeHeroWeak();
    }
}

TEST_F(TowerTest, AFloorPickedWhileASpecialBattleRunsIsRefused) {
    makeHeroStrong();
    EXPECT_TRUE(finger.tap(*city, "btnShiJieBOSS"));
    city->get<ShiJieBOSSPopup>("ShiJieBOSSPopup").button(2).press();
    ASSERT_TRUE(game.gameGlobal.attakWarBegin);
    // Going home leaves the world-boss fight running, which is the state the pick must be refused
    // in.
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    AttakSelectScene& t = openTower();
    EXPECT_TRUE(finger.tap(t, "Button5"));
    EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
    EXPECT_EQ(tips, std::vector<std::string>{"正在进行挑战..."});
    EXPECT_TRUE(t.isOpen());
}

TEST_F(TowerTest, AFloorPickedWhileAnIdleBattleIsStillFightingIsRefused) {
    makeHeroStrong();
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    // With the timer at 3, the idle battle is expected to begin within the 3 seconds allowed
    // below.
    city->timerYeGuai = 3;
    ASSERT_TRUE(runUntil([this] { return game.gameGlobal.attakWarBegin; }, 3));
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    AttakSelectScene& t = openTower();
    EXPECT_TRUE(finger.tap(t, "Button1"));
    EXPECT_EQ(game.gameGlobal.AttackGuanQia, 0);
    EXPECT_EQ(tips, std::vector<std::string>{"正在进行挑战..."});
}

}  // namespace
}  // namespace xiyou::testing
