// Tip messages floating over the city, and the camera shake.
#include <cmath>

#include "city/CityFixture.h"
#include "city/ComingSoonPopup.h"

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
    city->get<Button>("btnGuanBiYuGuai").press();
    shouLing().cbZiDongTiaoZhan().checked = true;
    city->ShowTipMsg("战斗胜利");
    run(3.4);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
    run(0.2);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 1);
    EXPECT_TRUE(battle().warBegin);
    EXPECT_EQ(city->nowCurrScene, 1);  // the challenge shows the idle map

    // Unticked, a victory is just a tip.
    city->stopBattleAndResetView();
    game.gameGlobal.AttackShouLing = 0;
    shouLing().cbZiDongTiaoZhan().checked = false;
    city->ShowTipMsg("战斗胜利");
    run(4);
    EXPECT_EQ(game.gameGlobal.AttackShouLing, 0);
}

TEST_F(TipTest, TheShakeJiggleTheHeroWithinFiveAndPutsHimBack) {
    city->get<Button>("btnGuaJi").press();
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
        city->get<Button>("btnJJKFClose").press();
        EXPECT_FALSE(panel.visible);
    }
    EXPECT_EQ(record(), before);
    city->get<Button>("btnYSCL").press();
    EXPECT_TRUE(city->get<Popup>("YinSiPopup").visible);
    city->get<Button>("btnYSCLClose").press();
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
