/*
 * Drives a scene tree without a window: tests call its pointer, wheel, text and action entry
 * points directly and read the signals and fields that change. Time moves only through
 * loop.advance, so timers, animations and decorations run at exact instants. Nodes are added to a
 * screen that is created on first use, and freed ones leave the tree in applyDeferred. The
 * expected positions follow from a view 360 wide and 640 high.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/Button.h"
#include "scene/SceneTree.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {
namespace {

class SceneTreeTest : public ::testing::Test {
protected:
    Loop loop;
    SceneTree tree{loop};

    // The tree owns the screen. It is current as soon as setScreen returns, so the reference can
    // be used at once and later calls find the same screen.
    Screen& screen() {
        if (!tree.currentScreen()) tree.setScreen(std::make_unique<Screen>("screen"));
        return *tree.currentScreen();
    }
    // The name also serves as the caption. The position is the top left corner, so at (10, 10) the
    // default size covers x from 10 to 110 and y from 10 to 50.
    Button& button(const char* name, Vec2 pos, Vec2 size = {100, 40}) {
        auto& b = screen().add<Button>(name, name, size);
        b.position = pos;
        return b;
    }
};

TEST_F(SceneTreeTest, TapFiresDownUpPressedOnlyWhenReleasedInside) {
    auto& b = button("btnA", {10, 10});
    std::vector<std::string> events;
    b.signalButtonDown.connect(Guard::none(), [&] { events.push_back("down"); });
    b.signalButtonUp.connect(Guard::none(), [&] { events.push_back("up"); });
    b.signalPressed.connect(Guard::none(), [&] { events.push_back("pressed"); });

    tree.pointerDown({20, 20});
    tree.pointerUp({30, 30});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "pressed"}));

    events.clear();
    tree.pointerDown({20, 20});
    tree.pointerDrag({300, 300});
    tree.pointerUp({300, 300});  // slid off: no press
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

    events.clear();
    // A disabled button sends nothing at all, not even the down signal.
    b.disabled = true;
    tree.pointerDown({20, 20});
    tree.pointerUp({20, 20});
    EXPECT_TRUE(events.empty());
}

TEST_F(SceneTreeTest, HoldActsAtOnceThenRepeatsFasterUntilRelease) {
    auto& b = button("btnAdd", {0, 0});
    b.holdRepeat = true;
    std::vector<double> at;
    b.signalPressed.connect(Guard::none(), [&] { at.push_back(loop.now()); });
    tree.pointerDown({5, 5});
    // The first press comes from pointerDown itself, before any time has passed.
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0], 0.0);
    // Waits 0.1, 0.09, 0.08 ... : presses at 0.1, 0.19, 0.27, 0.34.
    for (int i = 0; i < 350; ++i) loop.advance(0.001);
    // Waits of 0.1, 0.09, 0.08 and 0.07 add up to 0.34, inside the 0.35 s simulated so far. The
    // next press is due at 0.40.
    ASSERT_GE(at.size(), 5u);
    EXPECT_NEAR(at[1], 0.10, 1e-6);
    EXPECT_NEAR(at[2], 0.19, 1e-6);
    EXPECT_NEAR(at[3], 0.27, 1e-6);
    EXPECT_NEAR(at[4], 0.34, 1e-6);
    // After many repeats the wait bottoms out at 0.01.
    for (int i = 0; i < 2000; ++i) loop.advance(0.001);
    // Past 0.34 the waits shrink from 0.06 to 0.01, which is reached at 0.55. The loop has run to
    // 2.35 by now, so the last two presses are well inside the steady part.
    const std::size_t n = at.size();
    EXPECT_NEAR(at[n - 1] - at[n - 2], 0.01, 1e-6);
    tree.pointerUp({5, 5});
    loop.advance(1);
    EXPECT_EQ(at.size(), n);  // release stops it; no extra press on release
}

TEST_F(SceneTreeTest, TopmostControlTakesThePressAndDimmingPopupBlocksWhatIsBehind) {
    auto& under = button("under", {0, 0}, {200, 200});
    auto& over = button("over", {50, 50});
    over.zIndex = 1;
    int u = 0, o = 0;
    under.signalPressed.connect(Guard::none(), [&] { ++u; });
    over.signalPressed.connect(Guard::none(), [&] { ++o; });
    tree.pointerDown({60, 60});
    tree.pointerUp({60, 60});
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 0);

    auto& pop = screen().add<Popup>("pop", Vec2{100, 100});
    pop.zIndex = 5;
    pop.popupCentered();
    // Centred across the view: (360 - 100) / 2 = 130.
    EXPECT_DOUBLE_EQ(pop.position.x, 130);
    // This point lies outside the popup but on the large button, so only the blocking by the popup
    // can keep the count at 0.
    tree.pointerDown({10, 10});
    tree.pointerUp({10, 10});
    EXPECT_EQ(u, 0) << "a press outside the popup went through it";
    pop.hidePopup();
    tree.pointerDown({10, 10});
    tree.pointerUp({10, 10});
    EXPECT_EQ(u, 1);
}

// Handlers are asked from the newest to the oldest until one returns true. The third is skipped
// because its lifetime ended with the block, the second declines, and the first consumes the
// action.
TEST_F(SceneTreeTest, CancelGoesToNewestHandlerThatConsumesIt) {
    std::vector<int> calls;
    Lifetime gone;
    tree.addCancelHandler(Guard::none(), [&] {
        calls.push_back(1);
        return true;
    });
    tree.addCancelHandler(Guard::none(), [&] {
        calls.push_back(2);
        return false;
    });
    {
        Lifetime temp;
        tree.addCancelHandler(temp.guard(), [&] {
            calls.push_back(3);
            return true;
        });
    }
    tree.action(InputAction::Cancel, true);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

TEST_F(SceneTreeTest, FreedNodeIsGoneFromFindAndItsCallbacksNeverRun) {
    auto& b = button("btnGone", {0, 0});
    int runs = 0;
    // The guard is taken while the button is alive and looked at again when the timer comes due,
    // before applyDeferred has removed the node. Marking it as freed must therefore be enough to
    // silence it.
    loop.after(0.5, b.guard(), [&] { ++runs; });
    b.queueFree();
    EXPECT_EQ(screen().find("btnGone"), nullptr);
    loop.advance(1);       // skips its timer
    tree.applyDeferred();  // as a game does when a handler returns
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(screen().children().empty());
}

TEST_F(SceneTreeTest, FindByNameSearchesTheSubtreeAndGetThrowsForMissing) {
    auto& panel = screen().add<Panel>("pnl", Vec2{100, 100});
    auto& deep = panel.add<Label>("lblDeep", "深处");
    EXPECT_EQ(screen().findAs<Label>("lblDeep"), &deep);
    // A node with the right name but another type counts as not found: findAs gives null, where
    // get throws.
    EXPECT_EQ(screen().findAs<Button>("lblDeep"), nullptr);
    EXPECT_THROW(screen().get<Label>("nope"), std::logic_error);
}

TEST_F(SceneTreeTest, ScrollBoxTakesADragFromAButtonInsideIt) {
    auto& box = screen().add<ScrollBox>("scroll", Vec2{200, 100});
    auto& inner = box.content().add<Button>("btnInner", "x", Vec2{200, 40});
    // Makes the content 440 high in a box of 100, so it can scroll by 340 and the drag below is
    // not cut short.
    box.content().add<Panel>("tall", Vec2{200, 400}).position = {0, 40};
    int pressed = 0;
    inner.signalPressed.connect(Guard::none(), [&] { ++pressed; });
    tree.pointerDown({50, 20});
    tree.pointerDrag({50, 0});
    tree.pointerDrag({50, -40});
    tree.pointerUp({50, -40});
    // The button moved up along with the pointer and is still under it at the release, so only the
    // box taking over the drag keeps it from being pressed.
    EXPECT_EQ(pressed, 0);
    // The whole way from 20 to -40 counts, including the part moved before the box took the drag.
    EXPECT_DOUBLE_EQ(box.scrollY, 60);
    // A button scrolled out of the clip takes no press.
    tree.pointerDown({50, 5});
    tree.pointerUp({50, 5});
    EXPECT_EQ(pressed, 0);
}

// A 200x100 list at (20, 100) holding a 100-high inner list at (0, 40) and
// content 500 high: the outer scrolls 0..400, the inner 0..200.
class WheelTest : public SceneTreeTest {
protected:
    // The inner list is 100 wide and 50 high and covers x from 20 to 120 and y from 140 to 190 on
    // the screen. It is added last, so it lies above the tall panel that fills the outer list.
    WheelTest() {
        outer = &screen().add<ScrollBox>("outer", Vec2{200, 100});
        outer->position = {20, 100};
        outer->content().add<Button>("btnRow", "x", Vec2{200, 40});
        outer->content().add<Panel>("tall", Vec2{200, 500});
        inner = &outer->content().add<ScrollBox>("inner", Vec2{100, 50});
        inner->position = {0, 40};
        inner->content().add<Panel>("innerTall", Vec2{100, 250});
    }
    ScrollBox* outer;
    ScrollBox* inner;
};

TEST_F(WheelTest, TheInnermostListUnderThePointerScrollsThenTheOneAroundIt) {
    // A step is 48: two and a half of them bring the inner list to 120, and ten more would give
    // 600, which is held at its end of 200.
    constexpr double k = SceneTree::kWheelStep;
    const Vec2 onInner{50, 160}, onButton{50, 110}, outside{300, 110};
    // Once the outer list moved by a step the inner one sits 48 higher.
    const Vec2 movedInner{50, 120}, besideInner{150, 110};
    // The rows are one continuous session: each starts from the offsets the row before it left, so
    // their order matters. The field moved is what wheel returns, false when no list could go
    // further.
    struct Step {
        Vec2 at;
        double dy;
        bool moved;
        double outerY, innerY;
    };
    const Step steps[] = {
        {onButton, -1, true, k, 0},              // rolled toward the player: further down
        {onButton, 1, true, 0, 0},               // back up
        {onButton, 1, false, 0, 0},              // at the top already
        {outside, -1, false, 0, 0},              // no list there
        {onInner, -2, true, 0, 2 * k},           // the inner list first
        {onInner, -0.5, true, 0, 2.5 * k},       // smooth wheels give fractions
        {onInner, -10, true, 0, 200},            // to its end...
        {onInner, -1, true, k, 200},             // ...then the outer list moves on
        {movedInner, 1, true, k, 200 - k},       // up on the inner list where it is now
        {besideInner, -20, true, 400, 200 - k},  // never past the end
    };
    for (const Step& st : steps) {
        EXPECT_EQ(tree.wheel(st.at, st.dy), st.moved) << st.at.x << "," << st.at.y << " " << st.dy;
        EXPECT_DOUBLE_EQ(outer->scrollY, st.outerY);
        EXPECT_DOUBLE_EQ(inner->scrollY, st.innerY);
    }
    // Scrolling works by shifting the content node to minus scrollY, which carries the children
    // and their hit areas along.
    EXPECT_DOUBLE_EQ(outer->content().position.y, -400);
}

// Each obstacle is removed before the next is tried. The accepted roll at the end shows that the
// point itself was good and that nothing else had stopped the earlier ones.
TEST_F(WheelTest, NoListScrollsWhereAPressWouldNotReachIt) {
    const Vec2 at{50, 110};
    outer->visible = false;
    EXPECT_FALSE(tree.wheel(at, -1));
    outer->visible = true;

    auto& pop = screen().add<Popup>("pop", Vec2{100, 100});
    pop.zIndex = 5;
    pop.popupCentered();  // dims and blocks everything behind it
    EXPECT_FALSE(tree.wheel(at, -1));
    pop.hidePopup();

    loop.setPaused(true);
    EXPECT_FALSE(tree.wheel(at, -1));
    loop.setPaused(false);
    EXPECT_DOUBLE_EQ(outer->scrollY, 0);
    EXPECT_TRUE(tree.wheel(at, -1));
    // A roll of zero reports no movement even though the list has room to scroll.
    EXPECT_FALSE(tree.wheel(at, 0));
}

TEST_F(SceneTreeTest, TextFieldTakesTextWhenFocusedAndHonoursItsLimit) {
    auto& f = screen().add<TextField>("txtName", Vec2{200, 40});
    // The limit counts characters, not bytes: the text kept below has four of them but takes 10
    // bytes in UTF-8.
    f.maxLength = 4;
    std::vector<bool> ime;
    tree.signalTextInputWanted.connect(Guard::none(), [&](bool on) { ime.push_back(on); });
    tree.textInput("x");
    EXPECT_EQ(f.text, "");
    tree.pointerDown({10, 10});
    tree.pointerUp({10, 10});
    tree.textInput("孙悟空ab");
    EXPECT_EQ(f.text, "孙悟空a");
    tree.backspace();
    EXPECT_EQ(f.text, "孙悟空");
    // A press beside the field is enough to take the focus away, without a release, and the
    // keyboard is told once for each change.
    tree.pointerDown({300, 600});
    EXPECT_EQ(ime, (std::vector<bool>{true, false}));
}

TEST_F(SceneTreeTest, AComposedWordShowsUntilTheKeyboardCommitsOrTheFocusLeaves) {
    auto& f = screen().add<TextField>("txtName", Vec2{200, 40});
    f.maxLength = 4;
    tree.compose("sun");
    EXPECT_EQ(f.composing, "") << "no field has the focus";
    tree.pointerDown({10, 10});
    tree.pointerUp({10, 10});
    tree.textInput("齐");
    tree.compose("sun\n");
    EXPECT_EQ(f.composing, "sun") << "no control characters";
    EXPECT_EQ(f.text, "齐") << "composing changes no text";
    // Replaces the word being composed instead of adding to it.
    tree.compose("孙悟空");
    // One character is already there, so three more fit and "ab" is dropped. The commit also ends
    // the composing.
    tree.textInput("孙悟空ab");
    EXPECT_EQ(f.text, "齐孙悟空") << "the commit honours the limit";
    EXPECT_EQ(f.composing, "");
    tree.compose("tian");
    tree.compose("");
    EXPECT_EQ(f.composing, "") << "the keyboard gave the word up";
    tree.compose("tian");
    // Losing the focus drops the unfinished word and does not commit it.
    tree.pointerDown({300, 600});
    EXPECT_EQ(f.composing, "") << "the focus left: nothing is being composed there";
    EXPECT_EQ(f.text, "齐孙悟空");
}

TEST_F(SceneTreeTest, AnimatedSpriteFinishesOnceScaledBySpeed) {
    auto& s = screen().add<AnimatedSprite>("spr", "hero");
    // The values are the length in seconds and whether the animation loops.
    s.animations["攻击"] = {0.6, false};
    s.animations["站立"] = {1.0, true};
    std::vector<std::string> done;
    s.signalAnimationFinished.connect(Guard::none(), [&](const std::string& a) {
        done.push_back(a);
        // Starts another animation from inside the finish signal, so the sprite has to cope with
        // being changed by its own handler.
        s.play("站立");
    });
    s.speedScale = 2;
    s.play("攻击");
    loop.advance(0.2);
    // At double speed 0.2 s count as 0.4 of 0.6. The next 0.2 s pass the end.
    EXPECT_NEAR(s.progress(), 2.0 / 3.0, 1e-9);
    loop.advance(0.2);
    EXPECT_EQ(done, (std::vector<std::string>{"攻击"}));
    EXPECT_EQ(s.animation(), "站立");
    loop.advance(5);
    EXPECT_EQ(done.size(), 1u);  // looping animations never finish
    // An unknown name is ignored and the running animation goes on.
    s.play("没有这个");
    EXPECT_EQ(s.animation(), "站立");
}

TEST_F(SceneTreeTest, DecorativeRotationWrapsAndWiggleSwingsAroundTheOriginalScale) {
    auto& r = screen().add<Sprite>("rot", "fx-cloud");
    auto& w = screen().add<Sprite>("wig", "fx-cloud");
    w.scale = {2, 2};
    attachRotation(r, loop, 1);
    attachWiggle(w, loop, 0.5, 1);
    loop.advance(M_PI / 2);
    EXPECT_NEAR(r.rotation, M_PI / 2, 1e-9);
    // The swing is added to the starting scale: 2 + 0.5 * sin(pi / 2) = 2.5, and 1.5 at its low
    // point.
    EXPECT_NEAR(w.scale.x, 2.5, 1e-9);
    loop.advance(M_PI);  // time 1.5 pi: angle wraps to -pi/2, wiggle at its low
    EXPECT_NEAR(r.rotation, -M_PI / 2, 1e-9);
    EXPECT_NEAR(w.scale.y, 1.5, 1e-9);
}

TEST_F(SceneTreeTest, WiggleStepsAtTheDecorationRateWhateverTheFrameRate) {
    auto& a = screen().add<Sprite>("a", "fx-cloud");
    auto& b = screen().add<Sprite>("b", "fx-cloud");
    attachWiggle(a, loop, 0.1, 2);
    loop.advance(0.03);
    attachWiggle(b, loop, 0.2, 3);  // a later one steps at the same instants
    int changes = 0, together = 0;
    for (int i = 0; i < 120; ++i) {
        const Vec2 sa = a.scale, sb = b.scale;
        loop.advance(1.0 / 120);
        changes += a.scale.x != sa.x ? 1 : 0;
        // Counts a frame when both sprites changed or both stood still, so 120 means they agreed
        // in every frame despite their different start, size and speed.
        together += (a.scale.x != sa.x) == (b.scale.x != sb.x) ? 1 : 0;
    }
    // One second was simulated from an instant between two steps, so the count may be off by one
    // either way.
    EXPECT_GE(changes, static_cast<int>(kDecorationStepRate) - 1);
    EXPECT_LE(changes, static_cast<int>(kDecorationStepRate) + 1);
    EXPECT_EQ(together, 120);
}

TEST_F(SceneTreeTest, CameraKeepsTheViewInsideItsLimits) {
    auto& world = screen().add<Node>("world");
    auto& cam = world.add<Camera>("cam");
    // A camera acts on the node it is assigned to; being a child of the world is not enough by
    // itself.
    world.camera = &cam;
    cam.limitLeft = 0;
    cam.limitTop = 0;
    cam.limitRight = 1000;
    cam.limitBottom = 1000;
    auto& thing = world.add<Sprite>("thing", "hero");
    thing.position = {500, 500};
    cam.center = {500, 500};
    // The camera centre is drawn at the middle of the view, (180, 320), and the sprite stands
    // exactly there.
    EXPECT_EQ(thing.globalPosition(), (Vec2{180, 320}));
    cam.center = {0, 0};  // clamped to the top-left corner
    // With the left and top limits at 0 the centre cannot come closer than half a view, 180 and
    // 320. The view then starts at the origin, and world and screen positions agree.
    EXPECT_EQ(cam.clampedCenter(), (Vec2{180, 320}));
    EXPECT_EQ(thing.globalPosition(), (Vec2{500, 500}));
}

}  // namespace
}  // namespace xiyou
