// The hero's growth popups of the city: skills, treasures, ascension,
// titles, head portraits and renaming.
#include <gtest/gtest.h>

#include <set>

#include "flow/Glyphs.h"
#include "hero/UIChengHaoPopup.h"
#include "hero/UIFaBaoPopup.h"
#include "hero/UIFeiShengPopup.h"
#include "hero/UIGaiMingPopup.h"
#include "hero/UIJiNengPopup.h"
#include "hero/UITouXiangPopup.h"
#include "scene/Shapes.h"
#include "support/GrowthFixture.h"

namespace xiyou::testing {
namespace {

using SkillPopupTest = GrowthCityTest;

// With no tab chosen both upgrade buttons only ask for a choice. The experience is set high first,
// so that a lack of it cannot be the reason for the refusal.
TEST_F(SkillPopupTest, ATabShowsTheSkillAndNoTabRefuses) {
    auto& jn = open<UIJiNengPopup>("UIShuXingJiNeng");
    record().jy = 1e6;
    press(jn, "btnJNShengJi");
    EXPECT_EQ(lastTip(), "请选择技能！");
    press(jn, "btnJNShengJi100");
    EXPECT_EQ(lastTip(), "请选择技能！");
    EXPECT_EQ(record().jn1, 0);

    record().jn1 = 3;
    // Set before the tab is pressed, because pressing the tab writes the labels from the record.
    // Level 3 costs 931, which leaves 4069 of the 5000 after one upgrade.
    record().jy = 5000;
    press(jn, "tBtnJN1");
    EXPECT_EQ(text(jn, "lblJNMX"), "大手印 攻击人数4 伤害系数1.4");
    EXPECT_EQ(text(jn, "lblSJXG"), "升级效果:伤害+8");
    EXPECT_EQ(text(jn, "lblJNDJ"), "技能等级：3");
    EXPECT_EQ(text(jn, "lblJNSJSX"), "升级所需：931");
    EXPECT_EQ(text(jn, "lblJNRWJY"), "现有经验：5000");
    press(jn, "tBtnJN2");
    EXPECT_EQ(text(jn, "lblJNMX"), "烈风卷 攻击人数6 伤害系数1");
    // The upgrade goes to the skill whose tab was pressed last, so the first tab has to be chosen
    // again after the look at the second.
    press(jn, "tBtnJN1");
    press(jn, "btnJNShengJi");
    EXPECT_EQ(record().jn1, 4);
    EXPECT_EQ(record().jy, 5000 - 931);
    EXPECT_EQ(text(jn, "lblJNDJ"), "技能等级：4");
    // Reads the record back from the save, so it shows that the upgrade was stored and not only
    // changed in memory.
    EXPECT_EQ(reloadRecord().jn1, 4);
}

// The spare point is needed because a cost must be exceeded, not just met. After the step from 3
// to 4 the cost of level 4 plus 1 is left, which still pays for level 5. The last point then
// cannot pay for a third step.
TEST_F(SkillPopupTest, AHeldUpgradeStopsAtTheFirstRefusalAndTellsItOnce) {
    auto& jn = open<UIJiNengPopup>("UIShuXingJiNeng");
    press(jn, "tBtnJN1");
    record().jn1 = 3;
    // Two levels and a little: the third is refused.
    record().jy =
        game.ggInfo.GetJiNengJingYanByDengJi(3) + game.ggInfo.GetJiNengJingYanByDengJi(4) + 1;
    tips.clear();
    // Three seconds leave time for many repeats after the refusal, so a single tip shows that the
    // hold gave up at the first one.
    ASSERT_TRUE(finger.hold(jn, "btnJNShengJi", 3));
    EXPECT_EQ(record().jn1, 5);
    ASSERT_EQ(tips.size(), 1u) << "the refusal came at every repeat";
    EXPECT_TRUE(tips[0].starts_with("经验不足！")) << tips[0];
    // The next hold tries again (and is refused once again).
    ASSERT_TRUE(finger.hold(jn, "btnJNShengJi", 1));
    EXPECT_EQ(tips.size(), 2u);
}

// With no ascension the bound is 500. The single step looks at the level before it, so 500 may
// still go to 501 and only 501 is refused. The step of 100 looks at the level it would reach, so
// 400 may go to 500 but 401 may not go to 501.
TEST_F(SkillPopupTest, BoundsAndTheirRefusals) {
    struct Case {
        double level;
        const char* button;
        double after;
        const char* tip;  // "" none
    };
    const Case cases[] = {
        {500, "btnJNShengJi", 501, ""},
        {501, "btnJNShengJi", 501, "技能等级不能大于500+飞升*500"},
        {400, "btnJNShengJi100", 500, ""},
        {401, "btnJNShengJi100", 401, "技能等级不能大于500+飞升*1000！"},
    };
    auto& jn = open<UIJiNengPopup>("UIShuXingJiNeng");
    press(jn, "tBtnJN3");
    for (const Case& c : cases) {
        // Emptied for each case, so that a successful upgrade, which gives no tip, is seen as ""
        // and not as the tip of the case before.
        tips.clear();
        record().jn3 = c.level;
        // Far more than any cost here, so that only the level bound can refuse.
        record().jy = 1e12;
        press(jn, c.button);
        EXPECT_EQ(record().jn3, c.after) << c.level;
        EXPECT_EQ(lastTip(), c.tip) << c.level;
    }
}

// Level 0 costs 414. Holding exactly 414 is refused with a shortfall of 0, and holding 100 gives
// 100 - 414 = -314. A refusal takes no experience.
TEST_F(SkillPopupTest, ExperienceEqualToTheCostIsRefusedWithTheShortfall) {
    auto& jn = open<UIJiNengPopup>("UIShuXingJiNeng");
    press(jn, "tBtnJN5");
    record().jn5 = 0;
    record().jy = 414;
    press(jn, "btnJNShengJi");
    EXPECT_EQ(lastTip(), "经验不足！0");
    record().jy = 100;
    press(jn, "btnJNShengJi");
    EXPECT_EQ(lastTip(), "经验不足！-314");
    EXPECT_EQ(record().jn5, 0);
    EXPECT_EQ(record().jy, 100);
}

// The press itself gives the first level at once. The first repeat follows within 0.101 s and the
// next within a further 0.091 s. After the release a whole second adds nothing.
TEST_F(SkillPopupTest, HoldingTheUpgradeRepeatsUntilLetGo) {
    auto& jn = open<UIJiNengPopup>("UIShuXingJiNeng");
    press(jn, "tBtnJN4");
    record().jy = 1e9;
    Button& b = jn.get<Button>("btnJNShengJi");
    b.beginHold();
    EXPECT_EQ(record().jn4, 1);
    game.loop.advance(0.101);
    EXPECT_EQ(record().jn4, 2);
    game.loop.advance(0.091);
    EXPECT_EQ(record().jn4, 3);
    b.release();
    game.loop.advance(1);
    EXPECT_EQ(record().jn4, 3);
    // The hold was driven here without the finger, so the test itself has to report the end of the
    // handler before the saved record is read.
    game.loop.handlerReturned();
    EXPECT_EQ(reloadRecord().jn4, 3);
}

using TreasurePopupTest = GrowthCityTest;

// Here the exact cost is enough, unlike for skills: 5000 fragments pay for level 1 and leave 0.
// The second press then finds nothing to pay with.
TEST_F(TreasurePopupTest, FragmentsEqualToTheCostAreEnough) {
    auto& fb = open<UIFaBaoPopup>("UIShuXingFaBao");
    press(fb, "btnFBShengJi");
    EXPECT_EQ(lastTip(), "请选择法宝！");

    record().fb3 = 0;
    record().fbsp = 5000;
    press(fb, "tBtnFB03");
    EXPECT_EQ(text(fb, "lblJNMX"), "阴阳护复活+50，次数1次");
    EXPECT_EQ(text(fb, "lblSJXG"), "复活+5，每5级额外+10");
    EXPECT_EQ(text(fb, "lblJNDJ"), "法宝等级：0");
    EXPECT_EQ(text(fb, "lblJNSJSX"), "升级所需：5000");
    EXPECT_EQ(text(fb, "lblJNRWJY"), "现有碎片：5000");
    press(fb, "btnFBShengJi");
    EXPECT_EQ(lastTip(), "升级成功！");
    EXPECT_EQ(record().fb3, 1);
    EXPECT_EQ(record().fbsp, 0);
    EXPECT_EQ(text(fb, "lblJNDJ"), "法宝等级：1");
    press(fb, "btnFBShengJi");
    EXPECT_EQ(lastTip(), "法宝碎片不足！");
    EXPECT_EQ(record().fb3, 1);
}

TEST_F(TreasurePopupTest, LevelTwentyOneNeedsTheHugeCostAndTheBoundHolds) {
    auto& fb = open<UIFaBaoPopup>("UIShuXingFaBao");
    record().fb1 = 21;
    // One fragment short of the cost. Both numbers lie far below 2^53, so even as doubles they
    // differ by exactly one and the comparison is sharp.
    record().fbsp = 999999999998;
    press(fb, "tBtnFB01");
    EXPECT_EQ(text(fb, "lblJNSJSX"), "升级所需：999999999999");
    press(fb, "btnFBShengJi");
    EXPECT_EQ(lastTip(), "法宝碎片不足！");
    EXPECT_EQ(record().fbsp, 999999999998);

    record().fb1 = 51;
    // More than the huge cost above, so the refusal that follows comes from the level bound of 50
    // without ascensions and not from the fragments.
    record().fbsp = 1e15;
    press(fb, "btnFBShengJi");
    EXPECT_EQ(lastTip(), "法宝等级不能大于50+飞升*50！");
    EXPECT_EQ(record().fb1, 51);
}

using AscensionPopupTest = GrowthCityTest;

TEST_F(AscensionPopupTest, TheRequirementFollowsTheAscensions) {
    // The requirement is still 100 at 50 ascensions and rises to 110 at 51. The name text hides
    // the fixture's helper of the same name inside the loop, which is why the label is read
    // through get.
    for (auto [fs, text] : {std::pair{50.0, "当前飞升要求：100"}, {51.0, "当前飞升要求：110"}}) {
        record().fs = fs;
        auto& p = open<UIFeiShengPopup>("UIShuXingFeiSheng");
        EXPECT_EQ(p.get<Label>("lblFSXQ").text, text);
        // Closed in each round, so that the next open shows the popup afresh with the new count.
        p.close();
    }
}

TEST_F(AscensionPopupTest, ConfirmIsDisabledForOneAndAHalfSecondsAndAscendsAtTheLevel) {
    // Takes the city away from view 0 first. Otherwise the check at the end, that ascending leads
    // back to view 0, would pass without anything having happened.
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    auto& p = open<UIFeiShengPopup>("UIShuXingFeiSheng");
    record().dj = 99;
    press(p, "btnFSQueDing");
    EXPECT_EQ(lastTip(), "等级需大于等于100级！");
    EXPECT_TRUE(p.get<Button>("btnFSQueDing").disabled);
    // A second press while it is disabled does nothing.
    record().dj = 100;
    // The count is kept because the last tip would look the same if the disabled button gave it a
    // second time.
    const std::size_t shown = tips.size();
    press(p, "btnFSQueDing");
    EXPECT_EQ(tips.size(), shown);
    EXPECT_EQ(record().fs, 0);
    run(1.5);
    EXPECT_FALSE(p.get<Button>("btnFSQueDing").disabled);
    // Level 100 is accepted, so reaching the requirement is enough. Ascending then sets the level
    // back to 0.
    press(p, "btnFSQueDing");
    EXPECT_EQ(lastTip(), "飞升成功！");
    EXPECT_EQ(record().fs, 1);
    EXPECT_EQ(record().dj, 0);
    EXPECT_EQ(record().tz, 210);
    // The popup closed and the city view shows.
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(city->nowCurrScene, 0);
    EXPECT_EQ(reloadRecord().fs, 1);
}

// The button buys levels until the ascension is reached or the experience fails. From 1000 it pays
// for four levels, 837 in all, and keeps the 163 that do not cover the fifth. What was bought
// stays bought.
TEST_F(AscensionPopupTest, LevelUpAndAscendStopsWhenTheExperienceRunsOut) {
    auto& p = open<UIFeiShengPopup>("UIShuXingFeiSheng");
    record().dj = 0;
    record().jy = 1000;
    press(p, "btnFSShengJi");
    EXPECT_EQ(lastTip(), "经验不足了！");
    EXPECT_EQ(record().dj, 4);
    EXPECT_EQ(record().jy, 163);

    // Two levels below the requirement with plenty of experience: it climbs to 100, ascends once
    // and stops there, so the level ends at 0 and is not raised again.
    record().dj = 98;
    record().jy = 1e8;
    press(p, "btnFSShengJi");
    EXPECT_EQ(lastTip(), "飞升成功！");
    EXPECT_EQ(record().fs, 1);
    EXPECT_EQ(record().dj, 0);
    EXPECT_TRUE(p.isOpen());  // it stays open
    EXPECT_EQ(p.get<Label>("lblFSCS").text, "飞升次数：1");
}

TEST_F(AscensionPopupTest, ClosingShowsTheCityView) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    // The test stops here if the city did not leave view 0, since the closing check would then
    // mean nothing.
    ASSERT_EQ(city->nowCurrScene, 1);
    auto& p = open<UIFeiShengPopup>("UIShuXingFeiSheng");
    press(p, "btnFSClose");
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(city->nowCurrScene, 0);
}

using LooksTest = GrowthCityTest;

TEST_F(LooksTest, OnlyUnlockedTitlesCanBeWorn) {
    record().jscw = {"天仙"};
    auto& ch = open<UIChengHaoPopup>("UIShuXingChengHao");
    EXPECT_TRUE(ch.get<Button>("btnChengHao0").disabled);
    EXPECT_FALSE(ch.get<Button>("btnChengHao2").disabled);
    press(ch, "btnChengHao0");  // disabled: nothing
    EXPECT_EQ(record().pdcw, "");
    // Calls the handler directly, so the handler must check the unlocked titles itself and not
    // rely on the disabled button.
    ch._on_btnChengHao_pressed(0);  // even when called past the button
    EXPECT_EQ(record().pdcw, "");
    EXPECT_TRUE(ch.isOpen());
    press(ch, "btnChengHao2");
    EXPECT_EQ(record().pdcw, "天仙");
    EXPECT_FALSE(ch.isOpen());
    EXPECT_EQ(reloadRecord().pdcw, "天仙");
}

TEST_F(LooksTest, NinetyDistinctHeadsAndConfirmWithoutAPickKeepsThePortrait) {
    record().uhead = "7";
    // The same popup object serves for the whole test: it is opened again further down and still
    // used through this reference.
    auto& tx = open<UITouXiangPopup>("tBtnHead");
    std::set<std::string> arts;
    for (int i = 0; i < 90; ++i)
        arts.insert(tx.get<Button>("btnTouXiang" + std::to_string(i)).icon);
    // A set drops duplicates, so 90 entries mean that no two buttons share a picture.
    EXPECT_EQ(arts.size(), 90u);
    // The city panel and the popup each work out the picture from the number. They must agree, or
    // the player would get another head than the one picked.
    EXPECT_EQ(MapZhuCheng::touXiangArt(7), UITouXiangPopup::touXiangArt(7));
    press(tx, "btnTouXiangQueDing");
    EXPECT_EQ(record().uhead, "7");
    EXPECT_FALSE(tx.isOpen());

    open<UITouXiangPopup>("tBtnHead");
    press(tx, "btnTouXiang4");
    EXPECT_EQ(tx.get<Button>("btnTouXiang4").tint, (Color{0xf1, 0xf5, 0x72, 255}));
    press(tx, "btnTouXiang12");
    // Only one head may be marked: picking 12 has to give number 4 its plain colour back.
    EXPECT_EQ(tx.get<Button>("btnTouXiang4").tint, Color::white());
    press(tx, "btnTouXiangDown");
    EXPECT_EQ(tx.get<ScrollBox>("scTouXiang").scrollY, 300);
    press(tx, "btnTouXiangQueDing");
    EXPECT_EQ(record().uhead, "12");
    // Picture names run one ahead of the stored number: head 12 is drawn from "head-13".
    EXPECT_EQ(city->get<Node>("HeadPanel").get<Sprite>("sprTouXiang").art, "head-13");
    EXPECT_EQ(reloadRecord().uhead, "12");
}

TEST_F(LooksTest, RenameChecksInOrder) {
    record().uname = "小虾米";
    auto& gm = open<UIGaiMingPopup>("tBtnName");
    EXPECT_EQ(gm.txtName().text, "小虾米");
    struct Case {
        const char* name;
        const char* tip;
    };
    // Lengths count characters, not bytes: 悟空 is two characters in six bytes and too short, and
    // the second name has eleven and is too long. Then come special characters such as the bar,
    // then banned words, which are found inside a longer name and in either case of letters.
    const Case cases[] = {
        {"悟空", "姓名长度为3-10位!"},      {"一二三四五六七八九十百", "姓名长度为3-10位!"},
        {"abc|d", "姓名包含限制特殊字符!"}, {"我的爹爹", "姓名包含限制字符!"},
        {"TMD大王", "姓名包含限制字符!"},   {"tmd大王", "姓名包含限制字符!"},
    };
    for (const Case& c : cases) {
        gm.txtName().setText(c.name);
        press(gm, "btnNameQueDing");
        EXPECT_EQ(lastTip(), c.tip) << c.name;
        // Checked after every refusal, so that no rejected name reaches the record even for a
        // moment.
        EXPECT_EQ(record().uname, "小虾米");
    }
    gm.txtName().setText("齐天大圣");
    press(gm, "btnNameQueDing");
    EXPECT_EQ(lastTip(), "修改姓名成功!");
    EXPECT_EQ(record().uname, "齐天大圣");
    EXPECT_EQ(city->get<Node>("HeadPanel").get<Label>("lblName").text, "齐天大圣");
    EXPECT_EQ(reloadRecord().uname, "齐天大圣");
}

// Fonts that hold the hanzi of the common names but not 僧 nor any emoji.
class FewGlyphs final : public Glyphs {
public:
    // Accepts ASCII and the main block of hanzi apart from one character. An emoji such as U+1F412
    // lies far above that block and is refused.
    bool drawable(char32_t c) override {
        return c < 0x80 || (c >= 0x4E00 && c <= 0x9FFF && c != U'僧');
    }
};

TEST_F(LooksTest, RenameRefusesWhatTheFontsCannotDrawAndSaysWhere) {
    FewGlyphs glyphs;
    game.glyphs = &glyphs;
    record().uname = "小虾米";
    auto& gm = open<UIGaiMingPopup>("tBtnName");
    struct Case {
        const char* name;
        const char* tip;
    };
    // The place in the tip counts characters from 1: 僧 is the second of its name, and the emoji is
    // the third although it takes four bytes.
    const Case cases[] = {
        {"唐僧张三", "姓名的第2个字无法显示，请换一个字!"},
        {"悟空\U0001F412", "姓名的第3个字无法显示，请换一个字!"},
        // The rules that come first still come first.
        {"僧", "姓名长度为3-10位!"},
    };
    for (const Case& c : cases) {
        gm.txtName().setText(c.name);
        press(gm, "btnNameQueDing");
        EXPECT_EQ(lastTip(), c.tip) << c.name;
        EXPECT_EQ(record().uname, "小虾米");
    }
    gm.txtName().setText("唐三藏");
    press(gm, "btnNameQueDing");
    EXPECT_EQ(lastTip(), "修改姓名成功!");
    EXPECT_EQ(reloadRecord().uname, "唐三藏");
    // The glyphs object ends with this test body, before the fixture's game does, so the game must
    // not go on pointing to it.
    game.glyphs = nullptr;
}

// At level 0 the next level costs 40. Exactly 40 shows no dot and 41 does, as the cost must be
// exceeded. The last case, 10, shows that the dot also goes away again. With sysxd held at 0, only
// the experience varies between the cases.
TEST_F(LooksTest, TheHeadPanelShowsExperienceAndARedDotWhileALevelUpIsAffordable) {
    Shape& dot = city->get<Shape>("sprShuXingHongDian");
    auto& bar = city->get<Node>("HeadPanel").get<ProgressBar>("pbJingYan");
    record().sysxd = 0;
    for (auto [jy, shown] : {std::pair{40.0, false}, {41.0, true}, {10.0, false}}) {
        record().dj = 0;
        record().jy = jy;
        // The record is plain data and tells nobody of a change, so the panel has to be refreshed
        // before the dot and the bar are read.
        city->UIShuaXin();
        EXPECT_EQ(dot.visible, shown) << jy;
        EXPECT_EQ(bar.maxValue, 40);
        // The bar stops at its maximum: 41 is shown as 40, while 10 stays 10.
        EXPECT_EQ(bar.value, std::min(jy, 40.0));
    }
}

}  // namespace
}  // namespace xiyou::testing
