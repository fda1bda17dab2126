// Catalogue look-ups of GgInfo and the catalogue tables.
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"
#include "rules/tables/Monsters.h"
#include "rules/tables/Titles.h"

namespace xiyou::rulestest {
namespace {

using GgInfoCataloguesTest = RulesTest;

TEST_F(GgInfoCataloguesTest, TablesHaveEveryRow) {
    EXPECT_EQ(cwdata.size(), 28u);
    EXPECT_EQ(hbdata.size(), 10u);
    EXPECT_EQ(mfdata.size(), 11u);
    EXPECT_EQ(fbdata.size(), 5u);
    EXPECT_EQ(cwjnData.size(), 12u);
    EXPECT_EQ(chengHaoArr.size(), 16u);
    EXPECT_EQ(chengHaoShuXingDic.size(), 16u);
    EXPECT_EQ(YeGuaiData.size(), 26u);
    EXPECT_EQ(YeGuaiData.back().name, "250级");
    // The two title tables run in parallel: the same index must give the same title in both.
    for (std::size_t i = 0; i < chengHaoArr.size(); ++i)
        EXPECT_EQ(chengHaoArr[i], chengHaoShuXingDic[i].name);
    std::set<std::string_view> petNames;
    for (const CompanionRow& r : cwdata) petNames.insert(r.name);
    // Pets are looked up by name, so a repeated name would hide one of the rows.
    EXPECT_EQ(petNames.size(), cwdata.size());
    // Two rows share a template on purpose.
    EXPECT_EQ(GgInfo::petRowByName("三翼")->rs, 25);
    EXPECT_EQ(GgInfo::petRowByName("Vi1号")->rs, 25);
    EXPECT_EQ(hbdata[0].name, "小虾米");
}

TEST_F(GgInfoCataloguesTest, MagicAndTreasureRowsByIndexAndName) {
    ASSERT_NE(gg.GetFaBaoInfoByIndex(1), nullptr);
    EXPECT_EQ(gg.GetFaBaoInfoByIndex(1)->name, "太虚");
    EXPECT_EQ(gg.GetFaBaoInfoByIndex(0)->rs, 1);  // treasure 1 shows "番天印"
    // Indexes start at 0 and there are five treasures, so 4 is the last valid one. Both ends of
    // the range give null.
    EXPECT_EQ(gg.GetFaBaoInfoByIndex(5), nullptr);
    EXPECT_EQ(gg.GetFaBaoInfoByIndex(-1), nullptr);
    EXPECT_EQ(gg.GetMagicInfoByIndex(11), nullptr);
    ASSERT_NE(gg.GetMagicInfoByIndex(10), nullptr);
    EXPECT_EQ(gg.GetMagicInfoByIndex(10)->name, "荡魔剑");
    const MagicRow* m = gg.GetMagicInfoByName("烈风卷");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sl, 6);
    EXPECT_EQ(m->shxs, 1);
    EXPECT_EQ(m->ma, 0);
    EXPECT_EQ(gg.GetMagicInfoByName("破血斩")->ma, 1);
    EXPECT_EQ(gg.GetMagicInfoByName("无名"), nullptr);
    const MagicRow* t = gg.GetFaBaoInfoByName("阴阳护");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->jn, "复活+50，次数1次");
    EXPECT_EQ(t->rp, 1);
}

TEST_F(GgInfoCataloguesTest, MagicSkillTextOfACombatant) {
    EXPECT_EQ(gg.GetPlayerJiNengStr("小虾米"), "烈风卷,飞沙走石,大手印,地狱火,狮搏");
    EXPECT_EQ(gg.GetPlayerJiNengStr("女侠客"), "地狱火");
    EXPECT_EQ(gg.GetPlayerJiNengStr("光鸟"), "荡魔剑");
    // A pet without a magic skill gets empty text, and so does a name that belongs to no
    // combatant.
    EXPECT_EQ(gg.GetPlayerJiNengStr("草精灵"), "");
    EXPECT_EQ(gg.GetPlayerJiNengStr("灵兽泡泡"), "");
    EXPECT_EQ(gg.GetPlayerJiNengStr("路人"), "");
    // A pet that learned the sword skill by training uses it.
    gg.GetChongWuObj("草精灵")->jn = "高级连击，荡魔剑";
    // 高级连击 is left out because only skills that are magic count. The pet's own text is split at
    // full-width commas, while the result joins names with plain ones.
    EXPECT_EQ(gg.GetPlayerJiNengStr("草精灵"), "荡魔剑");
}

TEST_F(GgInfoCataloguesTest, QualityNamesAndColours) {
    struct Case {
        // Either the short code or the Chinese name itself. Anything unknown, empty text included,
        // falls back to white.
        const char* quality;
        const char* name;
        const char* color;
    };
    const Case cases[] = {
        {"lv", "绿", "60ff57"},   {"lan", "蓝", "545ae7"},   {"zi", "紫", "da57ff"},
        {"hong", "红", "ff0505"}, {"cheng", "橙", "ff8300"}, {"紫", "紫", "da57ff"},
        {"b", "白", "ffffff"},    {"", "白", "ffffff"},      {"??", "白", "ffffff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gg.GetXiYouDuName(c.quality), c.name) << c.quality;
        EXPECT_EQ(gg.GetDrawColor(c.quality), c.color) << c.quality;
    }
    EXPECT_EQ(gg.qualityRank("cheng"), 5);
    EXPECT_EQ(gg.qualityRank("红"), 4);
    EXPECT_EQ(gg.qualityRank("b"), 0);
    // An unknown quality ranks 0, the same as white, so the rank alone cannot tell them apart.
    EXPECT_EQ(gg.qualityRank("x"), 0);
}

TEST_F(GgInfoCataloguesTest, GhostNamesUseEveryPart) {
    std::set<std::string> kinds, hours;
    // Names are drawn at random, so many are needed before every hour and every kind has turned
    // up. The sets drop the repeats.
    for (int i = 0; i < 600; ++i) {
        const std::string name = gg.GetGuiName();
        const auto shi = name.find("时");
        const auto ke = name.find("刻");
        ASSERT_NE(shi, std::string::npos) << name;
        ASSERT_NE(ke, std::string::npos) << name;
        hours.insert(name.substr(0, shi));
        // A name is the hour, 时, a middle part, 刻 and the kind. find gives byte offsets and 刻
        // takes several bytes in UTF-8, so its byte length is added, not 1.
        kinds.insert(name.substr(ke + std::string("刻").size()));
    }
    EXPECT_EQ(hours.size(), shiChenArr.size());
    EXPECT_EQ(kinds.size(), GuiTypeArr.size());
    EXPECT_TRUE(kinds.count("晕头转向鬼"));
}

}  // namespace
}  // namespace xiyou::rulestest
