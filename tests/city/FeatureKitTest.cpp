// The feature kit as the city uses it: the Back-key popup stack, the table's
// features built once, the audit of unsaved changes, tips that keep clear of
// panels, both speed buttons in step, and battles that return by the mode
// they started with.
#include "flow/CityOverlay.h"
#include "hub/ComingSoonPopup.h"
#include "scene/FeaturePopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

class FeatureKitTest : public CityTest {
protected:
    void SetUp() override { enter(); }
    void back() {
        game.tree.action(InputAction::Cancel, true);
        game.loop.handlerReturned();
    }
    CityOverlay& overlay() {
        auto* o = game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay");
        o->visible = true;
        return *o;
    }
};

TEST_F(FeatureKitTest, BackClosesTheTopPopupThenTheNextThenOpensThePauseMenu) {
    overlay();
    FeaturePopup* welcome = city->openFeature("btnGongLue");
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(finger.tap(*city, "btnHuanYingGongLue"));
    auto& guide = city->get<FeaturePopup>("GongLuePopup");
    ASSERT_TRUE(guide.visible);
    city->comingSoon().open("商店");

    back();  // the coming-soon panel, opened last
    EXPECT_FALSE(city->comingSoon().visible);
    EXPECT_TRUE(guide.visible);
    back();
    EXPECT_FALSE(guide.visible);
    EXPECT_TRUE(welcome->visible);
    back();
    EXPECT_FALSE(welcome->visible);
    EXPECT_FALSE(overlay().menuShown());
    back();  // nothing open: the pause menu
    EXPECT_TRUE(overlay().menuShown());
    EXPECT_TRUE(game.loop.paused());
    back();
    EXPECT_FALSE(overlay().menuShown());
    EXPECT_FALSE(game.loop.paused());
}

TEST_F(FeatureKitTest, TheWelcomePanelOpenedAtEntryClosesWithBack) {
    // A returning player: the city opens its welcome panel while it is built.
    record().lastlogintime = static_cast<double>(tg.clock.unixSeconds());
    enter();
    FeaturePopup* welcome = city->builtFeature("btnGongLue");
    ASSERT_TRUE(welcome && welcome->isOpen());
    EXPECT_EQ(game.tree.topPopup(), welcome);
    back();
    EXPECT_FALSE(welcome->isOpen());
    EXPECT_FALSE(overlay().menuShown());
}

TEST_F(FeatureKitTest, ThePauseButtonStepsAsideWhileAPopupReachesUnderIt) {
    Button& pause = overlay().get<Button>("TextureButton");
    // The attributes screen is taller than the frame below the top strip.
    FeaturePopup* tall = city->openFeature("btnShuXing");
    ASSERT_NE(tall, nullptr);
    run(0.05);
    EXPECT_FALSE(pause.visible);
    Button& close = tall->get<Button>(tall->name + "Close");
    EXPECT_TRUE(pause.globalRect().intersects(close.globalRect())) << "the case this is for";
    EXPECT_EQ(game.tree.hitTest(close.globalRect().center()), &close);
    tall->close();
    run(0.05);
    EXPECT_TRUE(pause.visible);
    // A popup that fits below the strip leaves the button where it is.
    FeaturePopup* small = city->openFeature("btnYSCL");
    ASSERT_NE(small, nullptr);
    run(0.05);
    EXPECT_TRUE(pause.visible);
}

TEST_F(FeatureKitTest, APopupOpenedAgainComesToTheFrontOfItsBand) {
    FeaturePopup* welcome = city->openFeature("btnGongLue");
    FeaturePopup* policy = city->openFeature("btnYSCL");
    ASSERT_TRUE(welcome && policy);
    EXPECT_EQ(welcome->zIndex, policy->zIndex);
    EXPECT_GT(policy->raiseOrder, welcome->raiseOrder);
    EXPECT_EQ(city->openFeature("btnGongLue"), welcome) << "built once, reopened after";
    EXPECT_GT(welcome->raiseOrder, policy->raiseOrder);
    back();
    EXPECT_FALSE(welcome->visible);
    EXPECT_TRUE(policy->visible);
}

