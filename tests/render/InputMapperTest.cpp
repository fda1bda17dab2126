/*
 * Feeds hand-built SDL events to the input mapper and checks what they do to a small scene: button
 * presses, held directions, cancel, typed text and wheel scrolling. handle() returns whether the
 * event was taken, so the tests check refusals as well as effects. The mapper keeps state between
 * events (the pointer that is down, the last mouse position), which makes the order of the calls
 * inside a test part of what is tested. No window or real device is needed.
 */
#include <gtest/gtest.h>

#include "render/InputMapper.h"
#include "scene/Button.h"
#include "scene/Widgets.h"

namespace xiyou {
namespace {

// One button in a tree with a mapper on top. In this setup mouse coordinates are already frame
// units: (150, 320) lands on the button and (10, 10) misses it.
class InputMapperTest : public ::testing::Test {
protected:
    InputMapperTest() : tree(loop), input(tree, nullptr) {
        button = &tree.root().add<Button>("btn", "确定", Vec2{100, 40});
        button->position = {100, 300};
        // Counts completed presses, which come at the release; a button that is merely held down
        // shows in isDown() instead.
        button->signalPressed.connect(Guard::none(), [this] { ++presses; });
    }

    // SDL_Event is a union, so motion and button events must each fill their own member. A `which`
    // of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Takes fractions of the 360 by 640 frame: 150 / 360.0 and 320 / 640.0 mean the same point as
    // the mouse's (150, 320).
    static SDL_Event finger(Uint32 type, double fx, double fy, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = static_cast<float>(fx);
        e.tfinger.y = static_cast<float>(fy);
        e.tfinger.fingerId = id;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Declaration order matters: the tree is built on the loop and the mapper on the tree, and
    // they are destroyed in reverse. The tree owns the button; the pointer only refers to it.
    Loop loop;
    SceneTree tree;
    InputMapper input;
    Button* button;
    int presses = 0;
};

TEST_F(InputMapperTest, MouseClickOnAButtonPressesIt) {
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 320)));
    EXPECT_TRUE(button->isDown());
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONUP, 150, 320)));
    EXPECT_EQ(presses, 1);
    // Released away from the button: no press.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 320));
    // The drag leaves the button while the press is still held, so the release at (10, 10) must
    // not count and presses stays at 1.
    input.handle(mouse(SDL_MOUSEMOTION, 10, 10));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_EQ(presses, 1);
    // Motion without a press goes nowhere.
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEMOTION, 150, 320)));
}

TEST_F(InputMapperTest, AFingerPressesLikeTheMouseAndItsMouseEchoIsIgnored) {
    // Finger positions arrive normalised over the frame.
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 150 / 360.0, 320 / 640.0)));
    // SDL can report one touch as a finger event and again as a mouse event. Taking both would
    // press the button twice for a single tap.
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 320, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONUP, 150, 320, SDL_TOUCH_MOUSEID)));
    // Still 0 because the finger is down: had the echoed release been taken, it would have
    // finished the press already.
    EXPECT_EQ(presses, 0);
    // A second finger does not steal the press.
    EXPECT_FALSE(input.handle(finger(SDL_FINGERDOWN, 0.1, 0.1, 2)));
    // The release is matched by finger id, so lifting finger 2 leaves the press of finger 1
    // waiting for its own release.
    EXPECT_FALSE(input.handle(finger(SDL_FINGERUP, 0.1, 0.1, 2)));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERUP, 150 / 360.0, 320 / 640.0)));
    EXPECT_EQ(presses, 1);
}

TEST_F(InputMapperTest, ArrowsAreDirectionsAndEscapeOrBackIsCancel) {
    std::vector<std::pair<InputAction, bool>> seen;
    tree.signalAction.connect(Guard::none(),
                              [&](InputAction a, bool on) { seen.emplace_back(a, on); });
    int cancels = 0;
    // Returning true tells the tree that the cancel was dealt with.
    tree.addCancelHandler(Guard::none(), [&] {
        ++cancels;
        return true;
    });
    input.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    input.handle(key(SDL_KEYDOWN, SDLK_LEFT, true));  // key repeat: still held, nothing new
    EXPECT_TRUE(tree.actionHeld(InputAction::Left));
    input.handle(key(SDL_KEYUP, SDLK_LEFT));
    input.handle(key(SDL_KEYDOWN, SDLK_UP));
    input.handle(key(SDL_KEYUP, SDLK_UP));
    const std::vector<std::pair<InputAction, bool>> expected = {{InputAction::Left, true},
                                                                {InputAction::Left, false},
                                                                {InputAction::Up, true},
                                                                {InputAction::Up, false}};
    // Four entries from five arrow events: the repeated Left adds none, or a held key would look
    // like many separate presses.
    EXPECT_EQ(seen, expected);
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    // Two cancels from three events: Escape counts on the way down and not again on the way up,
    // and the Back key counts as one more.
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(input.handle(key(SDL_KEYDOWN, SDLK_F5)));
}

