/*
 * Queues events from the first release that finds the key missing; ready() remembers a yes.
 */
#include "app/InputHold.h"

namespace xiyou {

bool InputHold::ready() {
    if (!ready_ && keyReady_ && keyReady_()) ready_ = true;
    return ready_ || !keyReady_;
}

bool InputHold::hold(const SDL_Event& e) {
    // While anything is queued, later events join it even with the key ready, keeping their order.
    if (held_.empty()) {
        const bool release = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP;
        if (!release || ready()) return false;
    }
    held_.push_back(e);
    return true;
}

std::vector<SDL_Event> InputHold::due() {
    if (held_.empty() || !ready()) return {};
    std::vector<SDL_Event> out(held_.begin(), held_.end());
    held_.clear();
    return out;
}

}  // namespace xiyou
