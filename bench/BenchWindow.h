#pragma once
// The window the drawing benchmarks draw in: 405x720 showing the 360x640
// frame, vsync when the driver has it, the software renderer otherwise.
#include <SDL2/SDL.h>

#include <cstdio>
#include <optional>

#include "scene/SceneTree.h"

namespace xiyou::bench {

struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    bool vsync = false;
    const char* rendererName = "?";
};

// Nothing (and a line on stderr naming `who`) when no window can be opened.
inline std::optional<BenchWindow> openBenchWindow(const char* who) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no display: %s\n", who, SDL_GetError());
        return std::nullopt;
    }
    BenchWindow w;
    w.window = SDL_CreateWindow("xiyou bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 405,
                                720, 0);
    w.sdl = w.window ? SDL_CreateRenderer(w.window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                     : nullptr;
    if (w.window && !w.sdl) w.sdl = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.sdl) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", who, SDL_GetError());
        return std::nullopt;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.sdl, &info);
    w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.name) w.rendererName = info.name;
    SDL_RenderSetLogicalSize(w.sdl, static_cast<int>(SceneTree::kWidth),
                             static_cast<int>(SceneTree::kHeight));
    SDL_SetRenderDrawBlendMode(w.sdl, SDL_BLENDMODE_BLEND);
    return w;
}

}  // namespace xiyou::bench
