#pragma once
// Button: press, button-down, button-up, hold with repeat, disabled, toggle.
// A tap emits signalButtonDown, signalButtonUp, then signalPressed (only when
// released over the button). A hold button acts at once on press and then
// repeats after a wait that starts at 0.1 s and shrinks by 0.01 s per repeat
// down to 0.01 s, until release.
#include <string>

#include "engine/Loop.h"
#include "scene/Widgets.h"

namespace xiyou {

enum class ButtonStyle { Primary, Secondary, Gold, Danger, Plain, Icon };

class Button : public Control {
public:
    Button(std::string name = {}, std::string text = {}, Vec2 size = {120, 40});
    NodeKind kind() const override { return NodeKind::Button; }

    std::string text;
    std::string icon;  // art key drawn on the button; empty: none
    int fontSize = 16;
    ButtonStyle style = ButtonStyle::Primary;
    bool disabled = false;
    bool toggleMode = false;
    bool buttonPressedState = false;  // toggle state
    bool holdRepeat = false;
    bool isDown() const { return down_; }

    Signal<> signalPressed;
    Signal<> signalButtonDown;
    Signal<> signalButtonUp;
    Signal<bool> signalToggled;
    // The right button on the desktop (a context menu's opening).
    Signal<> signalContextPressed;

    // A tap, as a test or a keyboard would do it.
    void press();
    // Begins a hold (a press that stays down); release() ends it.
    void beginHold();
    void release(bool inside = true);
    // A handler refused its step: the hold repeats no more until the next
    // press (the refusal's tip shows once, not at every repeat).
    void endRepeat();

    static constexpr double kFirstRepeat = 0.1;
    static constexpr double kRepeatStep = 0.01;
    static constexpr double kMinRepeat = 0.01;

    bool wantsPointer() const override { return !disabled && visible; }
    bool handlesPress() const override { return true; }
    void pointerDown(Vec2 p) override;
    void pointerUp(Vec2 p, bool inside) override;
    void pointerCancel() override;
    bool contextPress(Vec2 p) override;

private:
    void activate();
    void scheduleRepeat(double wait);

    bool down_ = false;
    bool repeatEnded_ = false;
    TaskId repeatTimer_ = 0;
    Lifetime holdLife_;  // ends the repeat chain on release
};

}  // namespace xiyou
