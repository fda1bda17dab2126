/*
 * Turns pointer input and direct calls into button signals. An ordinary button activates on
 * release inside it, while a holdRepeat button activates on the press and again from a chain of
 * timers. down_ ties each hold's start to one end, by release or cancel.
 */
#include "scene/Button.h"

#include <algorithm>

#include "scene/SceneTree.h"

namespace xiyou {

Button::Button(std::string n, std::string t, Vec2 s) : Control(std::move(n)), text(std::move(t)) {
    size = s;
}

void Button::activate() {
    // disabled is not checked here; callers do that.
    if (SceneTree* t = tree()) t->signalButtonTapped.emit();
    if (toggleMode) {
        buttonPressedState = !buttonPressedState;
        signalToggled.emit(buttonPressedState);
    }
    signalPressed.emit();
}

void Button::press() {
    if (disabled) return;
    // A tap is a whole handler: what it asked to be saved is written when it
    // returns, as after a tap the app dispatched.
    SceneTree* t = tree();
    if (t) t->loop().handlerBegins();
    signalButtonDown.emit();
    signalButtonUp.emit();
    activate();
    if (t) t->loop().handlerReturned();
}

void Button::beginHold() {
    if (disabled || down_) return;
    down_ = true;
    repeatEnded_ = false;
    signalButtonDown.emit();
    if (holdRepeat) {
        activate();
        // The handler may have called endRepeat() during activate(), before there was a timer to
        // drop, so the flag is tested.
        if (!repeatEnded_) scheduleRepeat(kFirstRepeat);
    }
}

void Button::endRepeat() {
    repeatEnded_ = true;
    holdLife_.reset();
}

void Button::scheduleRepeat(double wait) {
    if (!tree()) return;
    Loop& loop = tree()->loop();
    repeatTimer_ = loop.after(wait, holdLife_.guard(), [this, wait] {
        if (!down_ || disabled) return;
        activate();
        // Each timer fires once and sets the next, with a shorter wait down to kMinRepeat.
        if (!repeatEnded_) scheduleRepeat(std::max(kMinRepeat, wait - kRepeatStep));
    });
}

void Button::release(bool inside) {
    if (!down_) return;
    down_ = false;
    holdLife_.reset();
    signalButtonUp.emit();
    if (!holdRepeat && inside && !disabled) activate();
}

void Button::pointerDown(Vec2) { beginHold(); }

void Button::pointerUp(Vec2, bool inside) { release(inside); }

void Button::pointerCancel() {
    if (!down_) return;
    down_ = false;
    holdLife_.reset();
    signalButtonUp.emit();
}

bool Button::contextPress(Vec2) {
    if (disabled || !visible || signalContextPressed.connectionCount() == 0) return false;
    signalContextPressed.emit();
    return true;
}

}  // namespace xiyou
