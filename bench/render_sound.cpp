// Sound benchmark: the idle map with battles on it, drawn at 60 frames per
// second in a real window, with the game's sound on (the mixer playing the
// field's music and the battle's cues) against the same run muted (the audio
// device closed), in interleaved rounds of a second each so that both meet
// the same load. The figure is the process's CPU time per wall second of
// each, the mixer's own thread included; target: sound costs at most 1.1
// times the muted run. The audio goes to SDL's disk driver (into /dev/null,
// paced as a sound card takes it) unless SDL_AUDIODRIVER names another: the
// mixing work is the same. Needs a display (scripts/bench.sh gives it a
// private Xvfb). Each figure is printed as `figure NAME VALUE UNIT`.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchFigures.h"
#include "BenchWindow.h"
#include "audio/SdlMixerAudio.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "render/Renderer.h"
#include "wiring/IdleSim.h"

namespace {

using namespace xiyou;
using namespace xiyou::bench;

constexpr int kRounds = 8;       // of each
constexpr double kRound = 1.0;   // seconds measured
constexpr double kSettle = 0.5;  // seconds after a switch, not measured (the device opens)

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    const auto opened = openBenchWindow("render_sound");
    // The disk driver says at every opening that it is the disk driver.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    if (!opened) return 1;
    SDL_Renderer* sdl = opened->sdl;
    const bool vsync = opened->vsync;
    std::printf("# renderer %s%s, audio driver %s\n", opened->rendererName, vsync ? " (vsync)" : "",
                std::getenv("SDL_AUDIODRIVER"));

    int status = 0;
    {
        Renderer renderer(sdl);
        SdlMixerAudio audio(SdlMixerAudio::defaultFolder());
        if (!openRenderer(renderer)) {
            status = 1;
        } else {
            SimOptions o;
            o.seed = 7;
            IdleSim sim(o);
            sim.start();
            sim.playSeconds(600);
            Game& game = sim.game();
            MapZhuCheng& city = sim.city();
            game.tree.decorations = true;
            game.sound.attach(&audio);
            double playingSum = 0;
            int playingFrames = 0;
            bool withSound = false;
            auto frame = [&](double dt) {
                if (!city.battle().warBegin) city.timerYeGuai = 0;
                game.loop.advance(dt);
                renderer.draw(game.tree, game.loop.now());
                if (withSound && audio.open()) {
                    playingSum += Mix_Playing(-1);
                    ++playingFrames;
                }
                return true;
            };
            Run muted, sounding;
            bool mixed = true;
            for (int r = 0; r < kRounds; ++r) {
                for (const bool on : {false, true}) {
                    withSound = on;
                    game.sound.setMuted(!on);
                    paced(sdl, vsync, kSettle, frame);
                    (on ? sounding : muted) += paced(sdl, vsync, kRound, frame);
                    if (on && !audio.open()) mixed = false;
                }
            }
            game.sound.attach(nullptr);
            if (!mixed) {
                std::fprintf(stderr, "render_sound: the audio device did not open\n");
                status = 1;
            } else {
                const double ratio =
                    muted.cpuPerWall > 0 ? sounding.cpuPerWall / muted.cpuPerWall : 0;
                std::printf("# %d rounds of %.0f s each; %.1f sounds playing on average\n", kRounds,
                            kRound, playingSum / std::max(1, playingFrames));
                figure("sound_muted_cpu_per_wall", muted.cpuPerWall, "s/s");
                figure("sound_on_cpu_per_wall", sounding.cpuPerWall, "s/s");
                figure("sound_on_fps", sounding.fps, "fps");
                figure("sound_vs_muted_cpu", ratio, "ratio");
                figure("sound_vs_muted_target_1_1x_met", ratio <= 1.1 ? 1 : 0, "bool");
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(opened->window);
    SDL_Quit();
    return status;
}
