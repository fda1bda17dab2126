// The pet and partner screens played through their controls in a real city.
#include <gtest/gtest.h>

#include "battle/Combatant.h"
#include "battle/PetLook.h"
#include "companions/ChongWuLingWuPopup.h"
#include "companions/ChongWuPeiYangPopup.h"
#include "companions/ChongWuUI2.h"
#include "companions/ChongWuXiLianPopup.h"
#include "companions/HuoBanUI2.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// Drives the pet and partner screens by tapping city buttons and records the messages they send.
// The fixture does not enter the city itself: each test first sets unlocks and items, then calls
// enter(), then opens a screen. Checks read three places that must agree: the screen's labels, the
// player record and the sprites behind the hero.
class CompanionScreensTest : public CityTest {
protected:
    ChongWuUI2& openPets() {
        EXPECT_TRUE(finger.tap(*city, "btnLingShou"));
        auto& s = city->get<ChongWuUI2>("ChongWuUI2");
        hear(s);
        return s;
    }
    HuoBanUI2& openPartners() {
        EXPECT_TRUE(finger.tap(*city, "btnHuoBan"));
        auto& s = city->get<HuoBanUI2>("HuoBanUI2");
        hear(s);
        return s;
    }
    // Connects once per popup. Without the set, a screen opened twice in a test would put each
    // message into said twice and break the checks on its size.
    void hear(FeaturePopup& p) {
        if (heard_.count(&p)) return;
        heard_.insert(&p);
        p.signalMsg.connect(life.guard(),
                            [this](const std::string& t, double) { said.push_back(t); });
    }
    // The art keys and tints of the followers behind the hero.
    std::vector<const Sprite*> followers() {
        std::vector<const Sprite*> out;
        // Children that are not sprites are skipped, and so are freed ones, which can still be in
        // the child list.
        for (const auto& c : city->followers().children())
            if (auto* s = dynamic_cast<const Sprite*>(c.get()); s && !c->freed()) out.push_back(s);
        return out;
    }
    // Gives null when no follower has this art, so a test can check both that one appears and that
    // one has gone.
    const Sprite* follower(const std::string& art) {
        for (const Sprite* s : followers())
            if (s->art == art) return s;
        return nullptr;
    }
    void give(const char* item, double n) {
        game.ggInfo.SetDaoJu(item, n);
        game.loop.handlerReturned();
    }

    // Messages in order of arrival. Tests clear it before an action when they need to count what
    // that action alone said.
    std::vector<std::string> said;
    // The pointers serve as keys and are not followed.
    std::set<const FeaturePopup*> heard_;
};

