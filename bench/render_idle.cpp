// Drawing benchmark: the idle map with a full battle on it, drawn and
// presented at 60 frames per second in a real window, against an empty
// window presenting 60 frames per second in the same run (by turns, a second
// each, so that both meet the same load). The figure is the
// process's CPU time per wall second of each; target: the idle map costs at
// most 3 times the empty loop. Needs a display (scripts/bench.sh gives it a
// private Xvfb). The battle frames' overdraw is printed too: the area filled
// per frame over the window's (the clear and the still backdrop are one
// each), and again with the backdrop copied whole even under the bottom
// bar's solid middle, with the pixels in which the two ways' frames differ
// (read back from the window: 0 when leaving the hidden part out costs
// nothing to the look). Each figure is printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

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
            // The overdraw of the battle's frames, counted apart (the counting
            // costs time of its own): ten seconds of game time, a frame each
            // sixtieth.
            // Each frame is drawn both ways, the whole backdrop first.
            renderer.painter().setCountingFill(true);
            double overdraw = 0, overdrawWhole = 0;
            int counted = 0;
            long differing = 0;
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(sdl, &ow, &oh);
            std::vector<std::uint32_t> whole(static_cast<std::size_t>(ow) * oh),
                holed(whole.size());
            auto readBack = [&](std::vector<std::uint32_t>& px) {
                return SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                            ow * 4) == 0;
            };
            for (int f = 0; f < 600; ++f) {
                if (!city.battle().warBegin) city.timerYeGuai = 0;
                game.loop.advance(1.0 / 60);
                renderer.setOcclusion(false);
                renderer.draw(game.tree, game.loop.now());
                const double w = renderer.lastFrame().overdraw;
                // Read back a sixth of the frames (reading stalls the device).
                const bool compare = f % 6 == 0 && readBack(whole);
                renderer.setOcclusion(true);
                renderer.draw(game.tree, game.loop.now());
                if (compare && readBack(holed)) {
                    for (std::size_t i = 0; i < whole.size(); ++i)
                        differing += (whole[i] & 0xFFFFFF) != (holed[i] & 0xFFFFFF);
                }
                if (city.battle().warBegin) {
                    overdraw += renderer.lastFrame().overdraw;
                    overdrawWhole += w;
                    ++counted;
                }
            }
            renderer.painter().setCountingFill(false);
            SDL_RenderPresent(sdl);
            figure("render_idle_battle_overdraw", counted ? overdraw / counted : 0, "x");
            figure("render_idle_battle_overdraw_backdrop_whole",
                   counted ? overdrawWhole / counted : 0, "x");
            figure("render_idle_occlusion_differing_pixels", static_cast<double>(differing),
                   "pixels");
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
