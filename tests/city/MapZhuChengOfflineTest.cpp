// The main city's start-up and the offline reward granted on entry.
#include <cmath>

#include "city/HuanYingPanel.h"
#include "city/LiXianPopup.h"
#include "flow/CityOverlay.h"
#include "support/CityFixture.h"
#include "wiring/CityFeatures.h"

namespace xiyou::testing {
namespace {

class OfflineTest : public CityTest {
protected:
    LiXianPopup& liXian() { return city->get<LiXianPopup>("LiXianPopup"); }
    // The welcome panel is built the first time it opens.
    bool welcomeShown() {
        auto* p = city->findAs<HuanYingPanel>("HuanYingPanel");
        return p && p->visible;
    }
    int filledSlots() {
        int n = 0;
        for (const auto& s : game.daojvlan.daojvlan) n += s.has_value();
        return n;
    }
    double now() const { return static_cast<double>(tg.clock.unixSeconds()); }
};

TEST_F(OfflineTest, StartUpCountsTheLoginDayShowsTheCityAndFillsTheHeadPanel) {
    enter();
    const std::string today = game.ggInfo.GetTime();
    EXPECT_EQ(game.ggInfo.GetPlayerDengLuTianShu(today), 1);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日登录"), 1);
    EXPECT_EQ(city->nowCurrScene, 0);
    EXPECT_EQ(mapName().text, "主城");
    EXPECT_EQ(city->get<Label>("lblGuanQia").text, "1-1");
    Node& head = city->get<Node>("HeadPanel");
    EXPECT_EQ(head.get<Label>("lblLiXianShuoMing").text, "离线经验:3726/分钟");
    EXPECT_EQ(head.get<Label>("lblDengJi").text, "0级");
    // A fresh hero with the purple level-10 set of a new inventory: the power
    // as the rules compute it.
    EXPECT_EQ(head.get<Label>("lblZhanLi").text,
              "战力 " + std::to_string(static_cast<long long>(game.ggInfo.GetZhanLiZhi())));
    // Entering again on the same day counts the day once.
    enter();
    EXPECT_EQ(record().dlts.size(), 1u);
}

TEST_F(OfflineTest, FirstStartShowsNoPopupAndSavesTheEntryTime) {
    enter();
    EXPECT_FALSE(liXian().visible);
    EXPECT_FALSE(welcomeShown());
    EXPECT_DOUBLE_EQ(record().lastlogintime, now());
    EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now());
}

TEST_F(OfflineTest, FiftyNineSecondsAwayGrantsNothingAndShowsTheWelcome) {
    record().lastlogintime = now() - 59;
    const double jy = record().jy;
    enter();
    EXPECT_FALSE(liXian().visible);
    EXPECT_TRUE(welcomeShown());
    EXPECT_DOUBLE_EQ(record().jy, jy);
    EXPECT_EQ(game.ggInfo.thisGetLogoutGift, 0);
    EXPECT_TRUE(finger.tap(*city, "btnCloseHuanYing"));
    EXPECT_FALSE(welcomeShown());
    // The guide button shows the same panel.
    EXPECT_TRUE(finger.tap(*city, "btnGongLue"));
    EXPECT_TRUE(welcomeShown());
}

TEST_F(OfflineTest, OneHourAwayGrantsOnceAndShowsTheSameMinutesOnEveryEntry) {
    record().lastlogintime = now() - 3600;
    const double jy = record().jy;
    const int slots = filledSlots();
    enter();
    ASSERT_TRUE(liXian().visible);
    const std::string drops = game.ggInfo.thisGetLogoutZhuangBeiStr;
    EXPECT_FALSE(drops.empty());
    // Stage 1-1 is worth 621 a boss: 621 x 6 x 60 minutes; one fragment a minute.
    EXPECT_EQ(
        liXian().lblLXShuoMing().text,
        "本次离线共计 60 分钟\r\n获得奖励\r\n本次离线经验：223560\r\n法宝碎片：60\r\n" + drops);
    EXPECT_DOUBLE_EQ(record().jy, jy + 223560);
    EXPECT_DOUBLE_EQ(record().fbsp, 60);
    EXPECT_GT(filledSlots(), slots);
    EXPECT_DOUBLE_EQ(record().lastlogintime, now());
    liXian().btnLXClose().press();
    EXPECT_FALSE(liXian().visible);

    // The city entered again in this run: the same popup, nothing granted.
    tg.clock.advance(600);
    const int slotsAfter = filledSlots();
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_NE(liXian().lblLXShuoMing().text.find("本次离线共计 60 分钟"), std::string::npos);
    EXPECT_DOUBLE_EQ(record().jy, jy + 223560);
    EXPECT_DOUBLE_EQ(record().fbsp, 60);
    EXPECT_EQ(filledSlots(), slotsAfter);

    // After the pause menu's quit the time away (since the last entry, which
    // settled the time again) is worked out anew, but the
    // reward of this run was already granted.
    game.ggInfo.thisLogoutTime = 0;
    tg.clock.advance(600);
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_NE(liXian().lblLXShuoMing().text.find("本次离线共计 10 分钟"), std::string::npos);
    EXPECT_DOUBLE_EQ(record().jy, jy + 223560);
    EXPECT_DOUBLE_EQ(reloadRecord().jy, jy + 223560);
}

TEST_F(OfflineTest, AFullInventoryTurnsTheDropsIntoFragmentsAndSaysSo) {
    // Stage 2-1 (stage number 11): band 1, one fragment per drop that finds no room.
    record().gq1 = 2;
    for (auto& s : game.daojvlan.daojvlan) {
        if (!s) s = game.daojvlan.wupinCopy("dj-jzxd", 1);
    }
    record().lastlogintime = now() - 10 * 60;
    enter();
    EXPECT_GT(game.ggInfo.thisGetLogoutZBSP, 0);
    const std::string text = liXian().lblLXShuoMing().text;
    const std::string tail =
        "\r\n装备碎片" + std::to_string(static_cast<long long>(game.ggInfo.thisGetLogoutZBSP));
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(OfflineTest, AStoredTimeAheadOfTheClockGrantsNothingAndTheNextEntryPaysFromThisPlay) {
    // The last run's clock was an hour ahead (set forward once, now put right).
    record().lastlogintime = now() + 3600;
    const double jy = record().jy;
    enter();
    EXPECT_FALSE(liXian().visible);
    EXPECT_TRUE(welcomeShown());
    EXPECT_DOUBLE_EQ(record().jy, jy);
    EXPECT_DOUBLE_EQ(record().fbsp, 0);
    EXPECT_DOUBLE_EQ(game.ggInfo.thisLogoutTime, 0);
    // This run is the true last play: what it writes says so.
    game.saves.saveAtExit();
    EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now());

    // Thirty minutes later the next entry pays those thirty minutes, without
    // waiting for the clock to catch up with the hour it was ahead.
    tg.clock.advance(30 * 60);
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_NE(liXian().lblLXShuoMing().text.find("本次离线共计 30 分钟"), std::string::npos);
    EXPECT_DOUBLE_EQ(record().jy, jy + 621.0 * 6 * 30);
    EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now());
}

