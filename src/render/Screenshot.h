#pragma once
// Screenshots: an offscreen target (the software renderer drawing into a
// surface: no window, no display, works without an X server) and PNG files
// of what a renderer shows.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace xiyou {

class OffscreenTarget {
public:
    // A w x h picture showing the 360x640 frame scaled to fit.
    OffscreenTarget(int w = 360, int h = 640);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

class Screenshot {
public:
    // Writes a surface as PNG; false (and `error`) when it could not.
    static bool savePng(SDL_Surface* surface, const std::filesystem::path& path,
                        std::string* error = nullptr);
    // The pixels a (window) renderer shows now, as a new surface; null on failure.
    static SDL_Surface* capture(SDL_Renderer* renderer);
    // Reads a PNG into a new ARGB surface; null when it cannot be read.
    static SDL_Surface* loadPng(const std::filesystem::path& path);
};

}  // namespace xiyou
