// Tip messages floating over the city, and the camera shake.
#include <cmath>

#include "hub/ComingSoonPopup.h"
#include "scene/FeaturePopup.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

class TipTest : public CityTest {
protected:
    void SetUp() override { enter(); }
    std::vector<Label*> tips() {
        std::vector<Label*> out;
        for (const auto& c : city->get<Node>("TipLayer").children()) {
            if (c->name == "lblTipFloat" && !c->freed())
                out.push_back(static_cast<Label*>(c.get()));
        }
        return out;
    }
};

TEST_F(TipTest, SeveralTipsFloatAtOnceRiseAndGoAfterOneAndAHalfSeconds) {
    city->ShowTipMsg("战斗胜利");
    city->ShowTipMsg("获取经验：621\r\n灵兽获取经验：621\r\n获得物品：");
    city->ShowTipMsg(std::vector<std::string>{"第三条", "ignored"});
    auto now = tips();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0]->text, "战斗胜利");
    EXPECT_EQ(now[2]->text, "第三条");
    EXPECT_TRUE(now[0]->visible);
    // Sent together, they do not print over each other.
    EXPECT_LT(now[0]->position.y + now[0]->size.y, now[1]->position.y + 1e-9);
    EXPECT_LT(now[1]->position.y + now[1]->size.y, now[2]->position.y + 1e-9);
    const double y0 = now[0]->position.y;
    run(1.0);
    // Sine ease-in-out over 2 s: at 1 s it has risen half of 250.
    EXPECT_NEAR(y0 - now[0]->position.y, 125, 3);
    run(0.55);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(city->tipCount(), 0);
}

TEST_F(TipTest, TheSameTextWhileItShowsIsCountedNotStacked) {
    for (int i = 0; i < 20; ++i) {
        city->ShowTipMsg("经验不足！-4878");
        run(0.1);
    }
    auto now = tips();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->text, "经验不足！-4878 ×20");
    // It lasts from the last time it came.
    run(1.4);
    EXPECT_EQ(tips().size(), 1u);
    run(0.2);
    EXPECT_TRUE(tips().empty());
    // Once gone, the text starts again from one.
    city->ShowTipMsg("经验不足！-4878");
    ASSERT_EQ(tips().size(), 1u);
    EXPECT_EQ(tips()[0]->text, "经验不足！-4878");
}

TEST_F(TipTest, TipsKeepOffTheHeadPanelAndEveryTitleBandAndStayInTheFrame) {
    const Rect head = city->get<Node>("HeadPanel").globalRect();
    for (const CityButtonRow& row : city->buttonTable()) {
        if (!row.feature) continue;
        FeaturePopup* p = city->openFeature(row.name);
        ASSERT_NE(p, nullptr) << row.name;
        run(0.05);
        std::vector<Rect> keepOut{head};
        for (FeaturePopup* open : game.tree.openPopups()) keepOut.push_back(open->titleBandRect());
        for (int i = 0; i < 6; ++i) city->ShowTipMsg("提示" + std::to_string(i));
        for (int step = 0; step < 15; ++step) {
            for (Label* t : tips()) {
                const Rect r = t->globalRect();
                EXPECT_GE(r.y, 0) << row.name << " " << t->text;
                EXPECT_LE(r.y + r.h, SceneTree::kHeight) << row.name << " " << t->text;
                for (const Rect& k : keepOut) {
                    EXPECT_FALSE(r.intersects(k))
                        << row.name << ": " << t->text << " at y " << r.y << " covers the band at "
                        << k.y << ".." << k.y + k.h;
                }
            }
            run(0.1);
        }
        run(2);
        for (FeaturePopup* open : game.tree.openPopups()) open->close();
        run(0.05);
    }
}

TEST_F(TipTest, AWaitTimeDelaysTheTip) {
    city->ShowTipMsg("稍后", 0.5);
    EXPECT_EQ(city->tipCount(), 0);
    run(0.55);
    EXPECT_EQ(city->tipCount(), 1);
}

TEST_F(TipTest, ADefeatTipUnticksTheAutoChallengeAfterItIsGone) {
    shouLing().cbZiDongTiaoZhan().checked = true;
    city->ShowTipMsg("战斗失败");
    run(1.4);
    EXPECT_TRUE(shouLing().cbZiDongTiaoZhan().checked);
    run(0.2);
    EXPECT_FALSE(shouLing().cbZiDongTiaoZhan().checked);
}

TEST_F(TipTest, AVictoryTipWithTheBoxTickedChallengesTheBossTwoSecondsLater) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));  // no idle battle in the way
    shouLing().cbZiDongTiaoZhan().checked = true;
    city->ShowTipMsg("战斗胜利");
    run(3.4);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
    run(0.2);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 1);
    EXPECT_TRUE(battle().warBegin);
    EXPECT_EQ(city->nowCurrScene, 1);

    // Unticked, a victory is just a tip.
    city->stopBattleAndResetView();
    game.gameGlobal.AttackShouLing = 0;
    shouLing().cbZiDongTiaoZhan().checked = false;
    city->ShowTipMsg("战斗胜利");
    run(4);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
}