TEST_F(OfflineTest, AStoredTimeThatMakesNoSenseGrantsNothingAndIsReplacedByNow) {
    const double nonsense[] = {
        1, -1, -1e9, -1e12, -1e18, std::nan(""), 1e300, 1e18, PlayerRecord::kEarliestLoginTime - 1};
    for (const double t : nonsense) {
        record().lastlogintime = t;
        game.ggInfo.thisLogoutTime = 0;
        game.ggInfo.thisGetLogoutGift = 0;
        const double jy = record().jy;
        const double fbsp = record().fbsp;
        const int slots = filledSlots();
        enter();
        EXPECT_FALSE(liXian().visible) << t;
        EXPECT_DOUBLE_EQ(record().jy, jy) << t;
        EXPECT_DOUBLE_EQ(record().fbsp, fbsp) << t;
        EXPECT_EQ(filledSlots(), slots) << t;
        EXPECT_DOUBLE_EQ(record().lastlogintime, now()) << t;
        EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now()) << t;
    }
    // From now on the time away counts again.
    tg.clock.advance(5 * 60);
    game.ggInfo.thisLogoutTime = 0;
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_NE(liXian().lblLXShuoMing().text.find("本次离线共计 5 分钟"), std::string::npos);
}

TEST_F(OfflineTest, TenYearsAwayAreSettledInFull) {
    record().gq1 = 2;  // band 1: a piece that finds no room is one fragment
    const std::int64_t minutes = std::int64_t{10} * 365 * 24 * 60;
    record().lastlogintime = now() - static_cast<double>(minutes) * 60;
    const double jy = record().jy;
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_NE(
        liXian().lblLXShuoMing().text.find("本次离线共计 " + std::to_string(minutes) + " 分钟"),
        std::string::npos);
    EXPECT_TRUE(record().dj > 0 || record().jy > jy);
    EXPECT_EQ(filledSlots(), static_cast<int>(game.daojvlan.daojvlan.size()));
    EXPECT_GT(game.ggInfo.thisGetLogoutZBSP, static_cast<double>(minutes) / 2);
}

