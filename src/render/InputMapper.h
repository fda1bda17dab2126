#pragma once
// InputMapper: SDL events into the scene tree's input. The mouse and the
// first finger on a touch screen make the same press, drag and release in
// frame coordinates; the arrow keys are the four directions; Escape and the
// phone's back key are the cancel action; typed text, Backspace and Enter go
// to the focused text field. The mouse wheel scrolls the list under the
// mouse (where the last mouse event put it). When the window loses focus, held keys and a
// press under way are released so nothing stays stuck.
//
// Once the renderer has a logical size, SDL itself delivers mouse positions
// in frame units and finger positions normalised over the frame; events
// pushed by tests follow the same rule.
#include <SDL2/SDL.h>

#include "scene/SceneTree.h"

namespace xiyou {

class InputMapper {
public:
    // `renderer` (may be null) maps the frame back to window pixels for the
    // text input box of the platform's input method.
    InputMapper(SceneTree& tree, SDL_Renderer* renderer);

    // Dispatches one event; true when it reached the game (the caller then
    // tells the loop that a handler returned).
    bool handle(const SDL_Event& e);

    // Tells the platform where the focused text field is (the input
    // method's candidate box goes next to it).
    void placeTextInput() const;
    bool pointerHeld() const { return pointerDown_; }

private:
    bool pressAt(Vec2 p);
    bool dragTo(Vec2 p);
    bool releaseAt(Vec2 p);
    bool releaseAll();
    bool wheel(const SDL_MouseWheelEvent& w);
    static bool actionOf(SDL_Keycode key, InputAction& out);

    SceneTree& tree_;
    SDL_Renderer* renderer_;
    bool pointerDown_ = false;
    bool fromFinger_ = false;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
    // Where the mouse is, in frame units (wheel events carry window pixels).
    Vec2 mouseAt_;
    bool mouseKnown_ = false;
    bool held_[5] = {false, false, false, false, false};
};

}  // namespace xiyou
