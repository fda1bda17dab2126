/*
 * Feeds touches to a joystick, directly by touch index or through the screen's pointer, and checks
 * the knob, the dragging index and the resulting direction. A touch must start inside the base to
 * take the drag, and it keeps it until it is lifted.
 */
#include <gtest/gtest.h>

#include "overworld/Joystick.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() : game(*tg.game), stick(game.tree.screenLayer().add<Joystick>("Joystick", 1.0)) {
        stick.position = {100, 500};
    }

    // The order matters: game refers into tg, and stick is created in game's tree.
    testing::TestGame tg;
    Game& game;
    Joystick& stick;
};

TEST_F(JoystickTest, CentredKnobGivesNoDirection) {
    EXPECT_DOUBLE_EQ(stick.maxLen(), 90);
    EXPECT_EQ(stick.get_now_pos(), (Vec2{0, 0}));
    EXPECT_EQ(stick.dragIndex(), -1);
}

TEST_F(JoystickTest, FortyFiveDegreesGivesAboutPointSevenOneAndSnapsToFullSpeedOnBothAxes) {
    // The offset (30, 30) is about 42.4 long, and 30 / 42.4 gives 0.7071: the direction has unit
    // length however far the knob is pushed.
    stick.touchDown(0, {130, 530});
    const Vec2 d = stick.get_now_pos();
    EXPECT_NEAR(d.x, 0.7071, 1e-3);
    EXPECT_NEAR(d.y, 0.7071, 1e-3);
    EXPECT_EQ(Joystick::snap(d), (Vec2{1, 1}));
    // Small pushes snap to nothing on that axis.
    EXPECT_EQ(Joystick::snap({0.25, -0.96}), (Vec2{0, -1}));
}

TEST_F(JoystickTest, KnobIsPulledBackOntoTheRadiusAndReturnsOnRelease) {
    stick.touchDown(0, {140, 500});
    stick.touchDrag(0, {400, 500});  // far outside, but it is the dragging touch
    // The finger is 300 to the right, so the knob is held at the radius of 90.
    EXPECT_DOUBLE_EQ(stick.point().position.x, 90);
    EXPECT_DOUBLE_EQ(stick.point().position.y, 0);
    stick.touchUp(0);
    EXPECT_EQ(stick.point().position, (Vec2{0, 0}));
    EXPECT_EQ(stick.dragIndex(), -1);
}

TEST_F(JoystickTest, ASecondFingerStartingOutsideDoesNotTakeOverTheDrag) {
    stick.touchDown(0, {120, 500});
    stick.touchDown(1, {300, 100});  // outside the base
    stick.touchDrag(1, {310, 120});
    EXPECT_EQ(stick.dragIndex(), 0);
    EXPECT_DOUBLE_EQ(stick.point().position.x, 20);
    // Lifting the other finger changes nothing either.
    stick.touchUp(1);
    EXPECT_EQ(stick.dragIndex(), 0);
    EXPECT_DOUBLE_EQ(stick.point().position.x, 20);
}

TEST_F(JoystickTest, ATouchOutsideTheBaseDoesNotStartADrag) {
    // 200 above the centre, well beyond the radius of 90.
    stick.touchDown(0, {100, 300});
    EXPECT_EQ(stick.dragIndex(), -1);
    EXPECT_EQ(stick.get_now_pos(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, TheScreensPointerDrivesItAsTouchZero) {
    game.tree.pointerDown({100, 450});
    EXPECT_EQ(stick.dragIndex(), 0);
    // 50 above the centre gives -1, since y grows downwards.
    EXPECT_NEAR(stick.get_now_pos().y, -1, 1e-9);
    game.tree.pointerUp({100, 450});
    EXPECT_EQ(stick.dragIndex(), -1);
}

}  // namespace
}  // namespace xiyou
