// A new player's first hour, by the buttons: back after an hour idle, level up by
// hand on the attributes screen, spend the points, upgrade a skill, and beat
// the stage bosses up to and past 2-1.
#include <gtest/gtest.h>

#include "city/LiXianPopup.h"
#include "hero/PlayerShuXing.h"
#include "hero/UIJiNengPopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

class HeroGrowthScenarioTest : public CityTest {
protected:
    void press(Node& screen, const std::string& name) { screen.get<Button>(name).press(); }
};

TEST_F(HeroGrowthScenarioTest, AnHourIdleThenLevellingByHandBeatsStageTwoOne) {
    // A fresh player back after an hour of idling away.
    record().lastlogintime = static_cast<double>(tg.clock.unixSeconds()) - 3600;
    enter();
    city->decorationsMove = false;  // nobody looks
    city->get<LiXianPopup>("LiXianPopup").btnLXClose().press();
    EXPECT_EQ(record().dj, 0);  // nothing levels the hero by itself
    ASSERT_GT(record().jy, 200000);

    // One skill level, from the attributes screen's skill button.
    EXPECT_TRUE(finger.tap(*city, "btnShuXing"));
    auto& sx = dynamic_cast<PlayerShuXing&>(*city->builtFeature("btnShuXing"));
    press(sx, "btnSXJiNeng");
    auto& jn = dynamic_cast<UIJiNengPopup&>(*city->builtFeature("UIShuXingJiNeng"));
    press(jn, "tBtnJN2");
    press(jn, "btnJNShengJi");
    EXPECT_EQ(record().jn2, 1);
    jn.close();

    // Level up by hand until the experience runs out.
    for (int i = 0; i < 200; ++i) press(sx, "btnShengJi");
    const double level = record().dj;
    EXPECT_GT(level, 10);
    EXPECT_LE(record().jy, game.ggjy.GetPlayerJingYan(level));
    // Spend every free point on strength and save.
    while (sx.pending().sysxd >= 1) press(sx, "btnLiLiangJia");
    press(sx, "btnSava");
    EXPECT_EQ(record().sysxd, 0);
    EXPECT_EQ(reloadRecord().dj, level);
    sx.close();

    // The stage bosses, auto-challenged, up to 2-1 and past it.
    closeAll();
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    EXPECT_TRUE(finger.tap(*city, "btnGuanQiaShouLing"));
    EXPECT_TRUE(finger.tap(shouLing().cbZiDongTiaoZhan()));
    EXPECT_TRUE(finger.tap(shouLing().btnGQSLIn()));
    auto past = [this] { return record().gq1 > 2 || (record().gq1 == 2 && record().gq2 >= 2); };
    for (double t = 0; t < 1800 && !past(); t += 0.1) game.loop.advance(0.1);
    EXPECT_TRUE(past()) << "stuck at " << city->guanQiaText();
}

}  // namespace
}  // namespace xiyou::testing
