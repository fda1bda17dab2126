/*
 * Runs a paint callback into a render-target texture and later draws the result with plain texture
 * copies. make() borrows the renderer's target and scale and the painter's opacity, blend, pixel
 * scale and clips, and puts them back before returning. copy() and copyAround() both ask
 * texelForTexel() whether the box fits the texture closely enough for nearest sampling, then let
 * prepare() set modulation to suit the alpha form make() recorded. Copies of the struct share one
 * texture, so destroy() is due once.
 */
#include "render/BakedTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/Painter.h"

namespace xiyou {

namespace {

// Gives source + destination * (1 - source alpha), for colour and alpha alike; the source colour
// already holds its alpha. A half-covered white texel stored as 128 over black stays 128, where
// the ordinary blend would give about 64.
SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The target's pixels (premultiplied); empty when they cannot be read.
std::vector<std::uint32_t> readBack(SDL_Renderer* sdl, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
        px.clear();
    return px;
}

// The target's premultiplied pixels as a straight-alpha texture; null when
// they cannot be read.
SDL_Texture* straightCopy(SDL_Renderer* sdl, int w, int h, std::vector<std::uint32_t> px) {
    if (px.empty()) px = readBack(sdl, w, h);
    if (px.empty()) return nullptr;
    for (std::uint32_t& v : px) {
        const std::uint32_t a = v >> 24;
        if (a == 0) {
            v = 0;
            continue;
        }
        if (a == 255) continue;
        // Divides the alpha back out, adding half of it to round to nearest: c = 64 at a = 128
        // gives (16320 + 64) / 128 = 128. The cap keeps a colour above its alpha from spilling
        // into the next channel.
        auto un = [a](std::uint32_t c) {
            return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
        };
        v = a << 24 | un(v >> 16 & 0xFF) << 16 | un(v >> 8 & 0xFF) << 8 | un(v & 0xFF);
    }
    SDL_Texture* tex =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    if (SDL_UpdateTexture(tex, nullptr, px.data(), w * 4) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

}  // namespace

BakedTexture BakedTexture::make(Painter& p, int w, int h, double scale, bool opaque,
                                const std::function<void()>& paint, bool findSolid) {
    SDL_Renderer* sdl = p.sdl();
    if (w <= 0 || h <= 0 || scale <= 0 || !SDL_RenderTargetSupported(sdl)) return {};
    SDL_Texture* tex =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) return {};
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    float beforeSx = 1, beforeSy = 1;
    SDL_RenderGetScale(sdl, &beforeSx, &beforeSy);
    if (SDL_SetRenderTarget(sdl, tex) != 0) {
        SDL_DestroyTexture(tex);
        return {};
    }
    SDL_RenderSetScale(sdl, static_cast<float>(scale), static_cast<float>(scale));
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    const double opacity = p.opacity(), pixelScale = p.pixelScale();
    const bool additive = p.additive();
    std::vector<Rect> clips = p.suspendClips();
    p.setPixelScale(scale);
    // Painted at full opacity, because copy() applies the painter's opacity at draw time; keeping
    // it here too would fade the picture twice.
    p.setOpacity(1);
    p.setAdditive(false);
    p.pushClip({0, 0, w / scale, h / scale});
    paint();
    p.popClip();
    BakedTexture out;
    out.w = w;
    out.h = h;
    out.scale = scale;
    out.opaque = opaque;
    std::vector<std::uint32_t> px;
    if (findSolid) {
        // Read while the texture is still the target, since the read takes whatever is bound; a
        // failed read leaves solid empty.
        px = readBack(sdl, w, h);
        if (!px.empty()) out.solid = largestOpaque(px.data(), w, h, w);
    }
    if (opaque) {
        out.texture = tex;
    } else if (SDL_SetTextureBlendMode(tex, premultipliedOver()) == 0) {
        out.texture = tex;
        out.premultiplied = true;
    } else {
        // The copy may still have to read the target, so the target texture is destroyed only
        // afterwards. If the copy fails, the result has a null texture and tests false.
        out.texture = straightCopy(sdl, w, h, std::move(px));
        SDL_DestroyTexture(tex);
    }
    // Back on the window, that brings back the frame's scale and clip; back
    // on a texture (the warm-up's scratch), the scale is set again.
    SDL_SetRenderTarget(sdl, before);
    if (before) SDL_RenderSetScale(sdl, beforeSx, beforeSy);
    p.setPixelScale(pixelScale);
    p.setOpacity(opacity);
    p.setAdditive(additive);
    p.resumeClips(std::move(clips));
    return out;
}

// A 150-pixel texture drawn 99.5 units wide at pixel scale 1.5 (149.25 pixels) still passes; a
// full pixel of difference counts as stretched. x = 10.4 then lands on pixel 16 (15.6 rounded). On
// false, origin is left as it was.
bool BakedTexture::texelForTexel(const Painter& p, Rect dst, SDL_Point& origin) const {
    const double ps = p.pixelScale();
    // Within a pixel of the texture's own size: copied texel for texel.
    if (std::fabs(dst.w * ps - w) >= 1 || std::fabs(dst.h * ps - h) >= 1) return false;
    origin = {static_cast<int>(std::lround(dst.x * ps)), static_cast<int>(std::lround(dst.y * ps))};
    return true;
}

// Sets the texture's modulation and blend for a copy at the painter's opacity.
static void prepare(const BakedTexture& b, const Painter& p, bool exact) {
    SDL_Texture* texture = b.texture;
    SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto a = static_cast<Uint8>(std::lround(255 * p.opacity()));
    if (b.opaque) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else if (b.premultiplied) {
        // Premultiplied colour fades by scaling all four channels.
        SDL_SetTextureColorMod(texture, a, a, a);
        SDL_SetTextureAlphaMod(texture, a);
    } else {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, a);
    }
}

void BakedTexture::copy(Painter& p, Rect dst) const {
    if (!texture || dst.w <= 0 || dst.h <= 0 || p.opacity() <= 0) return;
    const double ps = p.pixelScale();
    SDL_FRect d{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                static_cast<float>(dst.h)};
    SDL_Point o{};
    const bool exact = texelForTexel(p, dst, o);
    if (exact) {
        // The box is rebuilt from the rounded origin and the texture's own size, so it covers
        // whole pixels; the caller's box may be a fraction off, and nearest sampling could then
        // repeat or skip a texel.
        d = {static_cast<float>(o.x / ps), static_cast<float>(o.y / ps), static_cast<float>(w / ps),
             static_cast<float>(h / ps)};
    }
    prepare(*this, p, exact);
    p.countCopy(d);
    SDL_RenderCopyF(p.sdl(), texture, nullptr, &d);
}

namespace {

// `piece` less `hole`, as up to four rectangles appended to `out`.
void subtract(const SDL_Rect& piece, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&piece, &hole, &cut)) {
        out.push_back(piece);
        return;
    }
    const int right = piece.x + piece.w, bottom = piece.y + piece.h;
    // Top and bottom bands take the full width, the sides only the cut's height, so no two pieces
    // overlap and no pixel is blended twice. A 2 x 2 hole at 4,4 in a 10 x 10 piece leaves 40 + 40
    // + 8 + 8 = 96 pixels.
    if (cut.y > piece.y) out.push_back({piece.x, piece.y, piece.w, cut.y - piece.y});
    if (cut.y + cut.h < bottom)
        out.push_back({piece.x, cut.y + cut.h, piece.w, bottom - cut.y - cut.h});
    if (cut.x > piece.x) out.push_back({piece.x, cut.y, cut.x - piece.x, cut.h});
    if (cut.x + cut.w < right) out.push_back({cut.x + cut.w, cut.y, right - cut.x - cut.w, cut.h});
}

}  // namespace

