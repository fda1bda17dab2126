#pragma once
// InputHold: input that waits for the save key instead of freezing the
// window. The key of the save files is derived on a worker as the game
// starts; a zone picked before it is ready would read the saves and wait for
// it inside the tap's handler, the window frozen meanwhile. So while the key
// is not ready, a tap's release (the moment a button acts) and every input
// after it are held, in order, and handed on as soon as the key is ready. The
// frames go on meanwhile: the pressed button shows pressed, the loading dots
// run, the window answers. Presses and drags before any release go through at
// once; so does everything once the key is ready (it never goes back).
#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <vector>

namespace xiyou {

class InputHold {
public:
    // `keyReady` tells whether the saves may be read without waiting.
    explicit InputHold(std::function<bool()> keyReady) : keyReady_(std::move(keyReady)) {}

    // True when the input event is held (the caller does not dispatch it).
    bool hold(const SDL_Event& e);
    // The held events, in their order, once the key is ready; none before.
    std::vector<SDL_Event> due();
    bool holding() const { return !held_.empty(); }

private:
    bool ready();

    std::function<bool()> keyReady_;
    std::deque<SDL_Event> held_;
    bool ready_ = false;  // once ready, always
};

}  // namespace xiyou
