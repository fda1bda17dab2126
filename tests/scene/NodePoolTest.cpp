// Pools of nodes: a node freed goes back to its pool and comes out again as a
// new one stands.
#include <gtest/gtest.h>

#include <memory>

#include "scene/NodePool.h"
#include "scene/SceneTree.h"
#include "scene/Widgets.h"

namespace xiyou {
namespace {

// Members are destroyed in reverse order, so the pool goes before the tree. Labels still in the
// layer when a test ends therefore outlive their pool, the case the last test looks at by itself.
class NodePoolTest : public ::testing::Test {
protected:
    Loop loop;
    SceneTree tree{loop};
    Node& layer = tree.screenLayer().add<Node>("layer");
    NodePool<Label> pool{[] { return std::make_unique<Label>("LabelCopy"); }};

    // Frees a node and lets the tree sweep, as when a handler returns.
    void freeAndSweep(Node& n) {
        // queueFree only marks the node. It leaves its parent, and goes back to the pool, when
        // applyDeferred runs.
        n.queueFree();
        tree.applyDeferred();
    }
};

// Moves the fields off their defaults, frees the label, takes it again and compares it with a
// newly built one. A field added to Label is covered only once it is set and compared here too.
TEST_F(NodePoolTest, AReusedLabelCarriesNothingOfItsLastLife) {
    Label& first = pool.take(layer);
    first.position = {40, 90};
    first.scale = {2, 2};
    first.tint = Color::white().withAlpha(30);
    first.zIndex = 10;
    first.text = "-57";
    first.fontSize = 30;
    first.color = {255, 90, 70, 255};
    first.bold = true;
    first.outlineWidth = 3;
    first.hide();
    first.add<Label>("hangerOn", "extra");
    int timerRuns = 0;
    int tweenSteps = 0;
    // Both waits are tied to the guard of this life, which must end when the node is freed
    // although the object itself stays in memory.
    loop.after(0.5, first.guard(), [&] { ++timerRuns; });
    loop.tween(0.5, first.guard(), [&](double) { ++tweenSteps; });
    const Ref<Label> old(&first);
    // The tween may already have stepped when it was started, so the later check compares with
    // this count and not with 0.
    const int stepsBefore = tweenSteps;

    freeAndSweep(first);
    EXPECT_TRUE(layer.children().empty()) << "given back, out of the tree";
    EXPECT_EQ(pool.idleCount(), 1u);

    Label& again = pool.take(layer);
    EXPECT_EQ(&again, &first) << "the same node, not a new one";
    EXPECT_EQ(pool.madeCount(), 1u);
    EXPECT_EQ(pool.idleCount(), 0u);
    const Label fresh("LabelCopy");
    EXPECT_EQ(again.name, fresh.name);
    EXPECT_EQ(again.position, fresh.position);
    EXPECT_EQ(again.scale, fresh.scale);
    EXPECT_EQ(again.tint, fresh.tint);
    EXPECT_EQ(again.zIndex, fresh.zIndex);
    EXPECT_EQ(again.visible, fresh.visible);
    EXPECT_EQ(again.text, fresh.text);
    EXPECT_EQ(again.fontSize, fresh.fontSize);
    EXPECT_EQ(again.color, fresh.color);
    EXPECT_EQ(again.bold, fresh.bold);
    EXPECT_EQ(again.outlineWidth, fresh.outlineWidth);
    EXPECT_TRUE(again.children().empty());
    EXPECT_FALSE(again.freed());
    EXPECT_EQ(again.tree(), &tree);
    // The waits of its last life never run, and a pointer from then finds nothing.
    loop.advance(1);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(tweenSteps, stepsBefore);
    // The address is in use again, so the old Ref has to tell the two lives apart by more than the
    // pointer.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Label>(&again));
}

TEST_F(NodePoolTest, ANodeClearedWithItsParentsChildrenGoesBackToo) {
    Node& holder = layer.add<Node>("holder");
    for (int i = 0; i < 3; ++i) pool.take(holder);
    // The child list must not change under this loop; the nodes leave it in applyDeferred.
    for (auto& c : holder.children()) c->queueFree();
    tree.applyDeferred();
    EXPECT_TRUE(holder.children().empty());
    EXPECT_EQ(pool.idleCount(), 3u);
    for (int i = 0; i < 3; ++i) pool.take(holder);
    // Still 3 after six takes: the second round was served from the idle nodes alone.
    EXPECT_EQ(pool.madeCount(), 3u);
}

TEST_F(NodePoolTest, AFreedParentTakesItsPooledChildrenWithIt) {
    Node& holder = layer.add<Node>("holder");
    pool.take(holder);
    freeAndSweep(holder);  // deleted with the parent, as any child
    EXPECT_EQ(pool.idleCount(), 0u);
    EXPECT_TRUE(layer.children().empty());
}

// With a limit of 2, five labels freed in one sweep leave two idle and three deleted.
TEST_F(NodePoolTest, ThePoolKeepsAtMostItsShareAndDeletesTheRest) {
    NodePool<Label> small([] { return std::make_unique<Label>("x"); }, 2);
    for (int i = 0; i < 5; ++i) small.take(layer);
    for (auto& c : layer.children()) c->queueFree();
    tree.applyDeferred();
    EXPECT_EQ(small.idleCount(), 2u);
    EXPECT_TRUE(layer.children().empty());
}

TEST_F(NodePoolTest, ANodeOutlivingItsPoolIsDeletedWhenFreed) {
    Label* orphan = nullptr;
    {
        NodePool<Label> gone([] { return std::make_unique<Label>("orphan"); });
        // The tree owns the label while it is in the layer, so the pointer stays good after the
        // block has ended the pool.
        orphan = &gone.take(layer);
    }
    freeAndSweep(*orphan);  // handed to no pool that is no more (the sanitizer watches)
    EXPECT_TRUE(layer.children().empty());
}

}  // namespace
}  // namespace xiyou
