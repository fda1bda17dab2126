/*
 * Bakes a painted drawing into a texture on its first draw, then copies that texture on later
 * draws while its key, size, margin and pixel scale stay the same. Each draw stamps its entry with
 * the frame number, and endFrame() uses the stamps to decide what to free. A false result from
 * draw() means the caller has to paint directly.
 */
#include "render/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/Painter.h"

namespace xiyou {

PictureCache::PictureCache(Painter& painter) : p_(painter) {}

PictureCache::~PictureCache() { dropTextures(); }

void PictureCache::dropTextures() {
    for (auto& [key, e] : entries_) e.baked.destroy();
    entries_.clear();
}

void PictureCache::endFrame() {
    ++frame_;
    if (entries_.size() < kMaxEntries && frame_ % 60 != 0) return;
    // With 60 fps sweeps the map is normally walked once in 60 frames, but in every frame while it
    // is full. An entry drawn in the frame just ended is 1 behind frame_, so keep = 1 spares
    // exactly those.
    const std::uint64_t keep = entries_.size() >= kMaxEntries ? 1 : kKeepFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            it->second.baked.destroy();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string PictureCache::fullKey(const std::string& key, Vec2 size, double margin) const {
    char dims[64];
    std::snprintf(dims, sizeof dims, "|%.2fx%.2f+%.2f@%.3f", size.x, size.y, margin,
                  p_.pixelScale());
    return key + dims;
}

Rect PictureCache::placed(Vec2 size, double margin, Rect dest) {
    // The margin stretches with the picture.
    const double fx = dest.w / size.x, fy = dest.h / size.y;
    // Size 100 x 40, margin 4, dest {10, 20, 200, 40}: fx = 2 and fy = 1 give {2, 16, 216, 48}.
    return {dest.x - margin * fx, dest.y - margin * fy, dest.w + 2 * margin * fx,
            dest.h + 2 * margin * fy};
}

bool PictureCache::draw(const std::string& key, Vec2 size, double margin, Rect dest,
                        const std::function<void(Rect)>& paint, bool findSolid) {
    if (!enabled_ || unsupported_ || size.x <= 0 || size.y <= 0 || dest.w <= 0 || dest.h <= 0)
        return false;
    // True although nothing is drawn: at zero opacity the caller need not paint either, and no
    // texture is baked for it.
    if (p_.opacity() <= 0) return true;
    const std::string full = fullKey(key, size, margin);
    auto it = entries_.find(full);
    if (it == entries_.end()) {
        BakedTexture baked = make(size, margin, paint, findSolid);
        if (!baked) return false;
        it = entries_.emplace(full, Entry{baked, frame_}).first;
    }
    it->second.lastUsed = frame_;
    it->second.baked.copy(p_, placed(size, margin, dest));
    return true;
}

bool PictureCache::solidOnScreen(const std::string& key, Vec2 size, double margin, Rect dest,
                                 SDL_Rect& out) const {
    if (!enabled_ || unsupported_ || size.x <= 0 || size.y <= 0 || dest.w <= 0 || dest.h <= 0)
        return false;
    const auto it = entries_.find(fullKey(key, size, margin));
    if (it == entries_.end()) return false;
    const BakedTexture& b = it->second.baked;
    SDL_Point o{};
    if (b.solid.w <= 0 || b.solid.h <= 0 || !b.texelForTexel(p_, placed(size, margin, dest), o))
        return false;
    // Moves the solid part from texture to device pixels: origin (30, 50) and solid {4, 4, 100,
    // 40} give {34, 54, 100, 40}.
    out = {o.x + b.solid.x, o.y + b.solid.y, b.solid.w, b.solid.h};
    return true;
}

BakedTexture PictureCache::make(Vec2 size, double margin, const std::function<void(Rect)>& paint,
                                bool findSolid) {
    if (!SDL_RenderTargetSupported(p_.sdl())) {
        // Stays set, so later draws give up at their first test.
        unsupported_ = true;
        return {};
    }
    const double scale = p_.pixelScale();
    const double w = size.x + 2 * margin, h = size.y + 2 * margin;
    const int pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h * scale)));
    // Frame units fill the pixels exactly (the picture is stretched by less
    // than a pixel to whole pixels).
    return BakedTexture::make(
        p_, pw, ph, std::min(pw / w, ph / h), false,
        [&] {
            paint({margin, margin, size.x, size.y});
        },
        findSolid);
}

}  // namespace xiyou
