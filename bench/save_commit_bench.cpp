// Save traffic of idle play. First as a window shows the game: the simulator
// plays one hour with a real data directory, every reward on disk when its
// turn ends, and the save commits, fsyncs and bytes written are counted, per
// simulated hour and per battle (targets: at most 300 commits an hour and 2 a
// battle), with that hour's wall time against the same hour without saves.
// The hour the targets are about is idle play: a phone left on the idle map,
// nobody tapping. The same hour is then played by the simulated player who
// grows the hero through the screens; its commits are printed split by cause:
// the loop's own turns (battles, their rewards, the write timer) and the
// player's taps (each tap a loop turn of its own, as in the app, and each a
// change the player saw, so each its own commit).
// Then headless, as xiyou-sim plays: 24 simulated hours with the data
// directory against the same 24 hours without one (target: at most 2x), with
// that run's commits and fsyncs. Each figure is printed as
// `figure NAME VALUE UNIT`. The files go to $XIYOU_BENCH_DIR, else a fresh
// directory under the system's temp directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "BenchFigures.h"
#include "flow/Game.h"
#include "save/SaveStore.h"
#include "wiring/IdleSim.h"

namespace {

using namespace xiyou;
using namespace xiyou::bench;
namespace fs = std::filesystem;

fs::path freshDir(const char* name) {
    fs::path dir;
    if (const char* d = std::getenv("XIYOU_BENCH_DIR"); d && *d) {
        dir = fs::path(d) / name;
    } else {
        std::random_device rd;
        dir =
            fs::temp_directory_path() / (std::string("xiyou-") + name + "-" + std::to_string(rd()));
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Traffic {
    std::uint64_t commits = 0;
    std::uint64_t fsyncs = 0;
    std::uint64_t bytes = 0;
    std::uint64_t taskWrites = 0;
    std::uint64_t turnCommits = 0;
    std::uint64_t tapCommits = 0;
    int battles = 0;
    double wall = 0;
};

// Plays `hours` on a data directory (or none) and counts what was written.
Traffic play(double hours, bool withData, const char* name, bool windowed, bool watchOnly = false) {
    SimOptions o;
    o.seed = 1;
    o.windowed = windowed;
    o.watchOnly = watchOnly;
    fs::path dir;
    if (withData) {
        dir = freshDir(name);
        o.dataDir = dir;
    }
    IdleSim sim(o);
    Traffic t;
    sim.game().saves.store().fault = [&t](std::string_view step) {
        if (step == "fsync" || step == "dirsync") ++t.fsyncs;
        return false;
    };
    sim.start();
    GameSaves& saves = sim.game().saves;
    const auto c0 = saves.commitCount();
    const auto r0 = saves.fileWriteCount(SaveFile::RW);
    const auto f0 = t.fsyncs;
    const SimRow start = sim.row();
    const double w0 = wallSeconds();
    sim.playSeconds(static_cast<int>(hours * 3600));
    sim.finish();
    t.wall = wallSeconds() - w0;
    const SimRow last = sim.row();
    t.commits = saves.commitCount() - c0;
    t.turnCommits = sim.commits().turns;
    t.tapCommits = sim.commits().taps;
    t.fsyncs -= f0;
    t.taskWrites = saves.fileWriteCount(SaveFile::RW) - r0;
    t.battles = (last.won - start.won) + (last.lost - start.lost);
    // The bytes written: each file's final size times its writes.
    if (withData) {
        for (int i = 0; i < kSaveFileCount; ++i) {
            const auto f = static_cast<SaveFile>(i);
            std::error_code ec;
            const auto size = fs::file_size(saves.pathOf(f), ec);
            if (!ec) t.bytes += size * saves.fileWriteCount(f);
        }
        fs::remove_all(dir);
    }
    return t;
}

void perHourAndBattle(const std::string& prefix, const Traffic& t, double hours) {
    const double b = t.battles > 0 ? t.battles : 1;
    figure((prefix + "commits_per_hour").c_str(), static_cast<double>(t.commits) / hours,
           "commits");
    figure((prefix + "fsyncs_per_hour").c_str(), static_cast<double>(t.fsyncs) / hours, "fsyncs");
    figure((prefix + "commits_per_battle").c_str(), static_cast<double>(t.commits) / b, "commits");
    figure((prefix + "fsyncs_per_battle").c_str(), static_cast<double>(t.fsyncs) / b, "fsyncs");
}

}  // namespace

int main() {
    // Idle play: the figures the targets are about.
    const Traffic idle = play(1, true, "save-commit-idle", true, true);
    const Traffic bareIdle = play(1, false, "save-commit-idle-none", true, true);
    figure("save_battles_per_hour", idle.battles, "battles");
    perHourAndBattle("save_", idle, 1);
    figure("save_task_file_writes_per_hour", static_cast<double>(idle.taskWrites), "writes");
    figure("save_mb_written_per_hour", static_cast<double>(idle.bytes) / 1e6, "MB");
    const double b = idle.battles > 0 ? idle.battles : 1;
    figure("save_commits_per_hour_target_300_met", idle.commits <= 300 ? 1 : 0, "bool");
    figure("save_commits_per_battle_target_2_met", idle.commits <= 2 * b ? 1 : 0, "bool");
    figure("save_hour_windowed_wall", idle.wall, "s");
    figure("save_hour_windowed_vs_none", bareIdle.wall > 0 ? idle.wall / bareIdle.wall : 0, "x");

    // The same hour with the simulated player tapping.
    const Traffic active = play(1, true, "save-commit-active", true);
    figure("save_active_battles_per_hour", active.battles, "battles");
    perHourAndBattle("save_active_", active, 1);
    figure("save_active_commits_from_battles_per_hour", static_cast<double>(active.turnCommits),
           "commits");
    figure("save_active_commits_from_taps_per_hour", static_cast<double>(active.tapCommits),
           "commits");
    const double battleCommits =
        static_cast<double>(active.turnCommits) / (active.battles > 0 ? active.battles : 1);
    figure("save_active_commits_from_battles_per_battle", battleCommits, "commits");

    double hours = 24;
    if (const char* h = std::getenv("XIYOU_BENCH_SIM_HOURS"); h && *h) hours = std::atof(h);
    const Traffic with = play(hours, true, "save-commit-day", false);
    const Traffic without = play(hours, false, "save-commit-none", false);
    figure("sim_day_with_saves_wall", with.wall, "s");
    figure("sim_day_without_saves_wall", without.wall, "s");
    perHourAndBattle("sim_day_", with, hours);
    const double ratio = without.wall > 0 ? with.wall / without.wall : 0;
    figure("sim_day_saves_vs_none", ratio, "x");
    figure("sim_day_saves_target_2x_met", ratio <= 2 ? 1 : 0, "bool");
    return 0;
}
