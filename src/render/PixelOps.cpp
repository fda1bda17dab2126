/*
 * Works directly on the pixels of ARGB8888 surfaces, with alpha kept straight. Input in another
 * format is first converted into a temporary surface, which is freed before the function returns;
 * input already in ARGB8888 is read in place. Surfaces that are returned belong to the caller, and
 * a null result reports bad arguments or a failed allocation.
 */
#include "render/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace xiyou {

namespace {
// The pitch counts bytes and may be larger than 4 * w, so the step to row y is made on a byte
// pointer before the cast to pixels.
std::uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

bool isArgb(const SDL_Surface* s) { return s && s->format->format == SDL_PIXELFORMAT_ARGB8888; }
}  // namespace

SDL_Surface* PixelOps::makeSurface(int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Makes a copy even when s is ARGB8888 already, which is why the callers here test isArgb() first
// and free the result only when it differs from their argument.
SDL_Surface* PixelOps::toArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

void PixelOps::blendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // The destination is written in place, so it has to be ARGB8888 already; only the source can
    // be converted.
    if (!isArgb(dst) || !src) return;
    SDL_Surface* conv = isArgb(src) ? src : toArgb(src);
    if (!conv) return;
    SDL_LockSurface(dst);
    SDL_LockSurface(conv);
    // The overlap of both surfaces, in destination pixels. A source 10 wide at x = -3 gives
    // columns 0 to 6, read from source columns 3 to 9; with no overlap the loops do not run.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + conv->w), y1 = std::min(dst->h, y + conv->h);
    for (int py = y0; py < y1; ++py) {
        std::uint32_t* d = row(dst, py);
        const std::uint32_t* s = row(conv, py - y);
        for (int px = x0; px < x1; ++px) {
            const std::uint32_t sp = s[px - x];
            const std::uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            const std::uint32_t dp = d[px];
            const std::uint32_t da = dp >> 24;
            // Over a clear pixel the source is taken as it is, so the colour stored under zero
            // alpha never bleeds into a soft edge.
            if (sa == 255 || da == 0) {
                d[px] = sp;
                continue;
            }
            // out = s + d (1 - sa), in straight alpha.
            const std::uint32_t dw = da * (255 - sa) / 255;
            // Not zero here, since sa is at least 1, so ch() can divide by it. For sa = 128 over
            // da = 255, dw is 127 and oa 255; a channel of 200 over 100 becomes (200 * 128 + 100 *
            // 127) / 255 = 150.
            const std::uint32_t oa = sa + dw;
            auto ch = [&](int shift) {
                const std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) & 0xFF;
            };
            d[px] = (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_UnlockSurface(dst);
    if (conv != src) SDL_FreeSurface(conv);
}

SDL_Surface* PixelOps::downscale(SDL_Surface* src, int w, int h) {
    if (!src || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* conv = isArgb(src) ? src : toArgb(src);
    if (!conv) return nullptr;
    // Never enlarges: a side asked for beyond the source's is cut to it, so the result can be
    // smaller than w x h.
    w = std::min(w, conv->w);
    h = std::min(h, conv->h);
    SDL_Surface* out = makeSurface(w, h);
    if (!out) {
        if (conv != src) SDL_FreeSurface(conv);
        return nullptr;
    }
    SDL_LockSurface(conv);
    SDL_LockSurface(out);
    // Source pixels per target pixel, at least 1. From 5 columns to 2 it is 2.5: target 0 takes
    // columns 0 and 1 whole and half of column 2, target 1 the other half and columns 3 and 4.
    const double sx = static_cast<double>(conv->w) / w;
    const double sy = static_cast<double>(conv->h) / h;
    for (int oy = 0; oy < h; ++oy) {
        const double fy0 = oy * sy, fy1 = (oy + 1) * sy;
        std::uint32_t* o = row(out, oy);
        for (int ox = 0; ox < w; ++ox) {
            const double fx0 = ox * sx, fx1 = (ox + 1) * sx;
            // Premultiplied sums weighted by how much of each source pixel is covered.
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int y = static_cast<int>(fy0);
                 y < std::min(conv->h, static_cast<int>(std::ceil(fy1))); ++y) {
                const double wy = std::min<double>(y + 1, fy1) - std::max<double>(y, fy0);
                const std::uint32_t* s = row(conv, y);
                for (int x = static_cast<int>(fx0);
                     x < std::min(conv->w, static_cast<int>(std::ceil(fx1))); ++x) {
                    const double wx = std::min<double>(x + 1, fx1) - std::max<double>(x, fx0);
                    const double wgt = wx * wy;
                    const std::uint32_t p = s[x];
                    const double pa = (p >> 24) / 255.0;
                    a += pa * wgt;
                    r += ((p >> 16) & 0xFF) * pa * wgt;
                    g += ((p >> 8) & 0xFF) * pa * wgt;
                    b += (p & 0xFF) * pa * wgt;
                    area += wgt;
                }
            }
            // Wholly clear coverage has no colour to recover, and c() below would divide by zero.
            if (area <= 0 || a <= 0) {
                o[ox] = 0;
                continue;
            }
            // Alpha is averaged over the area, but colour is divided by the alpha sum. One opaque
            // red and one clear pixel give alpha 128 and still a red of 255, so edges do not
            // darken.
            const auto A =
                static_cast<std::uint32_t>(std::lround(std::clamp(a / area * 255, 0.0, 255.0)));
            auto c = [&](double v) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(v / a, 0.0, 255.0)));
            };
            o[ox] = (A << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(conv);
    if (conv != src) SDL_FreeSurface(conv);
    return out;
}

PictureStats PixelOps::stats(SDL_Surface* s, const SDL_Rect* region) {
    PictureStats st;
    if (!s) return st;
    SDL_Surface* conv = isArgb(s) ? s : toArgb(s);
    if (!conv) return st;
    st.width = conv->w;
    st.height = conv->h;
    SDL_Rect r{0, 0, conv->w, conv->h};
    // A region partly outside is cut to the surface; one wholly outside leaves no pixels and a
    // mean of 0. The width and height reported stay those of the whole surface.
    if (region) SDL_IntersectRect(region, &r, &r);
    SDL_LockSurface(conv);
    std::unordered_set<std::uint32_t> colours;
    double luma = 0;
    std::size_t n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::uint32_t* p = row(conv, y);
        for (int x = r.x; x < r.x + r.w; ++x) {
            // Clear pixels count too, with whatever colour is stored under their alpha.
            const std::uint32_t c = p[x] & 0xFFFFFF;
            colours.insert(c);
            luma += 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
            ++n;
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != s) SDL_FreeSurface(conv);
    st.distinctColours = colours.size();
    st.meanLuma = n ? luma / static_cast<double>(n) : 0;
    return st;
}

}  // namespace xiyou
