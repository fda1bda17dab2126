// Drawing benchmark: the game left alone. After a minute without input (ten
// seconds once a battle is on) the game draws at most 30 frames a second and
// steps its ambient motion half as often: the idle map with a battle on it
// and the city view at rest are measured so, against an empty window presenting
// 60 frames a second in the same run (by turns, a second each, so that both
// meet the same load; target: at most 1 times). Then the
// window is hidden and the game runs on as the app runs it then (woken by
// its timers, nothing drawn): target under 0.05 CPU seconds a second. Needs a
// display (scripts/bench.sh gives it a private Xvfb). Each figure is printed
// as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "engine/FramePacer.h"
#include "flow/Game.h"
#include "render/FramePresenter.h"
#include "render/Renderer.h"
#include "wiring/IdleSim.h"

namespace {

using namespace xiyou::bench;
using namespace xiyou;

constexpr double kSeconds = 8;

// A hero some minutes into idle play, his team deployed, battles started one
// after the other (as the idle benchmark shows him).
struct IdlePlay {
    IdleSim sim;
    explicit IdlePlay(double seconds) : sim(options()) {
        sim.start();
        sim.playSeconds(seconds);
        sim.game().tree.decorations = true;
    }
    static SimOptions options() {
        SimOptions o;
        o.seed = 7;
        return o;
    }
    // One loop turn of game time: a new battle starts as soon as one ends.
    void step(double dt) {
        if (!sim.city().battle().warBegin) sim.city().timerYeGuai = 0;
        sim.game().loop.advance(dt);
    }
};

}  // namespace

int main() {
    const auto opened = openBenchWindow("render_battery");
    if (!opened) return 1;
    SDL_Window* window = opened->window;
    SDL_Renderer* sdl = opened->sdl;
    const bool vsync = opened->vsync;
    std::printf("# renderer %s%s, %.0f s each\n", opened->rendererName, vsync ? " (vsync)" : "",
                kSeconds);

    int status = 0;
    {
        Renderer renderer(sdl);
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            // The rate the app's pacer picks ten seconds into a battle left
            // alone, and a minute after the last input in the city.
            FramePacer pacer(60);
            pacer.input(0);
            pacer.battle();
            const int idleFps = pacer.fps(FramePacer::kBattleIdleAfter + 1, true);

            IdlePlay idle(600);
            Game& game = idle.sim.game();
            game.tree.setResting(pacer.resting(FramePacer::kBattleIdleAfter + 1));
            // One scene left alone: measured against the empty window, printed
            // under `name`.
            auto leftAlone = [&](const std::string& name, const std::function<void(double)>& step) {
                FramePresenter presenter(renderer);
                const Compared r = pacedAgainstEmpty(
                    sdl, vsync, kSeconds,
                    [&](double dt) {
                        step(dt);
                        return presenter.frame(game.tree, game.loop.now(), true);
                    },
                    idleFps);
                const std::string f = "render_" + name + "_";
                figure((f + "empty_window_cpu_per_wall").c_str(), r.empty.cpuPerWall, "s/s");
                figure((f + "fps").c_str(), r.run.fps, "fps");
                figure((f + "cpu_per_wall").c_str(), r.run.cpuPerWall, "s/s");
                figure((f + "vs_empty").c_str(), r.ratio(), "x");
                figure((f + "target_1x_met").c_str(), r.ratio() <= 1 ? 1 : 0, "bool");
            };
            leftAlone("idle_after_10s", [&](double dt) { idle.step(dt); });
            {
                // The same hero back in the courtyard (the battle stopped).
                MapZhuCheng& city = idle.sim.city();
                city.decorationsMove = true;
                city.stopBattleAndResetView();
                city.ZhuChengShow();
                game.loop.handlerReturned();
                for (double t = 0; t < 6; t += 1.0 / 60) game.loop.advance(1.0 / 60);
                FramePacer cityPacer(60);
                cityPacer.input(0);
                game.tree.setResting(cityPacer.resting(FramePacer::kIdleAfter + 1));
                leftAlone("city_after_60s", [&](double dt) { game.loop.advance(dt); });
            }
            {
                // Hidden in battle: the app sleeps until an event or its
                // hidden wait, then steps the game and draws nothing.
                IdlePlay hidden(600);
                Game& g = hidden.sim.game();
                FramePresenter presenter(renderer);
                SDL_HideWindow(window);
                const double c0 = cpuSeconds(), w0 = wallSeconds();
                double last = w0;
                int battles = 0;
                while (wallSeconds() - w0 < kSeconds) {
                    SDL_WaitEventTimeout(nullptr, static_cast<int>(FramePacer::kHiddenWait * 1000));
                    SDL_Event e;
                    while (SDL_PollEvent(&e)) {
                    }
                    const double now = wallSeconds();
                    hidden.step(std::min(now - last, 0.25));
                    last = now;
                    battles += hidden.sim.city().battle().warBegin ? 1 : 0;
                    if (presenter.frame(g.tree, g.loop.now(), false)) SDL_RenderPresent(sdl);
                }
                const double cpu = (cpuSeconds() - c0) / (wallSeconds() - w0);
                SDL_ShowWindow(window);
                std::printf("# hidden: %d frames drawn, a battle on in %d of %d turns\n",
                            presenter.drawn(), battles, presenter.skipped());
                figure("render_hidden_cpu_per_wall", cpu, "s/s");
                figure("render_hidden_target_0_05_met", cpu < 0.05 ? 1 : 0, "bool");
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
