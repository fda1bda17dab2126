#pragma once
// FramePresenter: decides whether a loop turn draws. A frame is drawn only
// while the window is shown and when what it would show differs from the
// frame drawn last (Renderer::signature); otherwise the screen keeps the
// last presented picture and nothing is drawn or presented. A still city
// thus draws only at the ambient step of its backdrop, a hidden window not
// at all, while the game itself runs on.
#include <cstdint>
#include <optional>

namespace xiyou {

class Renderer;
class SceneTree;

class FramePresenter {
public:
    explicit FramePresenter(Renderer& renderer) : renderer_(renderer) {}

    // Draws the tree when shown and changed; true when a frame was drawn
    // (the caller presents it).
    bool frame(SceneTree& tree, double time, bool shown);
    // The next shown frame draws whatever it shows (the window was exposed
    // or resized, the device lost its textures, a screenshot is due).
    void invalidate() { last_.reset(); }

    int drawn() const { return drawn_; }
    int skipped() const { return skipped_; }

private:
    Renderer& renderer_;
    std::optional<std::uint64_t> last_;
    int drawn_ = 0;
    int skipped_ = 0;
};

}  // namespace xiyou