TEST_F(CompanionScreensTest, AnUnlockedPetIsDeployedTrainedFollowsAndFightsInItsColour) {
    // The tower reward unlocks 光鸟 (row 18) by the same rule.
    game.ggInfo.SetPlayerKaiTongChongWu(18);
    give("dj-lsxll", 1);
    give("dj-lszzd", 1);
    enter();
    ChongWuUI2& s = openPets();
    // Button names count from 1 and catalogue rows from 0, so row 18 is behind tBtnChongWu19.
    EXPECT_TRUE(finger.tap(s, "tBtnChongWu19"));
    EXPECT_EQ(s.get<Label>("lblName").text, "光鸟");
    EXPECT_EQ(s.get<Label>("lblJieSuo").text, "已解锁");
    EXPECT_EQ(s.get<Label>("lblHuoQu").text, "获取方式：商店购买");
    EXPECT_EQ(s.get<Label>("lblJiNeng1").text, "荡魔剑");
    EXPECT_EQ(s.get<Label>("lblJiNeng4").text, "高级幸运");
    EXPECT_EQ(s.get<Label>("lblJiNeng5").text, "");

    EXPECT_TRUE(finger.tap(s, "btnChuZhan2"));
    // The slot keeps the catalogue row, 18, not the button's number.
    EXPECT_EQ(record().pet2, 18);
    EXPECT_EQ(s.get<Label>("lblChuZhan2").text, "光鸟");
    ASSERT_NE(follower(petArt(18)), nullptr) << "the follower appears at once";

    // Aptitude pill through the popup.
    EXPECT_TRUE(finger.tap(s, "btnCWPY"));
    ASSERT_TRUE(s.peiYang().isOpen());
    // Using a pill before choosing one is refused with a message. The tap on item 1 below is what
    // makes the second attempt count.
    EXPECT_TRUE(finger.tap(s.peiYang(), "btnShiYongPeiYang"));
    EXPECT_EQ(said.back(), "请先选择道具！");
    EXPECT_TRUE(finger.tap(s.peiYang(), "tBtnItem1"));
    // A chosen item's panel is darkened to grey 150.
    EXPECT_EQ(s.peiYang().get<Panel>("pnlItem1").tint, (Color{150, 150, 150, 255}));
    EXPECT_TRUE(finger.tap(s.peiYang(), "btnShiYongPeiYang"));
    EXPECT_NE(said.back().find("资质得到灵丹效果！"), std::string::npos) << said.back();
    // One pill was given above, so a single use leaves 0.
    EXPECT_EQ(s.peiYang().get<Label>("lblItemNum1").text, "0");
    EXPECT_TRUE(finger.tap(s.peiYang(), "btnClosePeiYang"));

    // Re-roll with a colour from the picker.
    EXPECT_TRUE(finger.tap(s, "btnLSXL"));
    ASSERT_TRUE(s.xiLian().isOpen());
    EXPECT_EQ(s.xiLian().get<Label>("lblXianLiuLu").text, "仙柳露数量：1");
    const Color blue{0x3a, 0x7b, 0xd5, 0xff};
    s.xiLian().picker().pick(blue);
    EXPECT_EQ(s.xiLian().preview().tint, blue);
    EXPECT_TRUE(finger.tap(s.xiLian(), "btnJieGuoQueDing"));
    EXPECT_EQ(said.back(), "洗练成功！");
    // The colour is saved as hex text with alpha first: red 3a, green 7b, blue d5 and alpha ff
    // become ff3a7bd5.
    EXPECT_EQ(game.ggInfo.GetChongWuObj("光鸟")->c, "ff3a7bd5");
    // One confirm has to repaint three sprites: the pet in the list, the pet in slot 2 and the
    // follower in the city.
    EXPECT_EQ(s.get<AnimatedSprite>("sprChongWu19").tint, blue);
    EXPECT_EQ(s.get<AnimatedSprite>("sprChuZhan2").tint, blue);
    ASSERT_NE(follower(petArt(18)), nullptr);
    EXPECT_EQ(follower(petArt(18))->tint, blue);
    // A second confirm with no dew left: refused, and the button waits for a reopening.
    EXPECT_TRUE(finger.tap(s.xiLian(), "btnJieGuoQueDing"));
    EXPECT_EQ(said.back(), "仙柳露数量不足！");
    EXPECT_TRUE(s.xiLian().get<Button>("btnJieGuoQueDing").disabled);
    EXPECT_TRUE(finger.tap(s.xiLian(), "btnClosePop2"));
    EXPECT_TRUE(finger.tap(s, "btnLSXL"));
    EXPECT_FALSE(s.xiLian().get<Button>("btnJieGuoQueDing").disabled);

    // Kept on disk.
    const PlayerRecord saved = reloadRecord();
    EXPECT_EQ(saved.pet2, 18);
    bool found = false;
    // Name and colour must match in the same pet record. A match in any record is enough, so the
    // order of the pets does not matter.
    for (const PetRecord& p : saved.pets) found |= p.name == "光鸟" && p.c == "ff3a7bd5";
    EXPECT_TRUE(found);

    // It fights in its colour.
    closeAll();
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    // Sets the idle timer so that a battle begins within the three seconds allowed below.
    city->timerYeGuai = 2;
    ASSERT_TRUE(runUntil([&] { return battle().warBegin; }, 3));
    const Combatant* light = nullptr;
    // Places in the array can be null, so each is tested before its name is read.
    for (const auto& c : battle().attakPlayerArr)
        if (c && c->catalogueName() == "光鸟") light = c.get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->sprite->tint, blue);
    EXPECT_EQ(light->sprite->art, petArt(18));
}

