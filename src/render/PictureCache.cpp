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

bool PictureCache::draw(const std::string& key, Vec2 size, double margin, Rect dest,
                        const std::function<void(Rect)>& paint) {
    if (!enabled_ || unsupported_ || size.x <= 0 || size.y <= 0 || dest.w <= 0 || dest.h <= 0)
        return false;
    if (p_.opacity() <= 0) return true;
    char dims[64];
    std::snprintf(dims, sizeof dims, "|%.2fx%.2f+%.2f@%.3f", size.x, size.y, margin,
                  p_.pixelScale());
    const std::string full = key + dims;
    auto it = entries_.find(full);
    if (it == entries_.end()) {
        BakedTexture baked = make(size, margin, paint);
        if (!baked) return false;
        it = entries_.emplace(full, Entry{baked, frame_}).first;
    }
    it->second.lastUsed = frame_;

    // The margin stretches with the picture.
    const double fx = dest.w / size.x, fy = dest.h / size.y;
    it->second.baked.copy(p_, {dest.x - margin * fx, dest.y - margin * fy, dest.w + 2 * margin * fx,
                               dest.h + 2 * margin * fy});
    return true;
}

BakedTexture PictureCache::make(Vec2 size, double margin, const std::function<void(Rect)>& paint) {
    if (!SDL_RenderTargetSupported(p_.sdl())) {
        unsupported_ = true;
        return {};
    }
    const double scale = p_.pixelScale();
    const double w = size.x + 2 * margin, h = size.y + 2 * margin;
    const int pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h * scale)));
    // Frame units fill the pixels exactly (the picture is stretched by less
    // than a pixel to whole pixels).
    return BakedTexture::make(p_, pw, ph, std::min(pw / w, ph / h), false, [&] {
        paint({margin, margin, size.x, size.y});
    });
}

}  // namespace xiyou
