// xiyou-shot: draws a screen of the game into a PNG, headless (the software
// renderer into a picture: no window, no display, no X server).
//
//   xiyou-shot SCREEN OUT.png [--size WxH] [--seed N] [--data DIR]
//   xiyou-shot --list
//   xiyou-shot --stats FILE.png
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShotScreens.h"
#include "render/PixelOps.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace {

// Returns 2 so that a caller can write `return usage();`. In this program 2 means a bad command
// line and 1 a failure while working.
int usage() {
    std::fprintf(stderr,
                 "usage: xiyou-shot SCREEN OUT.png [--size WxH] [--seed N] [--data DIR]\n"
                 "       xiyou-shot --list\n"
                 "       xiyou-shot --stats FILE.png\n");
    return 2;
}

// Splits at the first 'x' and wants both sides to be read to their last character: for "720x1280"
// a is 3 and b is 4, while "720x12a" stops at b = 2 of 3 and is refused. An empty or overflowing
// side makes stoi throw, which also gives false. w and h may already be changed when the answer is
// false, so use them only after true.
bool parseSize(const std::string& s, int& w, int& h) {
    const std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        return a == x && b == s.size() - x - 1 && w >= 36 && h >= 64 && w <= 8192 && h <= 8192;
    } catch (...) {
        return false;
    }
}

int stats(const std::string& file) {
    SDL_Surface* s = xiyou::Screenshot::loadPng(file);
    if (!s) {
        std::fprintf(stderr, "xiyou-shot: cannot read %s\n", file.c_str());
        return 1;
    }
    const xiyou::PictureStats st = xiyou::PixelOps::stats(s);
    // The numbers are held in st by now, so the surface, which this function owns, can go before
    // they are printed.
    SDL_FreeSurface(s);
    std::printf("%s: %dx%d, %zu colours, brightness %.1f\n", file.c_str(), st.width, st.height,
                st.distinctColours, st.meanLuma);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace xiyou;
    if (argc >= 2 && std::string(argv[1]) == "--list") {
        for (const ShotScreen& s : shotScreens()) {
            std::printf("%-24s %s\n", s.name.c_str(), s.what.c_str());
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--stats") return stats(argv[2]);
    if (argc < 3) return usage();
    const std::string name = argv[1];
    const std::string out = argv[2];
    int w = 360, h = 640;
    std::uint64_t seed = 1;
    std::string data;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that stands last without its value fails each test below and ends in the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            if (!parseSize(argv[++i], w, h)) {
                std::fprintf(stderr, "xiyou-shot: --size wants WxH, like 720x1280\n");
                return 2;
            }
        } else if (a == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else {
            return usage();
        }
    }
    const ShotScreen* screen = findShotScreen(name);
    if (!screen) {
        std::fprintf(stderr, "xiyou-shot: no screen named \"%s\"; --list shows them\n",
                     name.c_str());
        return 2;
    }

    // A failed save sets this code instead of returning, so it still passes through the shutdown
    // at the end. The block below ends the lives of driver, renderer and target, in that order,
    // before SDL_Quit takes away the library they rest on.
    int rc = 0;
    {
        OffscreenTarget target(w, h);
        if (!target.ok()) {
            std::fprintf(stderr, "xiyou-shot: %s\n", target.error().c_str());
            return 1;
        }
        Renderer renderer(target.renderer());
        // An empty string means success here and for prepare() below.
        if (const std::string err = renderer.open(); !err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        ShotDriver driver(seed, data);
        if (const std::string err = screen->prepare(driver); !err.empty()) {
            std::fprintf(stderr, "xiyou-shot: %s: %s\n", name.c_str(), err.c_str());
            return 1;
        }
        Game& game = driver.game();
        renderer.draw(game.tree, game.loop.now());
        // SDL may queue draw calls until the present, so the surface is saved only after it.
        SDL_RenderPresent(target.renderer());
        std::string err;
        if (Screenshot::savePng(target.surface(), out, &err)) {
            std::printf("xiyou-shot: %s -> %s (%dx%d)\n", name.c_str(), out.c_str(), w, h);
        } else {
            std::fprintf(stderr, "xiyou-shot: %s\n", err.c_str());
            rc = 1;
        }
    }
    // Nothing in main starts SDL_ttf itself, hence the question before closing it.
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    return rc;
}