TEST_F(FeatureKitTest, AHandlerThatChangesTheRecordWithoutSavingIsReported) {
    std::vector<std::string> reports;
    game.saves.setAuditUnsavedChanges([&](const std::string& w) { reports.push_back(w); });
    auto& careless = city->add<Button>("btnCareless", "x");
    careless.signalPressed.connect(life.guard(), [this] { record().mxy += 5; });
    auto& careful = city->add<Button>("btnCareful", "y");
    careful.signalPressed.connect(life.guard(), [this] {
        record().mxy += 5;
        game.saves.baocunshujv_info();
    });
    careful.press();
    EXPECT_TRUE(reports.empty());
    careless.press();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("player record"), std::string::npos);
    EXPECT_NE(reports[0].find("mxy"), std::string::npos) << reports[0];
    // A test that edits the record between handlers is not a handler.
    reports.clear();
    record().mxy = 1;
    run(1);
    EXPECT_TRUE(reports.empty());
    game.saves.setAuditUnsavedChanges({});
}

TEST_F(FeatureKitTest, TheHeadPanelFollowsTheRecordWhenItIsSaved) {
    Label& level = city->get<Label>("lblDengJi");
    record().dj = 42;
    game.saves.baocunshujv_info();
    EXPECT_NE(level.text, "42级");
    run(0.05);  // the next frame
    EXPECT_EQ(level.text, "42级");
}

TEST_F(FeatureKitTest, BothSpeedButtonsShowTheSpeedInForce) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    Button& panelSpeed = city->get<Node>("GuanQiaPanel").get<Button>("btnJiaSu");
    Button& battleSpeed = city->battle().get<Button>("btnJiaSu");
    panelSpeed.press();
    EXPECT_EQ(panelSpeed.text, "加速X3");
    EXPECT_EQ(battleSpeed.text, "加速X3");
    battleSpeed.press();
    EXPECT_EQ(panelSpeed.text, "加速X4");
    EXPECT_DOUBLE_EQ(game.gameGlobal.attackSpeedScale, 3.5);
}

TEST_F(FeatureKitTest, TipsKeepClearOfAnOpenPopup) {
    city->openFeature("btnYSCL");
    const Rect panel = city->get<Popup>("YinSiPopup").Node::globalRect();
    city->ShowTipMsg("战斗失败");
    for (int step = 0; step < 30; ++step) {
        for (const auto& c : city->get<Node>("TipLayer").children()) {
            if (c->name != "lblTipFloat" || c->freed()) continue;
            const Rect r = c->globalRect();
            EXPECT_TRUE(r.y + r.h <= panel.y || r.y >= panel.y + panel.h)
                << "tip at " << r.y << " crosses the panel " << panel.y << ".."
                << panel.y + panel.h;
        }
        run(0.05);
    }
}

// Going to the idle map during a ghost fight changes the caption; the fight
// still returns to the city and asks for the next countdown when it ends.
TEST_F(FeatureKitTest, AGhostFightReturnsToTheCityWhateverTheMapCaptionReads) {
    makeHeroWeak();
    city->startSpecialBattle(BattleMode::ZhuaGui);
    ASSERT_TRUE(battle().warBegin);
    EXPECT_EQ(city->battleMode(), BattleMode::ZhuaGui);
    city->ZhuChengShow();
    city->GuaJiShow();  // the player looks in: the caption is the map's name now
    EXPECT_NE(mapName().text, "抓鬼任务");
    std::vector<std::pair<BattleMode, bool>> closed;
    city->signalBattleClosed.connect(life.guard(),
                                     [&](BattleMode m, bool won) { closed.emplace_back(m, won); });
    ASSERT_TRUE(runUntil([&] { return battleClosed(); }, 120));
    run(1.1);
    EXPECT_EQ(city->nowCurrScene, 0) << "back to the city view";
    EXPECT_EQ(zhuaGui, std::vector<int>{5});
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], std::make_pair(BattleMode::ZhuaGui, false));
}

// Re-entering the city from the pause menu pays only real time away.
TEST_F(FeatureKitTest, ReenteringTheCityPaysNoOfflineRewardForTimePlayed) {
    const double jy = record().jy;
    tg.clock.advance(19 * 60);
    run(2);
    game.saves.baocunshujv_info();  // any info save keeps the login time current
    run(0.1);
    game.ggInfo.thisLogoutTime = 0;  // what the pause menu's re-entry does
    enter();
    EXPECT_FALSE(city->get<Popup>("LiXianPopup").visible);
    EXPECT_DOUBLE_EQ(record().jy, jy);
    EXPECT_GE(record().lastlogintime, static_cast<double>(tg.clock.unixSeconds()) - 2);
}

}  // namespace
}  // namespace xiyou::testing
