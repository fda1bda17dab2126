#include "render/FramePresenter.h"

#include "render/Renderer.h"

namespace xiyou {

bool FramePresenter::frame(SceneTree& tree, double time, bool shown) {
    if (!shown) {
        // What was on screen may be gone when the window comes back.
        last_.reset();
        ++skipped_;
        return false;
    }
    const std::uint64_t sig = renderer_.signature(tree, time);
    if (last_ && *last_ == sig) {
        ++skipped_;
        return false;
    }
    renderer_.draw(tree, time);
    last_ = sig;
    ++drawn_;
    return true;
}

}  // namespace xiyou