TEST_F(OfflineTest, ComingBackToTheGameLeftInTheBackgroundPaysTheTimeAway) {
    enter();  // a first start: nothing to pay
    ASSERT_FALSE(liXian().visible);
    // Seconds away, and the whole minutes they pay (stage 1-1: 621 x 6
    // experience and one treasure fragment a minute).
    struct Away {
        std::int64_t seconds;
        std::int64_t minutes;
    };
    const Away cases[] = {{59, 0}, {60, 1}, {30 * 60 + 59, 30}, {2 * 3600, 120}};
    for (const Away& c : cases) {
        liXian().close();
        const double jy = record().jy;
        const double fbsp = record().fbsp;
        const int slots = filledSlots();
        game.playerLeft();
        // The record says when the player left, as a phone may end the game now.
        EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now()) << c.seconds;
        tg.clock.advance(c.seconds);
        game.playerReturned();
        EXPECT_DOUBLE_EQ(record().jy, jy + 621.0 * 6 * static_cast<double>(c.minutes)) << c.seconds;
        EXPECT_DOUBLE_EQ(record().fbsp, fbsp + static_cast<double>(c.minutes)) << c.seconds;
        EXPECT_EQ(liXian().visible, c.minutes > 0) << c.seconds;
        if (c.minutes == 0) continue;
        EXPECT_GT(filledSlots(), slots) << c.seconds;
        EXPECT_EQ(
            liXian().lblLXShuoMing().text.rfind("本次离线共计 " + std::to_string(c.minutes) +
                                                    " 分钟\r\n获得奖励\r\n本次离线经验：" +
                                                    std::to_string(621 * 6 * c.minutes) + "\r\n",
                                                0),
            0u)
            << c.seconds;
        // Paid and saved: a crash now loses nothing, and pays nothing twice.
        EXPECT_DOUBLE_EQ(record().lastlogintime, now());
        const PlayerRecord saved = reloadRecord();
        EXPECT_DOUBLE_EQ(saved.jy, record().jy);
        EXPECT_DOUBLE_EQ(saved.lastlogintime, now());
    }
}

TEST_F(OfflineTest, AReturnPaysOnlyTheTimeSinceALeave) {
    // Left on the start screen (the zone read, the city not yet entered): the
    // entry pays the whole absence, once.
    record().lastlogintime = now() - 10 * 60;
    game.playerLeft();
    tg.clock.advance(20 * 60);
    game.playerReturned();
    EXPECT_DOUBLE_EQ(record().fbsp, 0);
    enter();
    ASSERT_TRUE(liXian().visible);
    EXPECT_DOUBLE_EQ(record().fbsp, 30);
    liXian().close();

    // Played for ten minutes without the record being written: the game ran
    // all along, so a return without a leave pays nothing, nor does a second one.
    tg.clock.advance(10 * 60);
    const double jy = record().jy;
    game.playerReturned();
    game.playerLeft();
    tg.clock.advance(5 * 60);
    game.playerReturned();
    game.playerReturned();
    EXPECT_DOUBLE_EQ(record().jy, jy + 621.0 * 6 * 5);
    EXPECT_DOUBLE_EQ(record().fbsp, 35);
}

TEST_F(OfflineTest, AClockSetBackWhileAwayPaysNothingUntilRealTimeHasPassed) {
    enter();
    const double left = now();
    game.playerLeft();
    tg.clock.advance(-3600);
    const double jy = record().jy;
    game.playerReturned();
    EXPECT_FALSE(liXian().visible);
    EXPECT_DOUBLE_EQ(record().jy, jy);
    EXPECT_DOUBLE_EQ(record().lastlogintime, left);
    // Leaving and coming back with the clock put right: only the real time
    // since the first leave is paid.
    game.playerLeft();
    tg.clock.advance(3600 + 15 * 60);
    game.playerReturned();
    ASSERT_TRUE(liXian().visible);
    EXPECT_DOUBLE_EQ(record().jy, jy + 621.0 * 6 * 15);
    EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now());
}

TEST_F(OfflineTest, AReturnWithAFullInventoryCountsOnlyItsOwnFragments) {
    record().gq1 = 2;  // band 1: a piece that finds no room is one fragment
    record().lastlogintime = now() - 10 * 60;
    for (auto& s : game.daojvlan.daojvlan) {
        if (!s) s = game.daojvlan.wupinCopy("dj-jzxd", 1);
    }
    enter();
    const double first = game.ggInfo.thisGetLogoutZBSP;
    ASSERT_GT(first, 0);
    game.playerLeft();
    tg.clock.advance(4 * 60);
    game.playerReturned();
    const double own = game.ggInfo.thisGetLogoutZBSP - first;
    ASSERT_GT(own, 0);
    const std::string text = liXian().lblLXShuoMing().text;
    const std::string tail = "\r\n装备碎片" + std::to_string(static_cast<long long>(own));
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(OfflineTest, ThePauseMenusQuitReturnsToARebuiltCity) {
    game.gameGlobal.registerScreen(ScreenId::MainGame, [](Game& g) {
        return std::make_unique<MapZhuCheng>(g, cityButtonTable());
    });
    record().lastlogintime = now() - 120;
    game.gameGlobal.MainGameScene();
    run(2);
    auto* shown = dynamic_cast<MapZhuCheng*>(game.tree.currentScreen());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->get<LiXianPopup>("LiXianPopup").visible);
    const double jy = record().jy;
    shown->lastMapI = 99;  // marks the first build
    auto* overlay = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->visible);
    overlay->_on_TextureButton_pressed();
    overlay->_on_btnQuit_pressed();
    run(2);
    auto* again = dynamic_cast<MapZhuCheng*>(game.tree.currentScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->lastMapI, 0);
    EXPECT_DOUBLE_EQ(record().jy, jy);
}

}  // namespace
}  // namespace xiyou::testing
