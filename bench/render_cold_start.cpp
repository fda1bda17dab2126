// Start-up benchmark: the time from starting a process to its first frame on
// the screen, for the game and for an empty window of the same size, each
// started by this program in turns (several rounds, so that both meet the
// same machine). The game runs as the app runs (App::run: the fonts, the
// window, the game on a new data directory, the save key's worker, the
// sound, the start screen's first frame); the empty window opens the same
// window and renderer and presents one cleared frame. The figures: the
// medians, and their ratio; target: the game at most 2 times the empty
// window. Needs a display (scripts/bench.sh gives it a private Xvfb). Each
// figure is printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "app/App.h"
#include "scene/SceneTree.h"

namespace {

using namespace xiyou::bench;

constexpr int kRounds = 7;

// What a started process prints at its first frame: the steady clock then.
void report() {
    std::printf("first %.6f\n", wallSeconds());
    std::fflush(stdout);
}

int runEmpty() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    int w = 0, h = 0;
    xiyou::App::windowSize(w, h);
    SDL_Window* window =
        SDL_CreateWindow("xiyou bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_RenderSetLogicalSize(r, static_cast<int>(xiyou::SceneTree::kWidth),
                             static_cast<int>(xiyou::SceneTree::kHeight));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    report();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int runGame() {
    xiyou::App app;
    app.setFirstFrameHook([] {
        report();
        return true;
    });
    return app.run();
}

// Starts this program again as `mode` (with `env` set) and returns the
// seconds to its first frame, or a negative number when it failed.
double measure(const std::string& self, const char* mode, const std::string& env) {
    const std::string cmd = env + " '" + self + "' " + mode;
    const double start = wallSeconds();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char line[256];
    double first = -1;
    while (std::fgets(line, sizeof line, p)) {
        double t = 0;
        if (std::sscanf(line, "first %lf", &t) == 1) first = t;
    }
    if (pclose(p) != 0 || first < 0) return -1;
    return first - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0) return runEmpty();
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) return runGame();

    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    std::vector<double> game, empty, ratio;
    int status = 0;
    for (int round = 0; round < kRounds && status == 0; ++round) {
        // Each start a first start: a data directory of its own.
        double e = 0, g = 0;
        {
            const ScratchDir dir;
            e = measure(self.string(), "--empty", "");
            g = measure(self.string(), "--game", "XIYOU_DATA_DIR='" + dir.path().string() + "'");
        }
        if (e < 0 || g < 0) {
            std::fprintf(stderr, "render_cold_start: a started process failed\n");
            status = 1;
            break;
        }
        std::printf("# round %d: the game %.1f ms, the empty window %.1f ms (%.2fx)\n", round + 1,
                    g * 1000, e * 1000, g / e);
        game.push_back(g);
        empty.push_back(e);
        ratio.push_back(g / e);
    }
    if (status != 0) return status;
    const double r = median(ratio);
    figure("render_cold_start_empty_window_ms", median(empty) * 1000, "ms");
    figure("render_cold_start_game_ms", median(game) * 1000, "ms");
    figure("render_cold_start_vs_empty", r, "x");
    figure("render_cold_start_target_2x_met", r > 0 && r <= 2 ? 1 : 0, "bool");
    return 0;
}
