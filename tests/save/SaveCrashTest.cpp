// A process that saves in a loop is killed at random moments. After every
// kill the four files must load to the state of one handler boundary: never a
// mix of two handlers, never older than the last handler whose save finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "save/SaveStore.h"
#include "save/SaveTestSupport.h"
#include "wiring/IdleSim.h"

namespace xiyou {
namespace {

using testing::gameOn;
using testing::TempDir;

// Which files handler k writes: always the info file; the inventory in two
// of three handlers; bar and tasks in one of three. So single-file commits
// and journaled ones alternate.
unsigned filesOf(long k) {
    switch (k % 3) {
        case 0:
            return 1u;  // info
        case 1:
            return 1u | 2u;  // info, inventory
        default:
            return 15u;  // all four
    }
}

// The value each file must hold when the info file says `k`.
long expectedFor(unsigned fileBit, long k) {
    for (long j = k; j > 0; --j) {
        if (filesOf(j) & fileBit) return j;
    }
    return 0;
}

const char* const kTask = "杀敌数";

struct Stamp {
    double info, djl, zbl, rw;
};

Stamp stampOf(Game& g) {
    const auto& bar = g.daojvlan.zhuangbeilan;
    return {g.ggInfo.playerData.mjy, g.daojvlan.countOf("dj-bt"),
            bar.size() > 3 && bar[0] ? bar[0]->num("gj") : -1, g.ggInfo.GetRenWu(kTask)};
}

// One handler: every structure it writes carries its number.
void handler(Game& g, long k) {
    const unsigned files = filesOf(k);
    g.ggInfo.playerData.mjy = static_cast<double>(k);
    g.saves.baocunshujv_info();
    if (files & 2u) {
        const double have = g.daojvlan.countOf("dj-bt");
        g.daojvlan.changeCount("dj-bt", static_cast<double>(k) - have);
        // Fill the inventory a little so the file has a realistic size.
        g.daojvlan.daojvlan[100 + k % 50] = g.daojvlan.wupinCopy("zb-toukui30");
    }
    if (files & 4u) {
        g.daojvlan.zhuangbeilan[0]->setNum("gj", static_cast<double>(k));
        g.saves.baocunshujv_zhuangbeilan();
    }
    if (files & 8u) {
        g.ggInfo.SetRenWu(kTask, static_cast<double>(k));  // writes the task file
    }
}

TEST(SaveCrashTest, KilledWhileSavingTheFilesLoadToOneWholeHandler) {
    TempDir dir;
    SettableClock clock;
    auto game = gameOn(clock, dir.path());
    GameSaves& gg = game->saves;
    gg.duqvshujv_all();
    // Handler 0: a generated helmet on the bar carries the bar's stamp.
    Item helmet(7, Json{{"daojvname", "zb-toukui300"}, {"daojvshuliang", 1}, {"gj", 0}});
    game->daojvlan.zhuangbeilan[0] = helmet;
    game->daojvlan.changeCount("dj-bt", -1000);
    game->ggInfo.playerData.mjy = 0;
    game->ggInfo.SetRenWu(kTask, 0);
    gg.baocunshujv_info();
    gg.baocunshujv_zhuangbeilan();
    gg.baocunshujv_renwu();
    ASSERT_TRUE(gg.flushSaves());  // also derives the key the children inherit
    // How long one handler's save takes here: the kills land within a few of them.
    const auto t0 = std::chrono::steady_clock::now();
    handler(*game, 0);
    ASSERT_TRUE(gg.flushSaves());
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() +
        1;

    std::mt19937 rng(12345);
    long done = 0;  // the last handler whose save is known to have finished
    int kills = 0;
    // The number of kills is what the test needs, not a time: a slow machine
    // only takes longer. The time bound is a guard against a hang.
    constexpr int kKills = 20;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The kills land at random within a window of a few saves. A loaded
    // machine starts the children late: a child killed before it saved
    // anything widens the window.
    long window = 10 * oneSave + 5000;
    while ((kills < kKills || done < 10) && std::chrono::steady_clock::now() < until) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            for (long k = done + 1;; ++k) {
                handler(*game, k);
                if (!gg.flushSaves()) _exit(3);
                if (write(fds[1], &k, sizeof k) != sizeof k) _exit(4);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % window));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
        const long before = done;
        long k = 0;
        while (read(fds[0], &k, sizeof k) == sizeof k) done = std::max(done, k);
        if (done == before) window = std::min(2 * window, 2'000'000L);
        ::close(fds[0]);
        ++kills;

