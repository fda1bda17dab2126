#pragma once
// BakedTexture: a still drawing made once into a texture and copied after
// that. The drawing is done into a target texture cleared to transparent
// black; the ordinary blend then leaves premultiplied colour, which is copied
// with the premultiplied "over" blend. A renderer without that blend mode (the
// software one) gets the picture read back and turned into straight alpha, so
// the same cache works everywhere. A picture known to cover its whole box is
// copied without blending.
//
// A copy whose box is the texture's own size in device pixels lands texel for
// texel: it is placed on whole pixels and sampled nearest (exact, and the
// cheapest copy a fill-bound renderer makes).
//
// A picture can also note its solid part: the largest rectangle of texels
// that are exactly opaque (never the soft edges). Copied texel for texel at
// full opacity, it hides whatever was drawn under it, so a still layer drawn
// earlier in the frame may leave that part out.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "scene/Types.h"

namespace xiyou {

class Painter;

struct BakedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;            // pixels
    double scale = 1;            // pixels per frame unit it was made at
    bool premultiplied = false;  // else straight alpha
    bool opaque = false;         // covers every pixel of its box
    SDL_Rect solid{0, 0, 0, 0};  // exactly opaque texels (empty unless asked for)

    explicit operator bool() const { return texture != nullptr; }
    void destroy() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }

    // Makes a w x h pixel texture and runs `paint` into it with frame units
    // scaled by `scale` (the texture's top left is the point 0,0; the clip is
    // on the texture's box). The painter's opacity, blend,
    // pixel scale and clips are kept for the caller. Nothing (a null texture)
    // when the renderer cannot draw into textures.
    // With `findSolid`, the solid part is measured once (the pixels are read
    // back from the texture).
    static BakedTexture make(Painter& p, int w, int h, double scale, bool opaque,
                             const std::function<void()>& paint, bool findSolid = false);

    // Copies the texture into `dst` (frame units) at the painter's opacity.
    void copy(Painter& p, Rect dst) const;
    // As copy(), but device pixels inside `holes` are left alone when the
    // copy lands texel for texel (something opaque is drawn there later);
    // the rest is copied in pieces around them.
    void copyAround(Painter& p, Rect dst, const std::vector<SDL_Rect>& holes) const;
    // Where a copy into `dst` puts the texture's top-left device pixel, when
    // it lands texel for texel; false when it is stretched.
    bool texelForTexel(const Painter& p, Rect dst, SDL_Point& origin) const;

    // The largest rectangle of pixels with alpha 255 in an ARGB8888 picture.
    static SDL_Rect largestOpaque(const std::uint32_t* px, int w, int h, int pitchPixels);
};

}  // namespace xiyou
