#include "render/BakedTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/Painter.h"

namespace xiyou {

namespace {

SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The target's premultiplied pixels as a straight-alpha texture; null when
// they cannot be read.
SDL_Texture* straightCopy(SDL_Renderer* sdl, int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
        return nullptr;
    for (std::uint32_t& v : px) {
        const std::uint32_t a = v >> 24;
        if (a == 0) {
            v = 0;
            continue;
        }
        if (a == 255) continue;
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
                                const std::function<void()>& paint) {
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
    if (opaque) {
        out.texture = tex;
    } else if (SDL_SetTextureBlendMode(tex, premultipliedOver()) == 0) {
        out.texture = tex;
        out.premultiplied = true;
    } else {
        out.texture = straightCopy(sdl, w, h);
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

void BakedTexture::copy(Painter& p, Rect dst) const {
    if (!texture || dst.w <= 0 || dst.h <= 0 || p.opacity() <= 0) return;
    const double ps = p.pixelScale();
    SDL_FRect d{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                static_cast<float>(dst.h)};
    // Within a pixel of the texture's own size: copied texel for texel.
    const bool exact = std::fabs(dst.w * ps - w) < 1 && std::fabs(dst.h * ps - h) < 1;
    if (exact) {
        d = {static_cast<float>(std::round(dst.x * ps) / ps),
             static_cast<float>(std::round(dst.y * ps) / ps), static_cast<float>(w / ps),
             static_cast<float>(h / ps)};
    }
    SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto a = static_cast<Uint8>(std::lround(255 * p.opacity()));
    if (opaque) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else if (premultiplied) {
        // Premultiplied colour fades by scaling all four channels.
        SDL_SetTextureColorMod(texture, a, a, a);
        SDL_SetTextureAlphaMod(texture, a);
    } else {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, a);
    }
    p.countCopy(d);
    SDL_RenderCopyF(p.sdl(), texture, nullptr, &d);
}

}  // namespace xiyou
