// Memory benchmark: the game at rest in the main city against an empty window
// of the same size, each in a process of its own started by this program in
// turns (several rounds, so that both meet the same machine). The game is
// started as the app starts it (fonts, the save key derived by the app's
// worker, the start screen), the first zone is tapped, and the city is drawn
// for some seconds untouched; the empty window presents empty frames as long.
// Each process then reports its resident memory and its heap in use. The
// figures: the median of each, and the ratio; target: the game at most 1.4
// times the empty window. Needs a display (scripts/bench.sh gives it a
// private Xvfb). Each figure is printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "app/CityWarmUp.h"
#include "app/SaveKeyWorker.h"
#include "city/MapZhuCheng.h"
#include "engine/Clock.h"
#include "flow/Game.h"
#include "render/FontGlyphs.h"
#include "render/FramePresenter.h"
#include "render/Renderer.h"
#include "scene/Button.h"
#include "wiring/Screens.h"

namespace {

using namespace xiyou::bench;
using namespace xiyou;

constexpr double kRestSeconds = 5;
constexpr int kRounds = 3;

// A line of /proc/self/status in kB (0 when absent).
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            return std::atol(line.c_str() + n + 1);
        }
    }
    return 0;
}

// What a measured process prints last: its memory. It ends there, with
// everything still held (a heap profiler then shows what was live).
[[noreturn]] void report(double releaseMs = 0) {
    const struct mallinfo2 mi = mallinfo2();
    std::printf("mem %ld %ld %ld %zu %.3f\n", statusKb("VmRSS"), statusKb("RssAnon"),
                statusKb("RssFile"), (mi.uordblks + mi.hblkhd) / 1024, releaseMs);
    std::fflush(stdout);
    std::_Exit(0);
}

// Frames at 60 a second for `seconds`, presenting what `frame` drew.
void rest(const BenchWindow& w, double seconds, const std::function<bool()>& frame) {
    const double start = wallSeconds();
    while (wallSeconds() - start < seconds) {
        const double t0 = wallSeconds();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        if (frame()) SDL_RenderPresent(w.sdl);
        const double spent = wallSeconds() - t0;
        if (!w.vsync && spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
}

int runEmpty() {
    const auto w = openBenchWindow("render_memory");
    if (!w) return 1;
    rest(*w, kRestSeconds, [&] { return emptyFrame(w->sdl); });
    report();
    SDL_DestroyRenderer(w->sdl);
    SDL_DestroyWindow(w->window);
    SDL_Quit();
    return 0;
}

int runCity() {
    const auto w = openBenchWindow("render_memory");
    if (!w) return 1;
    int status = 0;
    {
        const ScratchDir dir;
        Renderer renderer(w->sdl);
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            SystemClock clock;
            GameOptions o;
            o.seed = 7;
            o.dataDir = dir.path();
            auto game = std::make_unique<Game>(clock, std::move(o));
            SaveKeyWorker keyWorker(game->saves);
            registerScreens(*game);
            FontGlyphs glyphs(renderer.fonts());
            game->glyphs = &glyphs;
            FramePresenter presenter(renderer);
            CityWarmUp warmUp(*game, renderer);
            double last = wallSeconds();
            auto turn = [&] {
                const double now = wallSeconds();
                {
                    LoopTurn t(game->loop);
                    game->loop.advance(std::min(now - last, 0.25));
                }
                last = now;
                const bool drawn = presenter.frame(game->tree, game->loop.now(), true);
                warmUp.idle(drawn, false, 1.0 / 60 - (wallSeconds() - now), wallSeconds());
                return drawn;
            };
            // The start screen for a moment, the key derived meanwhile.
            rest(*w, 2, turn);
            keyWorker.deriveNow();
            auto* screen = game->tree.currentScreen();
            auto* zone = screen ? screen->findAs<Button>("btnQu1") : nullptr;
            if (!zone) {
                std::fprintf(stderr, "render_memory: no zone button\n");
                status = 1;
            } else {
                const Vec2 at = zone->globalRect().center();
                game->loop.handlerReturned();
                game->tree.pointerDown(at);
                game->tree.pointerUp(at);
                game->loop.handlerReturned();
                const double start = wallSeconds();
                while (!dynamic_cast<MapZhuCheng*>(game->tree.currentScreen()) &&
                       wallSeconds() - start < 10)
                    rest(*w, 1.0 / 60, turn);
                if (!dynamic_cast<MapZhuCheng*>(game->tree.currentScreen())) {
                    std::fprintf(stderr, "render_memory: the city was never shown\n");
                    status = 1;
                } else {
                    rest(*w, kRestSeconds, turn);
                    dir.remove();  // the report ends the process at once
                    report(warmUp.released() * 1000);
                }
            }
        }
    }
    SDL_DestroyRenderer(w->sdl);
    SDL_DestroyWindow(w->window);
    SDL_Quit();
    return status;
}

struct Memory {
    double rss = 0, anon = 0, file = 0, heap = 0;  // MB
    double releaseMs = 0;                          // the turn that gave the freed heap back
};

// Runs this program again as `mode` and reads its report.
bool measure(const char* mode, Memory& out) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    const std::string cmd = "'" + self.string() + "' " + mode;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char line[256];
    bool got = false;
    while (std::fgets(line, sizeof line, p)) {
        long rss = 0, anon = 0, file = 0, heap = 0;
        double release = 0;
        if (std::sscanf(line, "mem %ld %ld %ld %ld %lf", &rss, &anon, &file, &heap, &release) ==
            5) {
            out = {rss / 1024.0, anon / 1024.0, file / 1024.0, heap / 1024.0, release};
            got = true;
        }
    }
    return pclose(p) == 0 && got;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0) return runEmpty();
    if (argc > 1 && std::strcmp(argv[1], "--city") == 0) return runCity();

    std::vector<Memory> city, empty;
    for (int round = 0; round < kRounds; ++round) {
        Memory e, c;
        if (!measure("--empty", e) || !measure("--city", c)) {
            std::fprintf(stderr, "render_memory: a measured process failed\n");
            return 1;
        }
        std::printf(
            "# round %d: city %.1f MB (anon %.1f, file %.1f, heap %.1f), empty window %.1f "
            "MB (anon %.1f, file %.1f, heap %.1f)\n",
            round + 1, c.rss, c.anon, c.file, c.heap, e.rss, e.anon, e.file, e.heap);
        city.push_back(c);
        empty.push_back(e);
    }
    auto med = [](const std::vector<Memory>& v, double Memory::*f) {
        std::vector<double> xs;
        for (const Memory& m : v) xs.push_back(m.*f);
        return median(xs);
    };
    const double cityRss = med(city, &Memory::rss), emptyRss = med(empty, &Memory::rss);
    const double ratio = emptyRss > 0 ? cityRss / emptyRss : 0;
    figure("render_memory_empty_window_rss_mb", emptyRss, "MB");
    figure("render_memory_city_rss_mb", cityRss, "MB");
    figure("render_memory_empty_window_heap_mb", med(empty, &Memory::heap), "MB");
    figure("render_memory_city_heap_mb", med(city, &Memory::heap), "MB");
    figure("render_memory_city_heap_release_ms", med(city, &Memory::releaseMs), "ms");
    figure("render_memory_city_vs_empty", ratio, "x");
    figure("render_memory_city_target_1_4x_met", ratio > 0 && ratio <= 1.4 ? 1 : 0, "bool");
    return 0;
}
