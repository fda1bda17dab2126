// Drawing benchmark: the idle map with a full battle on it, drawn and
// presented at 60 frames per second in a real window, against an empty
// window presenting 60 frames per second in the same run (by turns, a second
// each, so that both meet the same load). The figure is the
// process's CPU time per wall second of each; target: the idle map costs at
// most 3 times the empty loop. Needs a display (scripts/bench.sh gives it a
// private Xvfb). Each figure is printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "render/Renderer.h"
#include "wiring/IdleSim.h"

namespace {

using namespace xiyou::bench;

using namespace xiyou;

constexpr double kSeconds = 8;

}  // namespace

int main() {
    const auto opened = xiyou::bench::openBenchWindow("render_idle");
    if (!opened) return 1;
    SDL_Window* window = opened->window;
    SDL_Renderer* sdl = opened->sdl;
    const bool vsync = opened->vsync;
    const char* rendererName = opened->rendererName;
    std::printf("# renderer %s%s\n", rendererName, vsync ? " (vsync)" : "");

    int status = 0;
    {
        Renderer renderer(sdl);
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            // A hero some minutes into idle play, his team deployed, battles
            // started one after the other.
            SimOptions o;
            o.seed = 7;
            IdleSim sim(o);
            sim.start();
            sim.playSeconds(600);
            Game& game = sim.game();
            MapZhuCheng& city = sim.city();
            game.tree.decorations = true;
            int battleFrames = 0;
            int frames = 0;
            double vertices = 0;
            const Compared idle = pacedAgainstEmpty(sdl, vsync, kSeconds, [&](double dt) {
                if (!city.battle().warBegin) city.timerYeGuai = 0;
                game.loop.advance(dt);
                battleFrames += city.battle().warBegin ? 1 : 0;
                ++frames;
                renderer.draw(game.tree, game.loop.now());
                vertices += static_cast<double>(renderer.lastFrame().vertices);
                return true;
            });

            std::printf(
                "# %.0f s each; a battle was on the field in %.0f%% of the idle map's frames\n",
                kSeconds, 100.0 * battleFrames / std::max(1, frames));
            figure("render_idle_vertices_per_frame", vertices / std::max(1, frames), "vertices");
            figure("render_empty_window_fps", idle.empty.fps, "fps");
            figure("render_empty_window_cpu_per_wall", idle.empty.cpuPerWall, "s/s");
            figure("render_idle_battle_fps", idle.run.fps, "fps");
            figure("render_idle_battle_cpu_per_wall", idle.run.cpuPerWall, "s/s");
            figure("render_idle_vs_empty", idle.ratio(), "x");
            figure("render_idle_target_3x_met", idle.ratio() <= 3 ? 1 : 0, "bool");
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
