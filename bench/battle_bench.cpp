// Battle benchmark: whole idle battles run headless, the loop advanced in
// 60 Hz frames as fast as it goes (no rendering), against the baseline of an
// empty loop advancing the same virtual time in the same frames. Battles
// write the task and record files as they go (each strike and hit counts),
// so the saves are part of the cost; their commits are reported too.
// Each figure is printed as `figure NAME VALUE UNIT`. The save files go to
// $XIYOU_BENCH_DIR, else a fresh directory under the system's temp directory.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "BenchFigures.h"
#include "battle/AttakSceneYeWai.h"
#include "engine/Clock.h"
#include "flow/Game.h"

namespace {

using namespace xiyou::bench;

using namespace xiyou;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

struct Run {
    int battles = 0;
    long long frames = 0;
    double virtualSeconds = 0;
    double wall = 0;
    double cpu = 0;
    std::uint64_t commits = 0;
};

// Plays `count` idle battles one after another, as the city's loop hosts them.
Run playBattles(Game& game, int count) {
    AttakSceneYeWai& ctl = game.tree.screenLayer().add<AttakSceneYeWai>(game);
    GameSaves& gg = game.saves;
    Run run;
    const std::uint64_t c0 = gg.commitCount();
    const double v0 = game.loop.now();
    const double t0 = wallSeconds();
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < count; ++i) {
        ctl.warBegin = true;
        ctl.visible = true;
        ctl.showMsgEnd = false;
        ctl.startWar();
        // A battle lasts at most ten rounds; the cap only guards the bench.
        for (int f = 0; f < 60 * 600 && !(ctl.attakEnd && ctl.showMsgEnd); ++f) {
            game.loop.advance(kFrame);
            ++run.frames;
        }
        ctl.warBegin = ctl.attakEnd = ctl.showMsgEnd = ctl.isWuShenTa = false;
        ++run.battles;
    }
    run.wall = wallSeconds() - t0;
    run.cpu = cpuSeconds() - cpu0;
    run.virtualSeconds = game.loop.now() - v0;
    run.commits = gg.commitCount() - c0;
    return run;
}

// The same frames on a loop with nothing to do.
double emptyLoop(long long frames) {
    Loop loop;
    const double t0 = wallSeconds();
    for (long long f = 0; f < frames; ++f) loop.advance(kFrame);
    return wallSeconds() - t0;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    fs::path dir;
    if (const char* d = std::getenv("XIYOU_BENCH_DIR"); d && *d) {
        dir = fs::path(d) / "battle_bench";
    } else {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("xiyou-battle-bench-" + std::to_string(rd()));
    }
    fs::remove_all(dir);
    fs::create_directories(dir);

    SettableClock clock;
    GameOptions o;
    o.seed = 42;
    o.dataDir = dir;
    Game game(clock, std::move(o));
    game.saves.duqvshujv_all();
    game.saves.flushSaves();
    // A hero of level 30 with a partner and a pet: mixed battles of two to
    // five monsters, some lost, most won.
    PlayerRecord& p = game.ggInfo.playerData;
    p.dj = 30;
    p.csshz = 180;
    p.cssmz = 1500;
    p.csfyz = 60;
    p.ktp = {2};
    p.ktcw = {1};

    const Run run = playBattles(game, count);
    const double empty = emptyLoop(run.frames);

    figure("battle_battles_per_second", run.battles / run.wall, "battles/s");
    // What the battles cost the processor; the rest of the wall time is the
    // disk making the saves durable.
    figure("battle_cpu_ms_per_battle", run.cpu / run.battles * 1e3, "ms");
    figure("battle_virtual_seconds_per_battle", run.virtualSeconds / run.battles, "s");
    figure("battle_speedup_over_real_time", run.virtualSeconds / run.wall, "x");
    figure("battle_commits_per_battle", static_cast<double>(run.commits) / run.battles, "commits");
    figure("empty_loop_speedup_over_real_time", run.virtualSeconds / empty, "x");
    figure("battle_cost_over_empty_loop", empty > 0 ? run.wall / empty : 0, "x");

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
