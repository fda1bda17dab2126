// Idle simulation benchmark: `xiyou-sim --hours 24` played in-process (the
// same simulator the tool runs: the idle map with encounters, stage bosses,
// level-ups), timed by the wall clock and by the process's CPU time, against
// the baseline of the bare loop advancing the same 24 virtual hours in the
// same steps with nothing on it. Targets: 24 simulated hours in under 2 s on
// one core, and, since the saves and the drawing were made cheap, at most 1 s.
// Each figure is printed as `figure NAME VALUE UNIT`.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "BenchFigures.h"
#include "engine/Clock.h"
#include "flow/Game.h"
#include "wiring/IdleSim.h"

namespace {

using namespace xiyou::bench;

using namespace xiyou;

constexpr int kHours = 24;

}  // namespace

int main() {
    // The baseline: an idle game loop with the start screen only, stepped as
    // the simulator steps it.
    double emptyWall = 0;
    {
        SettableClock clock;
        GameOptions o;
        Game game(clock, std::move(o));
        game.saves.setReadOnly(true);
        const double w0 = wallSeconds();
        for (int s = 0; s < kHours * 3600; ++s) {
            for (int f = 0; f < 10; ++f) game.loop.advance(0.1);
            clock.advance(1);
        }
        emptyWall = wallSeconds() - w0;
    }

    SimOptions o;
    o.hours = kHours;
    o.seed = 1;
    IdleSim sim(o);
    sim.start();
    const double w0 = wallSeconds();
    const double c0 = cpuSeconds();
    SimRow last;
    for (int h = 0; h < kHours; ++h) last = sim.playHour();
    const double wall = wallSeconds() - w0;
    const double cpu = cpuSeconds() - c0;

    std::printf(
        "# after %d simulated hours: level %.0f, ascensions %.0f, stage %s, power %.0f, "
        "%d won, %d lost\n",
        kHours, last.level, last.ascensions, last.stage.c_str(), last.combatPower, last.won,
        last.lost);
    figure("city_sim_24h_wall", wall, "s");
    figure("city_sim_24h_cpu", cpu, "s");
    figure("city_sim_hours_per_wall_second", kHours / wall, "h/s");
    figure("city_sim_empty_loop_24h_wall", emptyWall, "s");
    figure("city_sim_vs_empty_loop", wall / emptyWall, "x");
    figure("city_sim_target_2s_met", wall < 2.0 ? 1 : 0, "bool");
    figure("city_sim_target_1s_met", wall <= 1.0 ? 1 : 0, "bool");
    return 0;
}
