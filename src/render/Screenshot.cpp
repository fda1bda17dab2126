/*
 * Gives drawing code a renderer that needs no window and moves pictures between renderers,
 * surfaces and PNG files. OffscreenTarget owns a surface and a software renderer that draws into
 * it; a failed step leaves the renderer null and a reason in the error text. Screenshot keeps no
 * state: capture copies what a renderer shows now, savePng writes a surface to disk, and loadPng
 * reads one back. Surfaces from capture and loadPng belong to the caller.
 */
#include "render/Screenshot.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "render/PixelOps.h"

namespace xiyou {

OffscreenTarget::OffscreenTarget(int w, int h) {
    surface_ = PixelOps::makeSurface(w, h);
    if (!surface_) {
        error_ = "cannot make a picture of " + std::to_string(w) + "x" + std::to_string(h);
        return;
    }
    // The renderer draws straight into surface_, so the surface has to outlive it; the destructor
    // therefore destroys the renderer first.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    // Drawing code keeps using 360x640 coordinates at any picture size: 720x1280 gives a scale of
    // 2, while 720x640 gives a scale of 1 with a 180 pixel bar on each side.
    SDL_RenderSetLogicalSize(renderer_, 360, 640);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Screenshot::savePng(SDL_Surface* surface, const std::filesystem::path& path,
                         std::string* error) {
    if (!surface) {
        if (error) *error = "no picture";
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed over it: a reader never sees half a file.
    const std::filesystem::path tmp = path.string() + ".part";
    if (IMG_SavePNG(surface, tmp.c_str()) != 0) {
        if (error) *error = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The message is taken from ec before the remove below overwrites it.
        if (error) *error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

SDL_Surface* Screenshot::capture(SDL_Renderer* renderer) {
    int outW = 0, outH = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0 || outW <= 0 ||
        outH <= 0) {
        return nullptr;
    }
    // SDL reads the frame's area (its viewport, letterbox bars left out) to
    // the top-left of the buffer; a buffer of the whole output always holds it.
    SDL_Surface* full = PixelOps::makeSurface(outW, outH);
    if (!full) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels,
                             full->pitch) != 0) {
        SDL_FreeSurface(full);
        return nullptr;
    }
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer, &vp);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    // The viewport is in logical units, so the scale turns it into pixels: 360 wide at scale 2
    // gives 720. The clamp keeps the copy inside the buffer.
    const int w = std::clamp(static_cast<int>(vp.w * sx), 1, outW);
    const int h = std::clamp(static_cast<int>(vp.h * sy), 1, outH);
    SDL_Surface* s = PixelOps::makeSurface(w, h);
    if (s) {
        // Without this the blit would mix colours by the alpha that was read.
        SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE);
        SDL_Rect src{0, 0, w, h};
        SDL_BlitSurface(full, &src, s, nullptr);
        // What was read is opaque: the alpha of a window's pixels means nothing.
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         y * s->pitch);
            for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(full);
    return s;
}

SDL_Surface* Screenshot::loadPng(const std::filesystem::path& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* out = PixelOps::toArgb(raw);
    SDL_FreeSurface(raw);
    return out;
}

}  // namespace xiyou