TEST_F(TipTest, TheChainNeverTakesTheCityAwayItWaitsForTheIdleMap) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    EXPECT_TRUE(finger.tap(*city, "btnGuanBiYuGuai"));
    shouLing().cbZiDongTiaoZhan().checked = true;
    // The player went to the city while the fight was won.
    EXPECT_TRUE(finger.tap(*city, "btnHome"));
    city->ShowTipMsg("战斗胜利");
    run(6);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0) << "the chain pulled the player out of the city";
    EXPECT_EQ(city->nowCurrScene, 0);
    // Back on the idle map with a popup open: it still waits.
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    FeaturePopup* bag = city->openFeature("btnItem");
    ASSERT_NE(bag, nullptr);
    run(1);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
    // The popup closed: the waiting fight starts.
    EXPECT_TRUE(finger.tap(*bag, "btnDaoJuLanClose"));
    run(0.2);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 1);
    EXPECT_TRUE(battle().warBegin);
}

TEST_F(TipTest, TheShakeJiggleTheHeroWithinFiveAndPutsHimBack) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    Player01& h = city->hero();
    const Camera& cam = city->camera();
    // A hero at the top-left corner: the shake works from the nearest point
    // the camera can centre on, so that the shake shows.
    h.position = {cam.limitLeft + 30, cam.limitTop + 30};
    const Vec2 home = h.position;
    const Vec2 centre{cam.limitLeft + 180, cam.limitTop + 320};
    city->CameraShakeScreenShort();
    for (int i = 0; i < 10; ++i) {
        EXPECT_LE(std::fabs(h.position.x - centre.x), 5);
        EXPECT_LE(std::fabs(h.position.y - centre.y), 5);
        game.loop.advance(0.02);
    }
    // A second shake asked for while the first runs still ends at home.
    city->CameraShakeScreenShort();
    run(0.5);
    EXPECT_EQ(h.position, home);
}

TEST_F(TipTest, EveryCityButtonIsThereAndTheUnbuiltOnesSaySoonOnly) {
    const char* own[] = {"btnGuanQiaShouLing", "btnGuanBiYuGuai", "btnJiaSu"};
    for (const char* n : own) EXPECT_NE(city->findAs<Button>(n), nullptr) << n;
    auto& panel = city->comingSoon();
    const PlayerRecord before = record();
    for (const CityButtonRow& row : city->buttonTable()) {
        // Hidden rows are features other screens open; the rest are buttons.
        if (row.place == CityPlace::Hidden && row.name != "btnYSCL") continue;
        Button* b = city->findAs<Button>(row.name);
        ASSERT_NE(b, nullptr) << row.name;
        if (row.feature || row.action) continue;
        b->press();
        EXPECT_TRUE(panel.visible) << row.name;
        EXPECT_EQ(panel.feature(), row.caption);
        EXPECT_NE(panel.lblJiJiangKaiFang().text.find("即将开放"), std::string::npos);
        EXPECT_TRUE(finger.tap(*city, "btnJJKFClose"));
        EXPECT_FALSE(panel.visible);
    }
    EXPECT_EQ(record(), before);
    EXPECT_TRUE(finger.tap(*city, "btnYSCL"));
    EXPECT_TRUE(city->get<Popup>("YinSiPopup").visible);
    EXPECT_TRUE(finger.tap(*city, "btnYSCLClose"));
    EXPECT_FALSE(city->get<Popup>("YinSiPopup").visible);
}

TEST_F(TipTest, TheHeadPanelShowsTheHerosNameAndPortrait) {
    record().uname = "悟空";
    record().uhead = "4";
    enter();
    Node& head = city->get<Node>("HeadPanel");
    EXPECT_EQ(head.get<Label>("lblName").text, "悟空");
    EXPECT_EQ(city->hero().lblName().text, "悟空");
    EXPECT_EQ(head.get<Sprite>("sprTouXiang").art, MapZhuCheng::touXiangArt(4));
    EXPECT_NE(MapZhuCheng::touXiangArt(4), MapZhuCheng::touXiangArt(-1));
    // A portrait text that is no index keeps the default head.
    for (const char* bad : {"x7", "90", "-1", "3.5"}) {
        record().uhead = bad;
        enter();
        EXPECT_EQ(city->get<Node>("HeadPanel").get<Sprite>("sprTouXiang").art,
                  MapZhuCheng::touXiangArt(-1))
            << bad;
    }
}

}  // namespace
}  // namespace xiyou::testing
