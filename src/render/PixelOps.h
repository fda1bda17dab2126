#pragma once
// PixelOps: the few operations on 32-bit ARGB surfaces the front-end needs:
// "over" compositing that keeps straight alpha right (SDL's own blit darkens
// soft edges drawn onto a clear surface), an area-averaging downscale for
// the big emoji bitmaps, and picture statistics for tests and tools.
#include <SDL2/SDL.h>

#include <cstddef>

namespace xiyou {

struct PictureStats {
    int width = 0;
    int height = 0;
    std::size_t distinctColours = 0;
    double meanLuma = 0;  // 0..255
};

class PixelOps {
public:
    // A new clear ARGB8888 surface (nullptr for a bad size).
    static SDL_Surface* makeSurface(int w, int h);
    // The surface in ARGB8888 (a new one; the argument is left alone).
    static SDL_Surface* toArgb(SDL_Surface* s);
    // Draws src over dst with its top-left at (x, y), straight alpha.
    static void blendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y);
    // A new surface of w x h: each target pixel the alpha-weighted mean of
    // the source pixels it covers (w and h at most the source's).
    static SDL_Surface* downscale(SDL_Surface* src, int w, int h);
    // Distinct colours (alpha ignored) and mean brightness of a region
    // (the whole surface for a null rect).
    static PictureStats stats(SDL_Surface* s, const SDL_Rect* region = nullptr);
};

}  // namespace xiyou