// Two refusals are told apart: with nothing selected the screen asks for a pet first, and with a
// locked pet selected it says so. Reading a locked pet's details still works.
TEST_F(CompanionScreensTest, ALockedPetIsReadButNeitherDeployedNorTrained) {
    enter();
    ChongWuUI2& s = openPets();
    EXPECT_EQ(s.get<Label>("lblName").text, "名称：");
    EXPECT_TRUE(finger.tap(s, "btnLWJN"));
    EXPECT_EQ(said.back(), "请先选择灵兽！");
    EXPECT_FALSE(s.lingWu().isOpen());
    EXPECT_TRUE(finger.tap(s, "btnChuZhan1"));
    EXPECT_EQ(said.back(), "请先选择灵兽！");

    EXPECT_TRUE(finger.tap(s, "tBtnChongWu6"));
    EXPECT_EQ(s.get<Label>("lblName").text, "石巨人*火");
    EXPECT_EQ(s.get<Label>("lblMiaoShu").text, "石巨人*火");
    EXPECT_EQ(s.get<Label>("lblXiYouDu").text, "稀有度：蓝");
    EXPECT_EQ(s.get<Label>("lblJieSuo").text, "未解锁");
    const PlayerRecord before = record();
    // Every action that needs an unlocked pet goes through the same refusal. Clearing said each
    // time proves that each press gives exactly one message, with no second one from a later step.
    for (const char* b : {"btnChuZhan1", "btnChuZhan3", "btnCWPY", "btnLSXL", "btnLWJN"}) {
        said.clear();
        s.get<Button>(b).press();
        ASSERT_EQ(said.size(), 1u) << b;
        EXPECT_EQ(said[0], "未解锁") << b;
    }
    EXPECT_FALSE(s.peiYang().isOpen());
    EXPECT_FALSE(s.xiLian().isOpen());
    EXPECT_FALSE(s.lingWu().isOpen());
    // The refused deploys must leave both slots as they were before the presses.
    EXPECT_EQ(record().pet1, before.pet1);
    EXPECT_EQ(record().pet3, before.pet3);
}

// Learning from a book is a matter of chance, so the test tries until a skill shows, then checks
// both messages and that a known skill costs no further book.
TEST_F(CompanionScreensTest, ASkillBookTeachesWithADelayedSecondMessageAndRedrawsTheBar) {
    game.ggInfo.SetPlayerKaiTongChongWu(2);
    give("dj-lsyj-xx", 40);
    enter();
    ChongWuUI2& s = openPets();
    EXPECT_TRUE(finger.tap(s, "tBtnChongWu3"));  // 草精灵: no skill yet, 90 %
    EXPECT_EQ(s.get<Label>("lblJiNeng1").text, "");
    EXPECT_TRUE(finger.tap(s, "btnLWJN"));
    ASSERT_TRUE(s.lingWu().isOpen());
    EXPECT_TRUE(finger.tap(s.lingWu(), "tBtnItemLSYJ4"));
    EXPECT_NE(s.lingWu().get<Label>("lblLSYJMiaoShu").text.find("灵兽要诀-高级吸血"),
              std::string::npos);
    // Stops at the first success, seen by the skill label filling. At the 90 % noted above, 40
    // failures in a row are practically impossible, so the 40 books are ample.
    for (int i = 0; i < 40 && s.get<Label>("lblJiNeng1").text.empty(); ++i) {
        // Drops the messages of failed tries, so the count after the loop covers the successful
        // one alone.
        said.clear();
        EXPECT_TRUE(finger.tap(s.lingWu(), "btnShiYongLSYJ"));
    }
    ASSERT_EQ(s.get<Label>("lblJiNeng1").text, "高级吸血");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "幸运爆棚！");
    // The second message is held back for a moment: only one has come right after the tap, and
    // both are there 0.35 s later.
    run(0.35);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "草精灵灵机一现，领悟了[高级吸血]！");
    // Known now: the next book is kept.
    const std::string left = s.lingWu().get<Label>("lblLSYJNum4").text;
    EXPECT_TRUE(finger.tap(s.lingWu(), "btnShiYongLSYJ"));
    EXPECT_EQ(said.back(), "选中宠物已拥有该技能！");
    // The refusal must come before a book is taken, so the count shown stays the same.
    EXPECT_EQ(s.lingWu().get<Label>("lblLSYJNum4").text, left);
}