void BakedTexture::copyAround(Painter& p, Rect dst, const std::vector<SDL_Rect>& holes) const {
    SDL_Point o{};
    if (holes.empty() || !texture || p.opacity() <= 0 || !texelForTexel(p, dst, o)) {
        copy(p, dst);
        return;
    }
    // Everything the whole copy would cover, even past the frame (what the
    // target shows there is the renderer's business, not the painter's clip).
    const double ps = p.pixelScale();
    const SDL_Rect shown{o.x, o.y, w, h};
    std::vector<SDL_Rect> pieces{shown}, next;
    for (const SDL_Rect& hole : holes) {
        // Each hole is cut from what the earlier ones left, so holes may overlap; when they cover
        // everything, no pieces remain and nothing is drawn.
        next.clear();
        for (const SDL_Rect& piece : pieces) subtract(piece, hole, next);
        pieces.swap(next);
        // Many small pieces cost more than the pixels they save.
        if (pieces.size() > 16) {
            copy(p, dst);
            return;
        }
    }
    prepare(*this, p, true);
    for (const SDL_Rect& piece : pieces) {
        const SDL_Rect src{piece.x - o.x, piece.y - o.y, piece.w, piece.h};
        const SDL_FRect d{static_cast<float>(piece.x / ps), static_cast<float>(piece.y / ps),
                          static_cast<float>(piece.w / ps), static_cast<float>(piece.h / ps)};
        p.countCopy(d);
        SDL_RenderCopyF(p.sdl(), texture, &src, &d);
    }
}

SDL_Rect BakedTexture::largestOpaque(const std::uint32_t* px, int w, int h, int pitchPixels) {
    // Row by row, the height of the opaque run ending at each column; the
    // largest rectangle under that skyline is found with a stack.
    SDL_Rect best{0, 0, 0, 0};
    // The extra last entry stays 0: at x == w no run is lower than it, so the stack empties and
    // the rectangles still open are closed.
    std::vector<int> run(static_cast<std::size_t>(w) + 1, 0), stack;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        for (int x = 0; x < w; ++x) run[x] = (row[x] >> 24) == 255 ? run[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            // The stack holds columns of rising height. A column is popped at the first x no
            // taller than it, so its rectangle runs from just after the new top of the stack to x
            // - 1. Runs 2, 2, 0 give width 1 at x = 1, then the full width 2 at x = 2.
            while (!stack.empty() && run[stack.back()] >= run[x]) {
                const int height = run[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (static_cast<long>(height) * (x - left) > static_cast<long>(best.w) * best.h)
                    best = {left, y - height + 1, x - left, height};
            }
            stack.push_back(x);
        }
    }
    return best;
}

}  // namespace xiyou
