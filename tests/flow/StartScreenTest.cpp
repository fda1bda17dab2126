/*
 * Plays the start screen, the change between screens and the city's pause menu on a whole game,
 * with taps and time moved by hand. A test finds controls by name, lets the finger tap them and
 * then advances the loop, so that timers and the cover run in known steps. Picking a zone sets the
 * save files' names, loads them, shows a notice if a file was damaged, and only then leads to the
 * city. The results are read from labels, from the files in the test's directory and from the
 * current screen. A TestGame is built anew for each test, so no flag or save passes from one to
 * the next.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "flow/CityOverlay.h"
#include "flow/SaveNoticePopup.h"
#include "flow/StartScreen.h"
#include "save/GameSaves.h"
#include "support/Finger.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

using testing::TestGame;

// The label goes from two dots to three to four and back to two. A text outside that cycle, such
// as one with a single dot, comes back unchanged, so the timer cannot spoil other words.
TEST(StartScreenTest, LoadingLabelCyclesEveryThreeTenthsAndLeavesOtherTextsAlone) {
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"初始化..", "初始化..."},
                          {"初始化...", "初始化...."},
                          {"初始化....", "初始化.."},
                          {"初始化.", "初始化."},
                          {"加载中", "加载中"}};
    for (const auto& c : cases) EXPECT_EQ(StartScreen::nextLoadingText(c.from), c.to) << c.from;

    TestGame t;
    Game& g = *t.game;
    auto& label = g.tree.currentScreen()->get<Label>("LabelLoading");
    EXPECT_EQ(label.text, "初始化..");
    // The first change is due at 0.3 s: at 0.29 the text is still the old one, at 0.31 it has
    // moved on by one.
    g.loop.advance(0.29);
    EXPECT_EQ(label.text, "初始化..");
    g.loop.advance(0.02);
    EXPECT_EQ(label.text, "初始化...");
    // This goes from 0.31 s to 0.91 s and so passes the changes at 0.6 and 0.9: three dots become
    // four, then two again.
    g.loop.advance(0.6);
    EXPECT_EQ(label.text, "初始化..");
}

TEST(StartScreenTest, LoadingDotsSettleAfterTwoRoundsAndStayStill) {
    TestGame t;
    Game& g = *t.game;
    auto& screen = static_cast<StartScreen&>(*g.tree.currentScreen());
    auto& label = screen.get<Label>("LabelLoading");
    // The list starts with the text already on show, so back() is valid in the loop and the first
    // expected entry is the text before any change.
    std::vector<std::string> shown{label.text};
    for (int i = 0; i < 12 * 20; ++i) {  // twelve seconds in steps of 0.05 s
        // A step must stay shorter than the 0.3 s between changes, or a text could come and go
        // without being recorded.
        g.loop.advance(0.05);
        if (label.text != shown.back()) shown.push_back(label.text);
    }
    // Two rounds of three texts, then the final one. The rest of the twelve seconds must add no
    // further entry, which shows that the timer has stopped.
    const std::vector<std::string> expected = {"初始化..",
                                               "初始化...",
                                               "初始化....",
                                               "初始化..",
                                               "初始化...",
                                               "初始化....",
                                               StartScreen::kLoadedText};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(screen.loadingFinished());
    EXPECT_TRUE(label.visible);
}

TEST(StartScreenTest, PickingAZoneEndsTheLoadingDotsAtOnce) {
    TestGame t;
    Game& g = *t.game;
    auto& screen = static_cast<StartScreen&>(*g.tree.currentScreen());
    auto& label = screen.get<Label>("LabelLoading");
    // Stays short of the first change at 0.3 s. The later advance to 0.4 s crosses it, so dots
    // that still ran would alter the text.
    g.loop.advance(0.1);
    EXPECT_TRUE(testing::Finger(g.tree).tap(screen, "btnQu1"));
    g.loop.handlerReturned();
    EXPECT_TRUE(screen.loadingFinished());
    EXPECT_FALSE(label.visible);
    const std::string text = label.text;
    g.loop.advance(0.3);  // the screen stays up until the cover is over it
    // The label belongs to this screen, so the test has to stop here if the screen was replaced,
    // before the label is read again.
    ASSERT_EQ(g.tree.currentScreen(), &screen);
    EXPECT_EQ(label.text, text);
}

// The second zone has quHao "1", which goes between the file's name and its extension:
// save-info.json becomes save-info1.json. The first zone's names carry no suffix.
TEST(StartScreenTest, SecondZoneReadsAndWritesTheFilesWithSuffixOne) {
    TestGame t;
    Game& g = *t.game;
    EXPECT_EQ(g.saves.savePathInfo.filename(), "save-info.json");
    EXPECT_TRUE(testing::Finger(g.tree).tap(*g.tree.currentScreen(), "btnQu2"));
    g.loop.handlerReturned();
    EXPECT_EQ(g.gameGlobal.quHao, "1");
    EXPECT_EQ(g.saves.savePathDJL.filename(), "save-djl1.json");
    EXPECT_EQ(g.saves.savePathZBL.filename(), "save-zbl1.json");
    EXPECT_EQ(g.saves.savePathInfo.filename(), "save-info1.json");
    EXPECT_EQ(g.saves.savePathRW.filename(), "save-rw1.json");
    EXPECT_EQ(g.saves.savePathInfo.parent_path(), t.dir.path());
    // The first start gives the starting inventory, written at once.
    EXPECT_TRUE(std::filesystem::exists(t.dir.path() / "save-djl1.json"));
    // The first zone's files must not appear: the new paths have to be in place before the
    // starting inventory is written.
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / "save-djl.json"));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / "save-info.json"));
    t.run(1);
    EXPECT_EQ(g.sceneChanger.currentId(), ScreenId::MainGame);
}

TEST(StartScreenTest, PrivacyPopupOpensCentredAndCloses) {
    TestGame t;
    Game& g = *t.game;
    Screen& s = *g.tree.currentScreen();
    auto& pop = s.get<Popup>("YinSiPopup");
    EXPECT_FALSE(pop.visible);
    EXPECT_TRUE(testing::Finger(g.tree).tap(s, "btnYSCL"));
    EXPECT_TRUE(pop.visible);
    EXPECT_DOUBLE_EQ(pop.globalRect().center().x, 180);
    // While it is shown the zone buttons behind it take no press.
    for (const char* name : {"btnQu1", "btnQu2"}) {
        // The hit may be the popup itself or a control inside it, so the loop below climbs the
        // parents and accepts the popup at any height.
        Control* hit = g.tree.hitTest(s.get<Button>(name).globalRect().center());
        ASSERT_NE(hit, nullptr);
        bool onPopup = false;
        for (Node* n = hit; n; n = n->parent()) onPopup |= n == &pop;
        EXPECT_TRUE(onPopup) << name << " took a press through the popup";
    }
    EXPECT_TRUE(testing::Finger(g.tree).tap(s, "btnYSCLClose"));
    EXPECT_FALSE(pop.visible);
}

TEST(StartScreenTest, ASetAsideSaveIsToldBeforeTheCityOpens) {
    TestGame t;
    Game& g = *t.game;
    const auto info = t.dir.path() / "save-info.json";
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the tap makes the game read them.
        std::ofstream(info, std::ios::binary) << "\x01\x02 no save at all";
        // The task file is readable but one entry is broken.
        std::ofstream(t.dir.path() / "save-rw.json", std::ios::binary)
            << R"("[[\"杀敌数\",{\"num\":\"x\"}]]")";
    }
    Screen& s = *g.tree.currentScreen();
    auto& notice = s.get<FeaturePopup>("SaveNoticePopup");
    EXPECT_FALSE(notice.visible);
    EXPECT_TRUE(testing::Finger(g.tree).tap(s, "btnQu1"));
    g.loop.handlerReturned();
    ASSERT_TRUE(notice.visible);
    const std::string text = s.get<Label>("lblSaveNoticeText").text;
    // The report names the place the unreadable record was moved to. The player must be told both
    // that file name and its directory, or the old save could not be found again.
    const auto moved = g.saves.lastLoad(SaveFile::Info).movedTo;
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(std::filesystem::exists(moved));
    EXPECT_NE(text.find("角色存档无法读取"), std::string::npos) << text;
    EXPECT_NE(text.find(moved.filename().string()), std::string::npos) << text;
    EXPECT_NE(text.find(t.dir.path().string()), std::string::npos) << text;
    EXPECT_NE(text.find("任务存档中有 1 项数据无法识别"), std::string::npos) << text;
    EXPECT_EQ(text.find("背包存档"), std::string::npos) << text;  // a first start is no problem
    // A full second is enough for a scene change elsewhere in these tests, so still not being in
    // the city shows that the change waits for the OK button.
    t.run(1);
    EXPECT_NE(g.sceneChanger.currentId(), ScreenId::MainGame);
    EXPECT_TRUE(testing::Finger(g.tree).tap(s, "btnSaveNoticeOK"));
    EXPECT_FALSE(notice.visible);
    t.run(1);
    EXPECT_EQ(g.sceneChanger.currentId(), ScreenId::MainGame);
}

TEST(StartScreenTest, ALastGoodCopyIsToldAndAWholeReadIsNot) {
    TestGame t;
    Game& g = *t.game;
    // Nothing has been loaded yet, and an empty text means there is nothing to tell. The same must
    // hold after the clean reload further down.
    EXPECT_EQ(SaveNoticePopup::noticeText(g.saves, t.dir.path()), "");
    g.saves.duqvshujv_all();
    g.ggInfo.playerData.dj = 7;
    // Saved twice because the backup is the save before the latest one: after the second round
    // both the record and its backup hold level 7.
    for (int i = 0; i < 2; ++i) {
        g.saves.baocunshujv_info();
        ASSERT_TRUE(g.saves.flushSaves());
    }
    g.saves.duqvshujv_all();
    EXPECT_EQ(SaveNoticePopup::noticeText(g.saves, t.dir.path()), "");
    // Only the record is spoilt. Its backup stays whole, so the load can fall back to it and level
    // 7 survives.
    std::ofstream(g.saves.savePathInfo, std::ios::binary) << "broken";
    g.saves.duqvshujv_info();
    const std::string text = SaveNoticePopup::noticeText(g.saves, t.dir.path());
    EXPECT_NE(text.find("角色存档无法读取，已载入上一次的备份"), std::string::npos) << text;
    EXPECT_EQ(g.ggInfo.playerData.dj, 7);
    // A record missing next to its whole backup (a write cut short) says so.
    g.saves.flushSaves();
    // A missing record is told in other words than an unreadable one (缺失, not 无法读取), though both
    // end with the backup being loaded.
    std::filesystem::remove(g.saves.savePathInfo);
    g.saves.duqvshujv_info();
    EXPECT_NE(
        SaveNoticePopup::noticeText(g.saves, t.dir.path()).find("角色存档缺失，已载入上一次的备份"),
        std::string::npos);
}

class SceneChangeTest : public ::testing::Test {
protected:
    TestGame t;
    // Bound to the game inside t, so t must stay declared before it: members are initialised in
    // the order of their declaration.
    Game& g = *t.game;
};

// A change has two halves of kCoverTime each. The cover runs forwards over the old screen, the
// screens are swapped under it, and it then runs backwards off the new one before it is hidden
// with its labels.
TEST_F(SceneChangeTest, CoverGoesOverThenTheScreenIsReplacedThenItComesOff) {
    SceneChanger& sc = g.sceneChanger;
    Screen* start = g.tree.currentScreen();
    EXPECT_FALSE(sc.cover().visible);
    EXPECT_FALSE(sc.lblTipMsg().visible);

    g.gameGlobal.ShuXingScene();
    EXPECT_TRUE(sc.cover().visible);
    EXPECT_TRUE(sc.lblTipMsg().visible);
    EXPECT_TRUE(sc.lblTipMsg2().visible);
    EXPECT_FALSE(sc.cover().backwards());
    g.loop.advance(SceneChanger::kCoverTime / 2);
    EXPECT_EQ(g.tree.currentScreen(), start) << "replaced before the cover was over";
    // The extra millisecond takes the clock clearly past the end of the first half, whatever the
    // rounding of the two halves.
    g.loop.advance(SceneChanger::kCoverTime / 2 + 0.001);
    // From here on the old pointer is only compared and must not be followed, since its screen has
    // been replaced.
    EXPECT_NE(g.tree.currentScreen(), start);
    EXPECT_EQ(g.tree.currentScreen()->name, "ShuXingScene");
    EXPECT_TRUE(sc.cover().backwards());
    EXPECT_TRUE(sc.cover().visible);
    g.loop.advance(SceneChanger::kCoverTime);
    EXPECT_FALSE(sc.cover().visible);
    EXPECT_FALSE(sc.lblTipMsg().visible);
    EXPECT_FALSE(sc.lblTipMsg2().visible);
}

// The second request comes 0.1 s into the first. After both have had time to end, the later target
// must be showing, with no cover left and no change pending.
TEST_F(SceneChangeTest, SecondChangeDuringTheFirstRunsItsOwnStepsAndEndsOnItsTarget) {
    g.gameGlobal.ShuXingScene();
    g.loop.advance(0.1);
    g.gameGlobal.DaoJuLanScene();
    t.run(2);
    EXPECT_EQ(g.tree.currentScreen()->name, "DaoJuLanScene");
    EXPECT_FALSE(g.sceneChanger.cover().visible);
    EXPECT_FALSE(g.sceneChanger.changing());
}

TEST_F(SceneChangeTest, MapSceneSetsAllFiveMonsterGroupsAliveAgainAndLoadKeepsThem) {
    GameGlobal& gg = g.gameGlobal;
    // One group is marked dead before each call, so the test can tell a call that keeps the flags
    // from one that sets them all.
    gg.yeWaiEmey2Alive = false;
    gg.AttakMapGameSceneLoad();
    EXPECT_FALSE(gg.yeWaiEmey2Alive);
    gg.yeWaiEmey4Alive = false;
    gg.AttakMapGameScene();
    EXPECT_TRUE(gg.yeWaiEmey1Alive && gg.yeWaiEmey2Alive && gg.yeWaiEmey3Alive &&
                gg.yeWaiEmey4Alive && gg.yeWaiEmey5Alive);
}

TEST(GameGlobalTest, SpecialBattleFlagsAndTimingValues) {
    TestGame t;
    GameGlobal& gg = t.game->gameGlobal;
    EXPECT_FALSE(gg.IsTeShuZhanDou());
    gg.AttackShouLing = 2;
    EXPECT_FALSE(gg.IsTeShuZhanDou()) << "only a stage-boss flag of 1 asks for the boss";
    gg.AttackShouLing = 1;
    EXPECT_TRUE(gg.IsTeShuZhanDou());
    gg.AttackShouLing = 0;
    // Here 3 counts, unlike for the boss flag above, where a 2 was not enough.
    gg.AttackGuanQia = 3;
    EXPECT_TRUE(gg.IsTeShuZhanDou());
    gg.AttackGuanQia = 0;
    // Each flag is set alone and cleared again, so that none can answer for the next one.
    for (int* flag : {&gg.AttackShiJieBOSS, &gg.AttackZhuaGui, &gg.AttackBaoTu}) {
        *flag = 1;
        EXPECT_TRUE(gg.IsTeShuZhanDou());
        *flag = 0;
    }
    EXPECT_DOUBLE_EQ(gg.attackSpeedScale, 2);
    gg.attackSpeedScale = 4;
    // These times are read after the scale was raised to 4, so they are the values that must hold
    // at that scale.
    EXPECT_DOUBLE_EQ(gg.moveTime, 0.15);
    EXPECT_DOUBLE_EQ(gg.attackTime, 0.15);
    EXPECT_DOUBLE_EQ(gg.attackWaitTime, 0.5);
    EXPECT_DOUBLE_EQ(gg.healthLableTime, 1);
}

class PauseMenuTest : public ::testing::Test {
protected:
    // Picks the first zone and waits until the city is up. The overlay is looked up in the overlay
    // layer, not in the current screen. A failed ASSERT here keeps the test body from running, so
    // the tests may use the pointer without a check.
    void SetUp() override {
        EXPECT_TRUE(testing::Finger(g.tree).tap(*g.tree.currentScreen(), "btnQu1"));
        t.run(1);
        overlay = g.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->visible);
    }
    TestGame t;
    Game& g = *t.game;
    CityOverlay* overlay = nullptr;
};

TEST_F(PauseMenuTest, MenuPausesTheGameAndCancelHidesItOnceThenDoesNothing) {
    int gameTicks = 0;
    // The callback writes to a local variable, so the loop must not be run again once the test
    // body has ended.
    g.loop.every(0.1, Guard::none(), [&] { ++gameTicks; });
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "TextureButton"));
    EXPECT_TRUE(overlay->menuShown());
    EXPECT_TRUE(g.loop.paused());
    t.run(1);
    // The second just run would have given about ten ticks, so zero means that game timers stand
    // still while paused.
    EXPECT_EQ(gameTicks, 0);
    EXPECT_NEAR(overlay->menu().scale.x, 1.0, 1e-9) << "the show transition runs while paused";

    bool laterHandlerRan = false;
    g.tree.addCancelHandler(Guard::none(), [&] {
        laterHandlerRan = true;
        // Returning false leaves the key unhandled, so Back can go on to open the pause menu in
        // the second half of the test.
        return false;
    });
    // Back closes the open menu first (the popup stack), before any handler.
    g.tree.action(InputAction::Cancel, true);
    EXPECT_FALSE(overlay->menuShown());
    EXPECT_FALSE(g.loop.paused());
    EXPECT_FALSE(laterHandlerRan);
    t.run(0.5);
    // Half a second has room for about five ticks of 0.1 s. Asking for four leaves one for
    // rounding and for where the timer stood when the pause began.
    EXPECT_GE(gameTicks, 4);
    // With no popup open, Back opens the pause menu again.
    g.tree.action(InputAction::Cancel, true);
    EXPECT_TRUE(laterHandlerRan);
    EXPECT_TRUE(overlay->menuShown());
    EXPECT_TRUE(g.loop.paused());
    g.tree.action(InputAction::Cancel, true);
    EXPECT_FALSE(overlay->menuShown());
    EXPECT_FALSE(g.loop.paused());
}

TEST_F(PauseMenuTest, ResumeHidesAndQuitResetsOfflineTimeAndReturnsToTheCity) {
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "TextureButton"));
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "btnResume"));
    EXPECT_FALSE(overlay->menuShown());
    EXPECT_FALSE(g.loop.paused());

    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "TextureButton"));
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "btnAbout"));
    EXPECT_TRUE(overlay->get<Popup>("popAbout").visible);
    // Set to something other than 0, so that the 0 checked below can only come from quitting.
    g.ggInfo.thisLogoutTime = 3600;
    Screen* before = g.tree.currentScreen();
    // The about popup covers the menu: closed first, as a finger must.
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "btnAboutClose"));
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "btnQuit"));
    EXPECT_FALSE(overlay->menuShown());
    EXPECT_FALSE(overlay->get<Popup>("popAbout").visible);
    EXPECT_FALSE(g.loop.paused());
    EXPECT_EQ(g.ggInfo.thisLogoutTime, 0);
    t.run(1);
    // Quitting leads from the city to the city, so the id alone would prove nothing. The different
    // address shows that a new screen was built.
    EXPECT_NE(g.tree.currentScreen(), before);
    EXPECT_EQ(g.sceneChanger.currentId(), ScreenId::MainGame);
}

TEST_F(PauseMenuTest, WhilePausedTheScreenBehindTakesNoPress) {
    EXPECT_TRUE(testing::Finger(g.tree).tap(*overlay, "TextureButton"));
    // Anything of the city screen lies under the dimming menu.
    Control* hit = g.tree.hitTest({20, 600});
    // The hit must be the menu node itself: it takes presses even where it has no button, and so
    // shields the screen below.
    EXPECT_EQ(hit, &overlay->menu());
}

}  // namespace
}  // namespace xiyou
