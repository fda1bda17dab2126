// The stills the picture tool and the browser page both stage: a seed gives
// the same moment of the same game each time it is staged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "support/TestGame.h"
#include "wiring/Stills.h"

namespace xiyou::testing {
namespace {

// What a picture of the tree would show: every visible node, where it is.
void describe(const Node& n, std::string& out) {
    if (!n.visible) return;
    const Rect r = n.globalRect();
    char buf[96];
    std::snprintf(buf, sizeof buf, " %.3f,%.3f,%.3f,%.3f;", r.x, r.y, r.w, r.h);
    out += n.name + buf;
    for (const auto& c : n.children()) describe(*c, out);
}

std::string staged(const std::string& still, std::string& picture) {
    TestGame tg(1);
    const std::string err = stageStill(*tg.game, still);
    picture = "t=" + std::to_string(tg.game->loop.now());
    describe(tg.game->tree.root(), picture);
    return err;
}

TEST(StillsTest, ASeedStagesTheSameMomentOfTheSameGameEveryTime) {
    for (const Still& still : stills()) {
        std::string first, second;
        ASSERT_EQ(staged(still.name, first), "") << still.name;
        ASSERT_EQ(staged(still.name, second), "") << still.name;
        EXPECT_EQ(first, second) << still.name;
    }
}

TEST(StillsTest, TheIdleBattleIsHeldInItsFirstRoundWithBothSidesOnTheField) {
    TestGame tg(1);
    ASSERT_EQ(stageStill(*tg.game, "idle-battle"), "");
    auto* city = dynamic_cast<MapZhuCheng*>(tg.game->tree.currentScreen());
    ASSERT_NE(city, nullptr);
    const AttakSceneYeWai& battle = city->battle();
    EXPECT_TRUE(battle.warBegin);
    EXPECT_TRUE(battle.visibleInTree());
    EXPECT_GE(battle.attackHuiHeNum, 1);
    EXPECT_FALSE(battle.attakPlayerArr.empty());
    EXPECT_FALSE(battle.attakEmeyArr.empty());
    EXPECT_EQ(tg.game->ggInfo.playerData.uname, "齐天小圣");
}

TEST(StillsTest, AnUnknownStillIsNamedInTheError) {
    TestGame tg(1);
    const std::string err = stageStill(*tg.game, "no-such-still");
    EXPECT_NE(err.find("no-such-still"), std::string::npos);
}

}  // namespace
}  // namespace xiyou::testing
