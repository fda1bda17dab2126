/*
 * Turns SDL events into calls on the scene tree, with handle() picking the case. Mouse and finger
 * share a single press: pointerDown_ says one is under way, last_ where it was, fromFinger_ and
 * finger_ who owns it, so a drag or release from the other device is dropped. Keys follow the same
 * pattern through held_: a release passes on only if its press did. Losing focus ends both kinds.
 * placeTextInput() works the other way, from the tree back to the platform.
 */
#include "render/InputMapper.h"

#include <cmath>

#include "scene/Widgets.h"

namespace xiyou {

InputMapper::InputMapper(SceneTree& tree, SDL_Renderer* renderer)
    : tree_(tree), renderer_(renderer) {}

// False leaves out unset, so callers must test the result before reading it. Escape and the back
// key share one action and hence one held_ slot: with both down, the first release ends the action
// and the second is ignored.
bool InputMapper::actionOf(SDL_Keycode key, InputAction& out) {
    switch (key) {
        case SDLK_LEFT:
            out = InputAction::Left;
            return true;
        case SDLK_RIGHT:
            out = InputAction::Right;
            return true;
        case SDLK_UP:
            out = InputAction::Up;
            return true;
        case SDLK_DOWN:
            out = InputAction::Down;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = InputAction::Cancel;
            return true;
        default:
            return false;
    }
}

// A new press can also change the owner: a mouse press during a finger's press runs releaseAt(),
// which clears fromFinger_, and the finger's later motion no longer counts.
bool InputMapper::pressAt(Vec2 p) {
    if (pointerDown_) releaseAt(last_);  // a lost release: end the old press first
    pointerDown_ = true;
    last_ = p;
    tree_.pointerDown(p);
    return true;
}

bool InputMapper::dragTo(Vec2 p) {
    if (!pointerDown_) return false;
    last_ = p;
    tree_.pointerDrag(p);
    return true;
}

bool InputMapper::releaseAt(Vec2 p) {
    if (!pointerDown_) return false;
    pointerDown_ = false;
    fromFinger_ = false;
    last_ = p;
    tree_.pointerUp(p);
    return true;
}

bool InputMapper::releaseAll() {
    bool any = false;
    if (pointerDown_) {
        // Released where it last was; a press that left the window is no tap.
        any = releaseAt({-1e6, -1e6});
    }
    // held_ is indexed by the InputAction value, so the actions from actionOf() must stay within 0
    // to 4. Clearing a slot here makes the later key-up for it a no-op in handle().
    for (int i = 0; i < 5; ++i) {
        if (held_[i]) {
            held_[i] = false;
            tree_.action(static_cast<InputAction>(i), false);
            any = true;
        }
    }
    return any;
}

bool InputMapper::wheel(const SDL_MouseWheelEvent& w) {
    if (w.which == SDL_TOUCH_MOUSEID || !mouseKnown_) return false;
    // The fractional step of smooth wheels wins; the whole-notch y is the fallback when it is
    // zero. A flipped wheel reporting 1 is passed on as -1.
    double dy = w.preciseY != 0 ? static_cast<double>(w.preciseY) : static_cast<double>(w.y);
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
    return tree_.wheel(mouseAt_, dy);
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Presses made by a finger arrive as finger events too.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            mouseAt_ = {static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
            mouseKnown_ = true;
            if (e.button.button == SDL_BUTTON_RIGHT) return tree_.contextPress(mouseAt_);
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            return pressAt(mouseAt_);
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouseAt_ = {static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
            mouseKnown_ = true;
            // mouseAt_ is updated before this test so the wheel still finds the mouse while a
            // finger owns the press.
            if (fromFinger_) return false;
            return dragTo(mouseAt_);
        case SDL_MOUSEWHEEL:
            return wheel(e.wheel);
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                fromFinger_) {
                return false;
            }
            return releaseAt({static_cast<double>(e.button.x), static_cast<double>(e.button.y)});
        case SDL_FINGERDOWN: {
            if (pointerDown_) return false;  // one finger at a time
            fromFinger_ = true;
            finger_ = e.tfinger.fingerId;
            const bool r =
                pressAt({e.tfinger.x * SceneTree::kWidth, e.tfinger.y * SceneTree::kHeight});
            fromFinger_ = true;
            return r;
        }
        case SDL_FINGERMOTION:
            // finger_ keeps the old id after a release, so fromFinger_ has to be checked too.
            if (!fromFinger_ || e.tfinger.fingerId != finger_) return false;
            return dragTo({e.tfinger.x * SceneTree::kWidth, e.tfinger.y * SceneTree::kHeight});
        case SDL_FINGERUP:
            if (!fromFinger_ || e.tfinger.fingerId != finger_) return false;
            return releaseAt({e.tfinger.x * SceneTree::kWidth, e.tfinger.y * SceneTree::kHeight});
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            InputAction a;
            if (actionOf(key, a)) {
                // Auto-repeat is dropped so a held key gives one press; Backspace below lets
                // repeats through and keeps deleting.
                if (e.key.repeat) return false;
                held_[static_cast<int>(a)] = true;
                tree_.action(a, true);
                return true;
            }
            if (key == SDLK_BACKSPACE) {
                tree_.backspace();
                return true;
            }
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                if (e.key.repeat) return false;
                tree_.submit();
                return true;
            }
            return false;
        }
        case SDL_KEYUP: {
            InputAction a;
            // The order of the tests matters: a is an index into held_ and is set only when
            // actionOf() returned true.
            if (!actionOf(e.key.keysym.sym, a) || !held_[static_cast<int>(a)]) return false;
            held_[static_cast<int>(a)] = false;
            tree_.action(a, false);
            return true;
        }
        case SDL_TEXTINPUT:
            if (!tree_.focused()) return false;
            tree_.textInput(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            // The input method's word being composed, shown in the field until chosen.
            if (!tree_.focused()) return false;
            tree_.compose(e.edit.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                return releaseAll();
            }
            return false;
        default:
            return false;
    }
}

void InputMapper::placeTextInput() const {
    TextField* f = tree_.focused();
    if (!f || !renderer_) return;
    const Rect r = f->globalRect();
    // Both corners are converted, not a corner and a size, because the mapping may shift as well
    // as scale; the difference of the window points gives the size.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(r.x), static_cast<float>(r.y), &x0,
                              &y0);
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(r.x + r.w),
                              static_cast<float>(r.y + r.h), &x1, &y1);
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextInputRect(&box);
}

}  // namespace xiyou