TEST_F(CompanionScreensTest, PartnersDeployIntoTwoSlotsButNeverTheHero) {
    // Unlocked partners by row: 0, 2 and 4 are buttons 1, 3 and 5. Button 8, row 7, stays locked.
    record().ktp = {0, 2, 4};
    enter();
    HuoBanUI2& s = openPartners();
    // Slot 1 (player2) shows partner 2 by default.
    EXPECT_EQ(s.get<Label>("lblChuZhan1").text, "角斗士");

    EXPECT_TRUE(finger.tap(s, "tBtnHuoBan1"));
    EXPECT_EQ(s.get<Label>("lblName").text, "小虾米");
    EXPECT_EQ(s.get<Label>("lblJiNeng").text, "技能：烈风卷,飞沙走石,大手印,地狱火,狮搏");
    EXPECT_TRUE(finger.tap(s, "btnChuZhan1"));
    EXPECT_TRUE(finger.tap(s, "btnChuZhan2"));
    // The hero, row 0, is refused without any message, and both slots keep -1.
    EXPECT_TRUE(said.empty());
    // Here -1 does not mean an empty slot 1: the field already held it while the label showed the
    // default partner.
    EXPECT_EQ(record().player2, -1);
    EXPECT_EQ(record().player3, -1);

    EXPECT_TRUE(finger.tap(s, "tBtnHuoBan3"));  // 角斗士, shown in slot 1
    EXPECT_EQ(s.get<Label>("lblJiNeng").text, "烈焰斩 攻击人数2 伤害系数1.8");
    EXPECT_TRUE(finger.tap(s, "btnChuZhan2"));
    ASSERT_EQ(said.size(), 1u);
    // A partner shown in slot 1 only by default still counts as deployed, so slot 2 refuses him.
    EXPECT_EQ(said[0], "已上阵");

    EXPECT_TRUE(finger.tap(s, "tBtnHuoBan5"));  // 牛头怪
    EXPECT_TRUE(finger.tap(s, "btnChuZhan2"));
    // Button 5 stores row 4.
    EXPECT_EQ(record().player3, 4);
    EXPECT_EQ(s.get<Label>("lblChuZhan2").text, "牛头怪");
    EXPECT_NE(follower(partnerArt(4)), nullptr) << "the follower appears at once";

    EXPECT_TRUE(finger.tap(s, "tBtnHuoBan8"));  // 冒险战士, locked
    EXPECT_TRUE(finger.tap(s, "btnChuZhan1"));
    EXPECT_EQ(said.back(), "未解锁");

    // Resting the default partner leaves the field at -1.
    EXPECT_TRUE(finger.tap(s, "btnXiuXi1"));
    EXPECT_EQ(record().player2, -1);
    EXPECT_TRUE(finger.tap(s, "btnXiuXi2"));
    EXPECT_EQ(record().player3, -1);
    // Resting removes the follower at once, without entering the city again.
    EXPECT_EQ(follower(partnerArt(4)), nullptr);
    EXPECT_EQ(reloadRecord().player3, -1);
}

}  // namespace
}  // namespace xiyou::testing
