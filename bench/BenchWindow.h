#pragma once
// The window the drawing benchmarks draw in: 405x720 showing the 360x640
// frame, vsync when the driver has it, the software renderer otherwise.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "BenchFigures.h"
#include "render/Renderer.h"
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

// Opens the renderer's fonts: false, and the reason on stderr, when it cannot.
inline bool openRenderer(Renderer& renderer) {
    const std::string err = renderer.open();
    if (err.empty()) return true;
    std::fprintf(stderr, "%s\n", err.c_str());
    return false;
}

struct Run {
    double cpuPerWall = 0;
    double fps = 0;  // frames presented a second
    double cpu = 0, wall = 0;
    int presented = 0;
    // Two runs as one.
    Run& operator+=(const Run& o) {
        cpu += o.cpu;
        wall += o.wall;
        presented += o.presented;
        cpuPerWall = wall > 0 ? cpu / wall : 0;
        fps = wall > 0 ? presented / wall : 0;
        return *this;
    }
};

// Runs `frame` (given the seconds since the last one; true when it drew a
// frame to present) for `seconds` at `fps` turns a second, pacing as the
// game's own loop does: vsync paces a presented frame at 60, a skipped or
// slower one sleeps.
inline Run paced(SDL_Renderer* r, bool vsync, double seconds,
                 const std::function<bool(double)>& frame, int fps = 60) {
    const double interval = 1.0 / fps;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const double c0 = cpuSeconds();
    Uint64 last = start;
    int presented = 0;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - start) / freq;
        if (elapsed >= seconds) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const bool drawn = frame(std::min(static_cast<double>(now - last) / freq, 0.1));
        last = now;
        if (drawn) {
            SDL_RenderPresent(r);
            ++presented;
        }
        if (!vsync || !drawn || fps < 60) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
    }
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    const double cpu = cpuSeconds() - c0;
    return {cpu / wall, presented / wall, cpu, wall, presented};
}

// The empty window: clear and present, nothing else.
inline bool emptyFrame(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    return true;
}

// A measured run and its baseline, the empty window at 60 frames a second,
// taken by turns in slices of a second so that both meet the same load of a
// shared machine.
struct Compared {
    Run run, empty;
    double ratio() const { return empty.cpuPerWall > 0 ? run.cpuPerWall / empty.cpuPerWall : 0; }
};
inline Compared pacedAgainstEmpty(SDL_Renderer* r, bool vsync, double seconds,
                                  const std::function<bool(double)>& frame, int fps = 60) {
    Compared c;
    for (double done = 0; done < seconds; done += 1) {
        c.empty += paced(r, vsync, 1, [r](double) { return emptyFrame(r); });
        c.run += paced(r, vsync, 1, frame, fps);
    }
    return c;
}

}  // namespace xiyou::bench
