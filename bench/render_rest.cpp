// Drawing benchmark: the city view and the start screen at rest, in a real
// window at 60 frames per second, against an empty window presenting 60
// frames per second in the same run (by turns, a second each, so that both
// meet the same load). Each screen is measured twice: drawn and presented
// every frame, and as the game does it (a frame is drawn and presented only
// when what it shows changed). The figure is the process's CPU time per wall
// second; target: at most 1.5 times the empty loop. Needs
// a display (scripts/bench.sh gives it a private Xvfb). Each figure is
// printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "city/MapZhuCheng.h"
#include "engine/Clock.h"
#include "flow/Game.h"
#include "flow/StartScreen.h"
#include "render/FramePresenter.h"
#include "render/Renderer.h"
#include "wiring/IdleSim.h"
#include "wiring/Screens.h"

namespace {

using namespace xiyou::bench;
using namespace xiyou;

constexpr double kSeconds = 6;
constexpr double kFrame = 1.0 / 60;

// One screen at rest, drawn every frame and drawn when changed.
void measure(const char* name, SDL_Renderer* sdl, bool vsync, Renderer& renderer, Game& game) {
    const Compared always = pacedAgainstEmpty(sdl, vsync, kSeconds, [&](double dt) {
        game.loop.advance(dt);
        renderer.draw(game.tree, game.loop.now());
        return true;
    });
    FramePresenter presenter(renderer);
    const Compared changed = pacedAgainstEmpty(sdl, vsync, kSeconds, [&](double dt) {
        game.loop.advance(dt);
        return presenter.frame(game.tree, game.loop.now(), true);
    });
    const std::string n = std::string("render_") + name;
    figure((n + "_empty_window_cpu_per_wall").c_str(), changed.empty.cpuPerWall, "s/s");
    figure((n + "_every_frame_cpu_per_wall").c_str(), always.run.cpuPerWall, "s/s");
    figure((n + "_every_frame_vs_empty").c_str(), always.ratio(), "x");
    figure((n + "_fps").c_str(), changed.run.fps, "fps");
    figure((n + "_cpu_per_wall").c_str(), changed.run.cpuPerWall, "s/s");
    figure((n + "_vs_empty").c_str(), changed.ratio(), "x");
    figure((n + "_target_1_5x_met").c_str(), changed.ratio() <= 1.5 ? 1 : 0, "bool");
}

}  // namespace

int main() {
    const auto opened = xiyou::bench::openBenchWindow("render_rest");
    if (!opened) return 1;
    SDL_Window* window = opened->window;
    SDL_Renderer* sdl = opened->sdl;
    const bool vsync = opened->vsync;
    const char* rendererName = opened->rendererName;
    std::printf("# renderer %s%s, %.0f s each\n", rendererName, vsync ? " (vsync)" : "", kSeconds);

    int status = 0;
    {
        Renderer renderer(sdl);
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            {
                // A hero some minutes into idle play, back in the courtyard
                // (the battle stopped, its last tip gone).
                SimOptions o;
                o.seed = 7;
                IdleSim sim(o);
                sim.start();
                sim.playSeconds(120);
                Game& game = sim.game();
                game.tree.decorations = true;
                sim.city().decorationsMove = true;
                sim.city().stopBattleAndResetView();
                sim.city().ZhuChengShow();
                game.loop.handlerReturned();
                for (double t = 0; t < 6; t += kFrame) game.loop.advance(kFrame);
                measure("city_rest", sdl, vsync, renderer, game);
            }
            {
                // The start screen once its loading label has settled.
                {
                    const ScratchDir dir;
                    SettableClock clock;
                    GameOptions o;
                    o.seed = 7;
                    o.dataDir = dir.path();
                    o.settings.savePassphrase = "bench";
                    auto game = std::make_unique<Game>(clock, std::move(o));
                    registerScreens(*game);
                    for (double t = 0; t < 3; t += kFrame) game->loop.advance(kFrame);
                    measure("start_rest", sdl, vsync, renderer, *game);
                }
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
