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

EmojiAtlas::Glyph& EmojiAtlas::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    TTF_Font* font = fonts_.emoji();
    if (font && TTF_GlyphIsProvided32(font, cp)) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        if (s) {
            g.base = PixelOps::toArgb(s);
            SDL_FreeSurface(s);
        }
    }
    g.missing = g.base == nullptr;
    return glyphs_.emplace(cp, g).first->second;
}

bool EmojiAtlas::has(char32_t cp) { return !glyph(cp).missing; }

SDL_Surface* EmojiAtlas::surface(char32_t cp) { return glyph(cp).base; }

double EmojiAtlas::aspect(char32_t cp) {
    SDL_Surface* s = surface(cp);
    return s && s->h > 0 ? static_cast<double>(s->w) / s->h : 1.0;
}

SDL_Surface* EmojiAtlas::scaled(char32_t cp, int height) {
    SDL_Surface* base = surface(cp);
    if (!base || height <= 0) return nullptr;
    height = std::min(height, base->h);
    const int width =
        std::max(1, static_cast<int>(std::lround(base->w * height / double(base->h))));
    return PixelOps::downscale(base, width, height);
}

SDL_Texture* EmojiAtlas::texture(char32_t cp, double pixelHeight) {
    Glyph& g = glyph(cp);
    if (g.missing) return nullptr;
    // The smallest level still at least as tall as what is drawn.
    int level = 0;
    while (level + 1 < kLevels && g.base->h / (1 << (level + 1)) >= pixelHeight) ++level;
    if (!g.levels[level]) {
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
    return g.levels[level];
}

void EmojiAtlas::dropTextures() {
    for (auto& [cp, g] : glyphs_) {
        for (SDL_Texture*& t : g.levels) {
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
}

std::size_t EmojiAtlas::textureCount() const {
    std::size_t n = 0;
    for (const auto& [cp, g] : glyphs_) {
        for (SDL_Texture* t : g.levels) n += t ? 1 : 0;
    }
    return n;
}

}  // namespace xiyou
