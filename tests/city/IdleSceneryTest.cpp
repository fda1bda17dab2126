// The six idle backgrounds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "city/IdleScenery.h"

namespace xiyou {
namespace {

// Builds the idle scenery under a bare world node and checks the scene table, which decorations
// hang in the tree, and which of them animate for a given view. The recursive count includes the
// node it is given, so a leaf counts as 1, and the difference between two counts shows what a
// switch of background attached or detached.
int count(const Node& n) {
    int c = 1;
    for (const auto& ch : n.children()) c += count(*ch);
    return c;
}

TEST(IdleSceneryTest, SixDistinctScenesLargerThanTheFrameStandSideBySide) {
    Node world("world");
    IdleScenery scenery;
    const auto bgs = scenery.build(world);
    ASSERT_EQ(bgs.size(), 6u);
    // Duplicates collapse in the set, so a final size of 6 means that no two backgrounds share
    // their art.
    std::set<std::string> arts;
    for (int i = 0; i < 6; ++i) {
        const Node& bg = *bgs[static_cast<std::size_t>(i)];
        const MapRow& row = mapdata[static_cast<std::size_t>(i)];
        EXPECT_EQ(bg.name, std::string(row.node));
        const auto* back = dynamic_cast<const Sprite*>(bg.find("bg"));
        ASSERT_NE(back, nullptr);
        arts.insert(back->art);
        EXPECT_EQ(back->art, std::string(IdleScenery::backdropArt(i)));
        EXPECT_EQ(back->size, (Vec2{row.w, row.h}));
        // Scaled, still more than a frame and a half each way.
        EXPECT_GT(row.w * bg.scale.x, 1.5 * 360);
        EXPECT_GT(row.h * bg.scale.y, 1.5 * 640);
        if (i > 0) {
            const Node& prev = *bgs[static_cast<std::size_t>(i - 1)];
            EXPECT_GT(bg.position.x, prev.position.x + mapdata[0].w * prev.scale.x);
        }
        EXPECT_GT(scenery.decorations(i).children().size(), 10u) << row.name;
    }
    EXPECT_EQ(arts.size(), 6u);
    EXPECT_EQ(mapdata[6].name, "兜率宫");
}

TEST(IdleSceneryTest, OnlyTheShownBackgroundCarriesItsDecorationsInTheTree) {
    Node world("world");
    IdleScenery scenery;
    scenery.build(world);
    // Baseline taken straight after build, when the decorations of background 0 are the ones in
    // the tree.
    const int withOne = count(world);
    scenery.show(4);
    EXPECT_TRUE(scenery.decorationsShown(4));
    EXPECT_FALSE(scenery.decorationsShown(0));
    EXPECT_EQ(scenery.decorations(4).parent(), world.find("MBTianHe"));
    EXPECT_EQ(scenery.decorations(0).parent(), nullptr);
    const int withFour = count(world);
    // Both decoration roots cancel out, leaving the difference in children: 15 against 12 would
    // give 3. The casts come before the subtraction because the sizes are unsigned and would wrap
    // if background 4 had fewer.
    EXPECT_EQ(withFour - withOne, static_cast<int>(scenery.decorations(4).children().size()) -
                                      static_cast<int>(scenery.decorations(0).children().size()));
    scenery.show(4);  // again: nothing moves
    EXPECT_EQ(count(world), withFour);
}

TEST(IdleSceneryTest, DecorationsInViewMoveAndThoseOutOfSightKeepStill) {
    Node world("world");
    IdleScenery scenery;
    const auto bgs = scenery.build(world);
    Node& deco = scenery.decorations(2);
    scenery.show(2);
    auto snapshot = [&] {
        std::vector<Vec2> out;
        // Adding position and scale lets one vector per child reveal a shift as well as a pulse.
        for (const auto& c : deco.children()) out.push_back(c->position + c->scale);
        return out;
    };
    const auto before = snapshot();
    // A view far away from the underworld moves nothing of it.
    scenery.animate(2, 1.7, {-5000, -5000, 360, 640});
    EXPECT_EQ(snapshot(), before);
    const Node& bg = *bgs[2];
    // The time is 1.7 as before, so only the view, now starting at the background's own corner,
    // can account for the movement.
    scenery.animate(2, 1.7, {bg.position.x, bg.position.y, 700, 1500});
    EXPECT_NE(snapshot(), before);
}

}  // namespace
}  // namespace xiyou
