// Save benchmarks, each against a baseline measured in the same run:
//   - saving the player record and a full 192-slot inventory, against writing
//     and fsyncing the same number of bytes (ratio; target at most 1.3);
//   - settling 30 days offline (43 200 equipment drops and the treasure
//     fragments) with the saves it causes (target under 50 ms on one core,
//     and one inventory write), and 10 years (5 256 000 drops) in about the
//     same time: the counts are drawn at once, not one roll a minute.
// Each figure is printed as `figure NAME VALUE UNIT`. The files go to
// $XIYOU_BENCH_DIR, else a fresh directory under the system's temp directory.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "engine/Clock.h"
#include "flow/Game.h"
#include "save/SaveStore.h"

namespace {

using namespace xiyou::bench;

using namespace xiyou;
namespace fs = std::filesystem;

// The baseline: one plain write of `bytes` bytes, made durable.
bool rawWrite(const fs::path& p, const std::string& bytes) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

// Times `save` against the raw write of as many bytes as `file` holds,
// interleaved so that both see the same disk weather.
void compareWithRaw(const char* name, Game& game, SaveFile which,
                    const std::function<void()>& change, int rounds) {
    GameSaves& gg = game.saves;
    const fs::path file = gg.pathOf(which);
    std::vector<double> ours, raw, cpu;
    const fs::path rawPath = game.dataDir / "raw-baseline.bin";
    for (int i = 0; i < rounds; ++i) {
        change();
        const double t0 = wallSeconds();
        if (!gg.flushSaves()) {
            std::fprintf(stderr, "%s: save failed: %s\n", name, gg.lastWriteError().c_str());
            std::exit(1);
        }
        ours.push_back(wallSeconds() - t0);
        const std::string bytes(static_cast<std::size_t>(fs::file_size(file)), 'x');
        const double t1 = wallSeconds();
        if (!rawWrite(rawPath, bytes)) std::exit(1);
        raw.push_back(wallSeconds() - t1);
        // The part that is not the disk: serialising and encrypting.
        const double t2 = wallSeconds();
        const auto sealed = gg.store().seal(gg.serialised(which));
        cpu.push_back(wallSeconds() - t2);
        if (!sealed) std::exit(1);
    }
    const double o = median(ours), r = median(raw);
    std::string n = name;
    figure((n + "_bytes").c_str(), static_cast<double>(fs::file_size(file)), "B");
    figure((n + "_save").c_str(), o * 1e3, "ms");
    figure((n + "_raw_write_fsync").c_str(), r * 1e3, "ms");
    figure((n + "_serialise_encrypt").c_str(), median(cpu) * 1e3, "ms");
    figure((n + "_ratio").c_str(), r > 0 ? o / r : 0, "x");
}

}  // namespace

int main() {
    fs::path dir;
    if (const char* d = std::getenv("XIYOU_BENCH_DIR"); d && *d) {
        dir = fs::path(d) / "save_bench";
    } else {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("xiyou-save-bench-" + std::to_string(rd()));
    }
    fs::remove_all(dir);
    fs::create_directories(dir);

    SettableClock clock;
    GameOptions o;
    o.seed = 42;
    o.dataDir = dir;
    Game game(clock, std::move(o));
    GameSaves& gg = game.saves;
    gg.duqvshujv_all();
    gg.flushSaves();  // the one key derivation of the run happens here

    const int rounds = 41;
    compareWithRaw(
        "save_info", game, SaveFile::Info,
        [&] {
            game.ggInfo.playerData.jy += 1;
            gg.baocunshujv_info();
        },
        rounds);

    // A full inventory of generated pieces with their bonus attributes.
    Daojvlan& d = game.daojvlan;
    d.daojvlan.assign(GameSaves::DaoJuLanGeShu, Slot{});
    game.ggInfo.playerData.gq1 = 9;
    for (int i = 0; i < GameSaves::DaoJuLanGeShu; ++i) {
        game.ggInfo.SetZBByTypeAndDengJi(i % 3, i % 2 ? "cheng" : "hong", 80);
    }
    gg.flushSaves();
    compareWithRaw(
        "save_inventory_192", game, SaveFile::DJL,
        [&] {
            d.daojvlan[0]->setCount(1);
            gg.baocunshujv_daojulan();
        },
        rounds);

    // Time away: one drop per minute, treasure fragments, and the record; all
    // in the one handler that settles them. Thirty days and ten years: the
    // settlement draws the counts at once, so both take about the same time.
    auto settle = [&](const char* name, std::int64_t minutes) {
        std::vector<double> wall, cpu;
        std::uint64_t invWrites = 0, commits = 0;
        for (int rep = 0; rep < 5; ++rep) {
            d.daojvlan.assign(GameSaves::DaoJuLanGeShu, Slot{});
            gg.flushSaves();
            const auto w0 = gg.fileWriteCount(SaveFile::DJL);
            const auto c0 = gg.commitCount();
            const double t0 = wallSeconds(), c0s = cpuSeconds();
            game.ggInfo.GetZBByMin(minutes);
            game.ggInfo.SetFaBaoSuiPian(
                game.ggInfo.GetNowFaBaoSuiPian(static_cast<double>(minutes)));
            game.ggInfo.playerData.lastlogintime = static_cast<double>(clock.unixSeconds());
            gg.baocunshujv_info();
            game.loop.handlerReturned();  // the handler returns: its saves go out together
            wall.push_back(wallSeconds() - t0);
            cpu.push_back(cpuSeconds() - c0s);
            invWrites = gg.fileWriteCount(SaveFile::DJL) - w0;
            commits = gg.commitCount() - c0;
        }
        const std::string n(name);
        figure((n + "_wall").c_str(), median(wall) * 1e3, "ms");
        figure((n + "_cpu").c_str(), median(cpu) * 1e3, "ms");
        figure((n + "_inventory_writes").c_str(), static_cast<double>(invWrites), "writes");
        figure((n + "_commits").c_str(), static_cast<double>(commits), "commits");
        return median(cpu);
    };
    const double month = settle("offline_30d", std::int64_t{30} * 24 * 60);
    const double decade = settle("offline_10y", std::int64_t{10} * 365 * 24 * 60);
    // Constant time: ten years cost about what thirty days do (target under 2).
    figure("offline_10y_over_30d", month > 0 ? decade / month : 0, "ratio");

    fs::remove_all(dir);
    return 0;
}
