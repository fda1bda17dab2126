#include "render/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "render/Painter.h"

namespace xiyou {

PictureCache::PictureCache(Painter& painter)
    : p_(painter),
      premultiplied_(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) {}

PictureCache::~PictureCache() { dropTextures(); }

void PictureCache::dropTextures() {
    for (auto& [key, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
    entries_.clear();
}

void PictureCache::endFrame() {
    ++frame_;
    if (entries_.size() < kMaxEntries && frame_ % 60 != 0) return;
    const std::uint64_t keep = entries_.size() >= kMaxEntries ? 1 : kKeepFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

bool PictureCache::draw(const std::string& key, Vec2 size, double margin, Rect dest,
                        const std::function<void(Rect)>& paint) {
    if (unsupported_ || size.x <= 0 || size.y <= 0 || dest.w <= 0 || dest.h <= 0) return false;
    if (p_.opacity() <= 0) return true;
    char dims[64];
    std::snprintf(dims, sizeof dims, "|%.2fx%.2f+%.2f@%.3f", size.x, size.y, margin,
                  p_.pixelScale());
    const std::string full = key + dims;
    auto it = entries_.find(full);
    if (it == entries_.end()) {
        SDL_Texture* tex = make(size, margin, paint);
        if (!tex) return false;
        it = entries_.emplace(full, Entry{tex, frame_}).first;
    }
    it->second.lastUsed = frame_;

    // The margin stretches with the picture.
    const double fx = dest.w / size.x, fy = dest.h / size.y;
    const SDL_FRect d{
        static_cast<float>(dest.x - margin * fx), static_cast<float>(dest.y - margin * fy),
        static_cast<float>(dest.w + 2 * margin * fx), static_cast<float>(dest.h + 2 * margin * fy)};
    // Premultiplied colour fades by scaling all four channels.
    const auto a = static_cast<Uint8>(std::lround(255 * p_.opacity()));
    SDL_Texture* tex = it->second.texture;
    SDL_SetTextureColorMod(tex, a, a, a);
    SDL_SetTextureAlphaMod(tex, a);
    SDL_RenderCopyF(p_.sdl(), tex, nullptr, &d);
    return true;
}

SDL_Texture* PictureCache::make(Vec2 size, double margin, const std::function<void(Rect)>& paint) {
    SDL_Renderer* sdl = p_.sdl();
    if (!SDL_RenderTargetSupported(sdl)) {
        unsupported_ = true;
        return nullptr;
    }
    const double scale = p_.pixelScale();
    const double w = size.x + 2 * margin, h = size.y + 2 * margin;
    const int pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h * scale)));
    SDL_Texture* tex =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!tex) return nullptr;
    if (SDL_SetTextureBlendMode(tex, premultiplied_) != 0) {
        SDL_DestroyTexture(tex);
        unsupported_ = true;
        return nullptr;
    }
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    if (SDL_SetRenderTarget(sdl, tex) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_RenderSetScale(sdl, static_cast<float>(pw / w), static_cast<float>(ph / h));
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    const double opacity = p_.opacity();
    const bool additive = p_.additive();
    std::vector<Rect> clips = p_.suspendClips();
    p_.setOpacity(1);
    p_.setAdditive(false);
    paint({margin, margin, size.x, size.y});
    SDL_SetRenderTarget(sdl, before);  // brings back the frame's scale and clip
    p_.setOpacity(opacity);
    p_.setAdditive(additive);
    p_.resumeClips(std::move(clips));
    return tex;
}

}  // namespace xiyou