TEST_F(InputMapperTest, TextGoesToTheFocusedFieldOnly) {
    auto& field = tree.root().add<TextField>("f", Vec2{200, 40});
    field.position = {20, 20};
    std::string submitted;
    field.signalSubmitted.connect(Guard::none(), [&](const std::string& t) { submitted = t; });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "悟空");
    // Must run before the click below, which gives the field its focus; the same event is sent
    // again afterwards and is then taken.
    EXPECT_FALSE(input.handle(text)) << "no field has the focus";
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 40));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 50, 40));
    ASSERT_EQ(tree.focused(), &field);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "wukong");
    EXPECT_TRUE(input.handle(editing));
    EXPECT_EQ(field.composing, "wukong");
    // A word still being composed stays apart from the text until SDL_TEXTINPUT delivers the final
    // characters.
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(input.handle(text));
    EXPECT_EQ(field.composing, "") << "the chosen word took its place";
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    // Backspace removes a whole character, not a byte: the second one takes three bytes in UTF-8,
    // and cutting only one would leave broken text. Return then submits what is left and does not
    // clear the field.
    EXPECT_EQ(field.text, "悟");
    EXPECT_EQ(submitted, "悟");
}

// The matching key and button releases may go to another window, so without this a direction would
// stay held and the button stay down.
TEST_F(InputMapperTest, LosingFocusReleasesHeldKeysAndThePress) {
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 150, 320));
    ASSERT_TRUE(button->isDown());
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(input.handle(lost));
    EXPECT_FALSE(tree.actionHeld(InputAction::Right));
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(presses, 0) << "a press that was cut off is no tap";
    // The return value tells whether something was released, so a second loss of focus in a row is
    // not taken.
    EXPECT_FALSE(input.handle(lost)) << "nothing left to release";
}

TEST_F(InputMapperTest, TheWheelScrollsTheListUnderTheMouse) {
    auto& list = tree.root().add<ScrollBox>("list", Vec2{200, 100});
    list.position = {0, 0};
    list.content().add<Panel>("tall", Vec2{200, 1000});
    auto wheel = [](float dy, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The integer field drops the fraction, so a turn of -1.5 is stored here as -1. Only
        // preciseY carries the full value that the 1.5-step case expects.
        e.wheel.y = static_cast<Sint32>(dy);
        e.wheel.preciseY = dy;
        e.wheel.direction = direction;
        e.wheel.which = which;
        // Window pixels, not frame units: the mapper goes by the last mouse event.
        e.wheel.mouseX = 9999;
        e.wheel.mouseY = 9999;
        return e;
    };
    constexpr double k = SceneTree::kWheelStep;
    // Has to come before the first motion event: until then the mapper has no position to look for
    // a list at.
    EXPECT_FALSE(input.handle(wheel(-1))) << "the mouse was never seen";
    input.handle(mouse(SDL_MOUSEMOTION, 50, 50));
    struct Case {
        SDL_Event e;
        bool taken;
        double scrollY;
    };
    // The cases share one list and run in order, so each scrollY is a running total: k, back to 0,
    // 1.5k, then 1.5k - k = 0.5k. The refused touch echo leaves it at 0.5k.
    const Case cases[] = {
        {wheel(-1), true, k},                          // toward the player: down the list
        {wheel(-1, SDL_MOUSEWHEEL_FLIPPED), true, 0},  // natural scrolling turns it round
        {wheel(-1.5f), true, 1.5 * k},                 // a smooth wheel's fraction
        {wheel(1), true, 0.5 * k},
        {wheel(-1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), false, 0.5 * k},  // a touch echo
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input.handle(c.e), c.taken);
        EXPECT_DOUBLE_EQ(list.scrollY, c.scrollY);
    }
    // Away from the list (over the button) nothing scrolls.
    input.handle(mouse(SDL_MOUSEMOTION, 150, 320));
    // The list that scrolled last does not keep the wheel: the target is looked up anew from where
    // the mouse is now.
    EXPECT_FALSE(input.handle(wheel(-1)));
    EXPECT_DOUBLE_EQ(list.scrollY, 0.5 * k);
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace xiyou
