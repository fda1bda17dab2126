// The attributes screen: pending points, the + and - steps, hold-to-repeat,
// saving, levelling up by hand, the title image and the growth buttons.
#include <gtest/gtest.h>

#include "hero/PlayerShuXing.h"
#include "hero/UIFeiShengPopup.h"
#include "hero/UIJiNengPopup.h"
#include "hub/ComingSoonPopup.h"
#include "support/GrowthFixture.h"

namespace xiyou::testing {
namespace {

class PlayerShuXingTest : public GrowthCityTest {
protected:
    PlayerShuXing& sx() { return open<PlayerShuXing>("btnShuXing"); }
};

TEST_F(PlayerShuXingTest, TheCityButtonOpensTheScreenWithTheRecord) {
    record().uname = "齐天小圣";
    record().sysxd = 7;
    EXPECT_TRUE(finger.tap(*city, "btnShuXing"));
    auto* s = dynamic_cast<PlayerShuXing*>(city->builtFeature("btnShuXing"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(text(*s, "lblShengYu"), "7");
    EXPECT_EQ(text(*s, "lblPlayerName"), "齐天小圣");
    EXPECT_EQ(text(*s, "lblFeiSheng"), "飞升次数：0");
    EXPECT_EQ(text(*s, "lblShengJiJingYan"), "升级所需：40");
}

TEST_F(PlayerShuXingTest, PlusMovesOneHundredTenOrOneFreePoint) {
    struct Case {
        double free;
        std::vector<double> moves;  // what each + press moves
    };
    const Case cases[] = {
        {150, {100, 10, 10, 10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {100, {10, 10, 10, 10, 10, 10, 10, 10, 10, 1}},
        {0, {0}},
    };
    for (const Case& c : cases) {
        record().sysxd = c.free;
        record().ll = 10;
        PlayerShuXing& s = sx();
        for (double m : c.moves) {
            const double before = s.pending().ll;
            press(s, "btnLiLiangJia");
            EXPECT_EQ(s.pending().ll - before, m) << c.free;
        }
        EXPECT_EQ(s.pending().ll + s.pending().sysxd, 10 + c.free);
        EXPECT_EQ(record().ll, 10);  // nothing saved yet
        EXPECT_EQ(record().sysxd, c.free);
        s.close();
    }
}

TEST_F(PlayerShuXingTest, MinusWorksOnTheAttributeAboveLevelMinusTen) {
    // Level 0, constitution 10: q = 20 moves 10 back, then q = 10 moves 1;
    // the attribute may fall below its starting value.
    record().dj = 0;
    record().tz = 10;
    record().sysxd = 0;
    PlayerShuXing& s = sx();
    press(s, "btnTiZhiJian");
    EXPECT_EQ(s.pending().tz, 0);
    EXPECT_EQ(s.pending().sysxd, 10);
    press(s, "btnTiZhiJian");
    EXPECT_EQ(s.pending().tz, -1);
    for (int i = 0; i < 20; ++i) press(s, "btnTiZhiJian");
    EXPECT_EQ(s.pending().tz, -10);  // q = 0: nothing more
    EXPECT_EQ(text(s, "lblTiZhi"), "-10");
    EXPECT_EQ(text(s, "lblShengYu"), "20");
}

TEST_F(PlayerShuXingTest, SaveWritesAndReopeningWithoutSavingRestores) {
    record().sysxd = 30;
    record().nl = 10;
    PlayerShuXing& s = sx();
    press(s, "btnNaiLiJia");
    EXPECT_EQ(text(s, "lblNaiLi"), "20");
    s.close();
    sx();
    EXPECT_EQ(s.pending().nl, 10);
    EXPECT_EQ(s.pending().sysxd, 30);
    press(s, "btnNaiLiJia");
    press(s, "btnSava");
    EXPECT_EQ(record().nl, 20);
    EXPECT_EQ(record().sysxd, 20);
    EXPECT_EQ(reloadRecord().nl, 20);
}

TEST_F(PlayerShuXingTest, LevelUpNeedsMoreThanTheCostAndDropsUnsavedPoints) {
    record().dj = 0;
    record().jy = 40;  // exactly the cost of level 0
    record().sysxd = 3;
    PlayerShuXing& s = sx();
    press(s, "btnTiZhiJia");
    press(s, "btnShengJi");  // not enough: only saves the pending points
    EXPECT_EQ(record().dj, 0);
    EXPECT_EQ(record().jy, 40);
    EXPECT_EQ(record().sysxd, 2);
    EXPECT_FALSE(s.get<Sprite>("sprShengJiTeXiao").visible);

    record().jy = 41;
    const double tz = record().tz;
    press(s, "btnLiLiangJia");  // unsaved, dropped by the level-up
    press(s, "btnShengJi");
    EXPECT_EQ(record().dj, 1);
    EXPECT_EQ(record().jy, 1);
    EXPECT_EQ(record().sysxd, 7);
    EXPECT_EQ(record().tz, tz + 1);
    EXPECT_EQ(s.pending().sysxd, 7);
    EXPECT_EQ(text(s, "lblDengJi"), "1");
    EXPECT_TRUE(s.get<Sprite>("sprShengJiTeXiao").visible);
    run(0.6);
    EXPECT_FALSE(s.get<Sprite>("sprShengJiTeXiao").visible);
    EXPECT_EQ(reloadRecord().dj, 1);
}

TEST_F(PlayerShuXingTest, HoldingPlusRepeatsFasterAndFaster) {
    record().sysxd = 9;
    PlayerShuXing& s = sx();
    Button& plus = s.get<Button>("btnTiZhiJia");
    const double tz = s.pending().tz;
    plus.beginHold();
    EXPECT_EQ(s.pending().tz, tz + 1);  // at once
    game.loop.advance(0.099);
    EXPECT_EQ(s.pending().tz, tz + 1);
    game.loop.advance(0.002);  // 0.1 s
    EXPECT_EQ(s.pending().tz, tz + 2);
    game.loop.advance(0.09);  // then 0.09 s
    EXPECT_EQ(s.pending().tz, tz + 3);
    game.loop.advance(0.08);
    EXPECT_EQ(s.pending().tz, tz + 4);
    plus.release();
    game.loop.advance(1);
    EXPECT_EQ(s.pending().tz, tz + 4);
    // Let go, the next hold starts at 0.1 s again.
    plus.beginHold();
    game.loop.advance(0.095);
    EXPECT_EQ(s.pending().tz, tz + 5);
    plus.release();
}

TEST_F(PlayerShuXingTest, TheTitleImageFollowsTheWornTitle) {
    record().jscw = {"凡仙", "地仙"};
    record().pdcw = "地仙";
    PlayerShuXing& s = sx();
    EXPECT_EQ(s.chengHaoImage(), "002");
    EXPECT_TRUE(s.get<Panel>("UIChengHao").visible);
    // Hiding the title in the titles popup opened from here hides the image.
    press(s, "btnSXChengHao");
    FeaturePopup* ch = city->builtFeature("UIShuXingChengHao");
    ASSERT_NE(ch, nullptr);
    press(*ch, "btnChengHaoYinCang");
    EXPECT_EQ(record().pdcw, "");
    EXPECT_EQ(s.chengHaoImage(), "");
    EXPECT_FALSE(s.get<Panel>("UIChengHao").visible);
}

TEST_F(PlayerShuXingTest, TheGrowthButtonsOpenThePopups) {
    PlayerShuXing& s = sx();
    press(s, "btnSXJiNeng");
    auto* jn = dynamic_cast<UIJiNengPopup*>(city->builtFeature("UIShuXingJiNeng"));
    ASSERT_NE(jn, nullptr);
    EXPECT_TRUE(jn->isOpen());
    jn->close();
    // The cloud save is the city's feature of that button.
    press(s, "btnSXYunCunDang");
    FeaturePopup* cloud = city->builtFeature("UIShuXingYunCunDang");
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->isOpen());
    cloud->close();
    // The ascension popup takes the attributes screen's place.
    press(s, "btnSXFeiSheng");
    EXPECT_FALSE(s.isOpen());
    auto* fs = dynamic_cast<UIFeiShengPopup*>(city->builtFeature("UIShuXingFeiSheng"));
    ASSERT_NE(fs, nullptr);
    EXPECT_TRUE(fs->isOpen());
}

}  // namespace
}  // namespace xiyou::testing
