#include "render/WarmUp.h"

#include <algorithm>

#include "render/Renderer.h"

namespace xiyou {

namespace {
// The scratch texture's side in pixels: what lands in it is thrown away, so
// the less it holds the less a copy into it costs.
constexpr int kScratchSide = 8;
}  // namespace

WarmUp::WarmUp(Renderer& renderer) : renderer_(renderer) {}

WarmUp::~WarmUp() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

void WarmUp::add(std::unique_ptr<Node> piece) {
    if (!piece) return;
    pieces_.push_back(Piece{std::move(piece), {}});
    warmed_ = false;
}

void WarmUp::addChildrenOf(Node& hidden) {
    pieces_.push_back(Piece{nullptr, Ref<Node>(&hidden)});
    warmed_ = false;
}

void WarmUp::dropTextures() {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    unsupported_ = false;
    next_ = 0;
    warmed_ = false;
}

bool WarmUp::inputWaiting() {
    SDL_PumpEvents();
    // Keys, text, mouse, joysticks, controllers, fingers and gestures.
    return SDL_HasEvents(SDL_KEYDOWN, SDL_MULTIGESTURE) == SDL_TRUE;
}

bool WarmUp::bindScratch() {
    SDL_Renderer* sdl = renderer_.sdl();
    // Only from the window, whose viewport, scale and clip SDL keeps aside.
    if (SDL_GetRenderTarget(sdl)) return false;
    if (!scratch_) {
        if (SDL_RenderTargetSupported(sdl)) {
            scratch_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         kScratchSide, kScratchSide);
        }
        if (!scratch_) {
            unsupported_ = true;
            return false;
        }
    }
    if (SDL_SetRenderTarget(sdl, scratch_) != 0) {
        unsupported_ = true;
        return false;
    }
    return true;
}

void WarmUp::unbindScratch() {
    // Brings back the window's viewport, scale and clip.
    SDL_SetRenderTarget(renderer_.sdl(), nullptr);
}

void WarmUp::drawPiece(Piece& p) {
    SDL_Renderer* sdl = renderer_.sdl();
    // A target starts at scale 1 (and a bake inside a piece leaves it so):
    // the window's scale, so that the pieces are drawn at its pixel size.
    auto draw = [&](Node& n) {
        SDL_RenderSetScale(sdl, scale_, scale_);
        renderer_.drawSubtree(n, 0);
    };
    if (p.own) {
        draw(*p.own);
    } else if (Node* hidden = p.borrowed.get()) {
        for (const auto& child : hidden->children()) {
            if (child->visible) draw(*child);
        }
    }
}

void WarmUp::step(double budget, double now) {
    if (pieces_.empty() || unsupported_ || budget <= 0) return;
    SDL_Renderer* sdl = renderer_.sdl();
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    const float scale = std::min(sx, sy) > 0 ? std::min(sx, sy) : 1.0f;
    if (scale != scale_) {
        // Another window size: what was drawn at the old one is of no use.
        scale_ = scale;
        next_ = 0;
        warmed_ = false;
    }
    if (next_ >= pieces_.size()) {
        if (now - lastTouch_ < kTouchInterval) return;
        next_ = 0;  // drawn again, so the caches keep them
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto spent = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / freq; };
    if (inputWaiting()) return;

    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl, &blend);
    if (!bindScratch()) return;
    do {
        drawPiece(pieces_[next_++]);
    } while (next_ < pieces_.size() && spent() < budget && !inputWaiting());
    unbindScratch();
    SDL_SetRenderDrawColor(sdl, r, g, b, a);
    SDL_SetRenderDrawBlendMode(sdl, blend);
    if (next_ >= pieces_.size()) {
        warmed_ = true;
        lastTouch_ = now;
    }
}

}  // namespace xiyou