        // The next start: finish a journal, then read the zone.
        gg.store().recover(true);
        gg.duqvshujv_all();
        for (int f = 0; f < kSaveFileCount; ++f) {
            const auto st = gg.lastLoad(static_cast<SaveFile>(f)).state;
            ASSERT_TRUE(st == SaveLoadReport::State::Good ||
                        st == SaveLoadReport::State::FromBackup)
                << "file " << f << " after kill " << kills << ": "
                << gg.lastLoad(static_cast<SaveFile>(f)).problem;
        }
        const Stamp s = stampOf(*game);
        const long at = static_cast<long>(s.info);
        ASSERT_GE(at, done) << "a finished save was lost (kill " << kills << ")";
        ASSERT_LE(at, done + 1) << "kill " << kills;
        EXPECT_EQ(s.djl, expectedFor(2u, at)) << "inventory of another handler, kill " << kills;
        EXPECT_EQ(s.zbl, expectedFor(4u, at)) << "bar of another handler, kill " << kills;
        EXPECT_EQ(s.rw, expectedFor(8u, at)) << "tasks of another handler, kill " << kills;
        done = at;
    }
    EXPECT_GE(kills, kKills);
    EXPECT_GE(done, 10) << "the children saved too little to test anything";
}

// What the player saw when the reward came up: the record's experience and
// level and the whole inventory.
struct Shown {
    double jy = 0, dj = 0;
    std::string inventory;
};

// The inventory as the player sees it: each slot's item and count.
std::string inventoryOf(const Game& g) {
    std::string out;
    for (const Slot& s : g.daojvlan.daojvlan) {
        out += s ? s->name() + "x" + std::to_string(s->count()) + ";" : std::string("-;");
    }
    return out;
}

bool writeAll(int fd, const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = write(fd, c, n);
        if (w <= 0) return false;
        c += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool readAll(int fd, void* p, std::size_t n) {
    char* c = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t r = read(fd, c, n);
        if (r <= 0) return false;
        c += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Windowed idle play with saves is killed in the frame after a battle's reward
// came up on screen (the k-th reward of the run); the next start must hold it.
TEST(SaveCrashTest, KilledRightAfterARewardIsShownTheNextStartHasTheReward) {
    TempDir dir;
    for (int nth : {1, 3, 7}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SimOptions o;
            o.seed = static_cast<std::uint64_t>(nth);
            o.dataDir = dir.path();
            o.windowed = true;  // the reward is on screen
            IdleSim sim(o);
            sim.start();
            Game& g = sim.game();
            AttakSceneYeWai& battle = sim.city().battle();
            int rewards = 0;
            Lifetime life;
            battle.signalMsg.connect(life.guard(), [&](const std::string& text, double) {
                if (!text.empty() && text == battle.lblJiangLi->text) ++rewards;
            });
            // Frame by frame, as the app steps: the kill comes as soon as the
            // turn that showed the reward has returned to the loop.
            for (int frame = 0; frame < 10 * 3600; ++frame) {
                g.loop.advance(0.1);
                if (rewards < nth) continue;
                Shown s{g.ggInfo.playerData.jy, g.ggInfo.playerData.dj, inventoryOf(g)};
                const std::size_t n = s.inventory.size();
                if (!writeAll(fds[1], &s.jy, sizeof s.jy) ||
                    !writeAll(fds[1], &s.dj, sizeof s.dj) || !writeAll(fds[1], &n, sizeof n) ||
                    !writeAll(fds[1], s.inventory.data(), n)) {
                    _exit(4);
                }
                raise(SIGKILL);
            }
            _exit(3);  // no reward within the hour
        }
        ::close(fds[1]);
        Shown s;
        std::size_t n = 0;
        const bool got = readAll(fds[0], &s.jy, sizeof s.jy) &&
                         readAll(fds[0], &s.dj, sizeof s.dj) && readAll(fds[0], &n, sizeof n);
        if (got) {
            s.inventory.resize(n);
            ASSERT_TRUE(readAll(fds[0], s.inventory.data(), n));
        }
        ::close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(got) << "the child showed no reward: status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        SettableClock clock;
        auto game = gameOn(clock, dir.path(), Settings::load(dir.path()).savePassphrase);
        game->saves.duqvshujv_all();
        EXPECT_EQ(game->ggInfo.playerData.jy, s.jy) << "reward " << nth;
        EXPECT_EQ(game->ggInfo.playerData.dj, s.dj) << "reward " << nth;
        EXPECT_EQ(inventoryOf(*game), s.inventory) << "reward " << nth;
        for (SaveFile f : {SaveFile::Info, SaveFile::DJL}) {
            EXPECT_EQ(game->saves.lastLoad(f).state, SaveLoadReport::State::Good)
                << "file " << static_cast<int>(f) << ", reward " << nth;
        }
    }
}

}  // namespace
}  // namespace xiyou
