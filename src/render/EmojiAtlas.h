#pragma once
// EmojiAtlas: each colour emoji glyph rendered once from the emoji font (a
// fixed bitmap of about 136x128 pixels) and kept as a texture, with smaller
// copies made by area averaging so that a glyph drawn small stays smooth
// instead of shimmering. Text runs take scaled surfaces from here too. What
// a glyph is (there or not, its aspect) is kept; its full-size bitmap only
// while it is drawn from (it is rendered again when needed after that).
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>

namespace xiyou {

class FontLibrary;

class EmojiAtlas {
public:
    static constexpr int kLevels = 4;  // full size, 1/2, 1/4, 1/8

    EmojiAtlas(SDL_Renderer* renderer, FontLibrary& fonts);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    bool has(char32_t cp);
    // The glyph's full-size bitmap (owned here), or null when the font lacks it.
    SDL_Surface* surface(char32_t cp);
    // A new surface of the glyph scaled to `height` pixels (caller frees).
    SDL_Surface* scaled(char32_t cp, int height);
    // A texture of the glyph good for drawing at about `pixelHeight` pixels.
    SDL_Texture* texture(char32_t cp, double pixelHeight);
    // Width over height of the glyph's bitmap.
    double aspect(char32_t cp);

    std::size_t textureCount() const;
    // Full-size bitmaps kept now (tests, benchmarks).
    std::size_t bitmapCount() const;
    // Called once per frame: bitmaps not drawn from for a while are let go.
    void endFrame();
    static constexpr std::uint64_t kKeepFrames = 120;
    // Drops the textures (kept bitmaps make them again on demand).
    void dropTextures();

private:
    struct Glyph {
        SDL_Surface* base = nullptr;
        std::array<SDL_Texture*, kLevels> levels{};
        bool missing = false;
        double aspect = 1;
        int h = 0;  // of the full-size bitmap
        std::uint64_t lastUsed = 0;
    };
    // What the glyph is (its bitmap rendered once, the first time).
    Glyph& glyph(char32_t cp);
    // The glyph with its full-size bitmap (rendered again when let go).
    Glyph& withBitmap(char32_t cp);
    SDL_Surface* render(char32_t cp) const;

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<char32_t, Glyph> glyphs_;
    std::uint64_t frame_ = 0;
};

}  // namespace xiyou
