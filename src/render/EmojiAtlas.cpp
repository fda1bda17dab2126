/*
 * Caches emoji glyphs by code point, each with its full-size bitmap and up to four textures, built
 * when a size first needs them. glyph() settles whether the code point can be drawn and how large
 * it is; withBitmap() also brings back a freed bitmap and marks it used. endFrame() frees idle
 * bitmaps while the textures stay. The textures belong to the renderer, so the atlas must be
 * destroyed before it.
 */
#include "render/EmojiAtlas.h"

#include <algorithm>
#include <cmath>

#include "render/FontLibrary.h"
#include "render/PixelOps.h"

namespace xiyou {

EmojiAtlas::EmojiAtlas(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

EmojiAtlas::~EmojiAtlas() {
    for (auto& [cp, g] : glyphs_) {
        for (SDL_Texture* t : g.levels) {
            if (t) SDL_DestroyTexture(t);
        }
        if (g.base) SDL_FreeSurface(g.base);
    }
}

SDL_Surface* EmojiAtlas::render(char32_t cp) const {
    TTF_Font* font = fonts_.emoji();
    if (!font || !TTF_GlyphIsProvided32(font, cp)) return nullptr;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* argb = PixelOps::toArgb(s);
    SDL_FreeSurface(s);
    return argb;
}

EmojiAtlas::Glyph& EmojiAtlas::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    g.base = render(cp);
    // A failed first render is remembered too: has() stays false and the font is not asked again
    // for that code point.
    g.missing = g.base == nullptr;
    if (g.base && g.base->h > 0) {
        g.aspect = static_cast<double>(g.base->w) / g.base->h;
        g.h = g.base->h;
    }
    g.lastUsed = frame_;
    return glyphs_.emplace(cp, g).first->second;
}

EmojiAtlas::Glyph& EmojiAtlas::withBitmap(char32_t cp) {
    Glyph& g = glyph(cp);
    if (!g.missing && !g.base) g.base = render(cp);
    g.lastUsed = frame_;
    return g;
}

bool EmojiAtlas::has(char32_t cp) { return !glyph(cp).missing; }

SDL_Surface* EmojiAtlas::surface(char32_t cp) { return withBitmap(cp).base; }

double EmojiAtlas::aspect(char32_t cp) { return glyph(cp).aspect; }

SDL_Surface* EmojiAtlas::scaled(char32_t cp, int height) {
    SDL_Surface* base = surface(cp);
    if (!base || height <= 0) return nullptr;
    // Never enlarged past the bitmap. A 136 x 128 bitmap asked for at height 32 comes out 136 * 32
    // / 128 = 34 wide.
    height = std::min(height, base->h);
    const int width =
        std::max(1, static_cast<int>(std::lround(base->w * height / double(base->h))));
    return PixelOps::downscale(base, width, height);
}

// A glyph 128 high drawn at 40 pixels takes level 1 (64 high), since level 2 would be 32 and have
// to be enlarged.
SDL_Texture* EmojiAtlas::texture(char32_t cp, double pixelHeight) {
    Glyph& known = glyph(cp);
    if (known.missing) return nullptr;
    // The smallest level still at least as tall as what is drawn.
    int level = 0;
    while (level + 1 < kLevels && known.h / (1 << (level + 1)) >= pixelHeight) ++level;
    if (!known.levels[level]) {
        // This is the same entry as known, and map entries do not move, so the level stored
        // through g is the one returned below.
        Glyph& g = withBitmap(cp);
        if (!g.base) return nullptr;
        SDL_Surface* s = level == 0
                             ? g.base
                             : PixelOps::downscale(g.base, g.base->w >> level, g.base->h >> level);
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        if (s != g.base) SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        g.levels[level] = t;
    }
    return known.levels[level];
}

void EmojiAtlas::dropTextures() {
    for (auto& [cp, g] : glyphs_) {
        for (SDL_Texture*& t : g.levels) {
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
}

void EmojiAtlas::endFrame() {
    // Checked once in 60 frames: a bitmap last used in frame 5 is kept at 120 (115 idle) and freed
    // at 180. A pointer from surface() is therefore not to be held across frames.
    if (++frame_ % 60 != 0) return;
    for (auto& [cp, g] : glyphs_) {
        if (g.base && frame_ - g.lastUsed > kKeepFrames) {
            SDL_FreeSurface(g.base);
            g.base = nullptr;
        }
    }
}

std::size_t EmojiAtlas::bitmapCount() const {
    std::size_t n = 0;
    for (const auto& [cp, g] : glyphs_) n += g.base ? 1 : 0;
    return n;
}

std::size_t EmojiAtlas::textureCount() const {
    std::size_t n = 0;
    for (const auto& [cp, g] : glyphs_) {
        for (SDL_Texture* t : g.levels) n += t ? 1 : 0;
    }
    return n;
}

}  // namespace xiyou
