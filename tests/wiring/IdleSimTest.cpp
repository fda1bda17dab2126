// The headless idle player behind xiyou-sim.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "engine/Lifetime.h"
#include "flow/Game.h"
#include "support/TestGame.h"
#include "wiring/IdleSim.h"

namespace xiyou {
namespace {

// What a player would find again: experience, level, the inventory slot by
// slot and a task counter.
struct Progress {
    double jy = 0, dj = 0, kills = 0;
    std::string inventory;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << "jy " << p.jy << ", dj " << p.dj << ", kills " << p.kills << ", "
              << p.inventory.size() << " bytes of inventory";
}

Progress progressOf(Game& g) {
    Progress p{g.ggInfo.playerData.jy, g.ggInfo.playerData.dj, g.ggInfo.GetRenWu("杀敌数"), ""};
    for (const Slot& s : g.daojvlan.daojvlan) {
        p.inventory += s ? s->name() + "x" + std::to_string(s->count()) + ";" : std::string("-;");
    }
    return p;
}

// The progress the save files hold, read as the next start reads them.
Progress onDisk(const std::filesystem::path& dir) {
    SettableClock clock;
    GameOptions go;
    go.dataDir = dir;
    go.settings = Settings::load(dir);
    Game g(clock, std::move(go));
    g.saves.setReadOnly(true);
    g.saves.duqvshujv_all();
    return progressOf(g);
}

TEST(IdleSimTest, AQuarterOfAnHourOfIdlePlayLevelsTheHeroAndBeatsStageBosses) {
    SimOptions o;
    o.seed = 3;
    IdleSim sim(o);
    EXPECT_EQ(sim.start(), "");  // a first start: no offline popup
    EXPECT_EQ(sim.city().nowCurrScene, 1);
    sim.playSeconds(15 * 60);
    const SimRow r = sim.row();
    EXPECT_GT(r.level, 5);
    EXPECT_NE(r.stage, "1-1");
    EXPECT_GT(r.won, 10);
    EXPECT_GT(r.items, 3);  // drops came in
    EXPECT_GT(r.combatPower, 990);
    // Nothing was written: without a data directory the run is read-only.
    EXPECT_EQ(sim.game().saves.commitCount(), 0u);
}

TEST(IdleSimTest, ARunOnADataDirectoryContinuesFromItsSavesAndGrantsTheTimeAway) {
    testing::TempDir dir;
    SimOptions o;
    o.dataDir = dir.path();
    o.zone = 2;
    o.startUnix = 1767225600;
    double level = 0;
    std::string stage;
    {
        IdleSim sim(o);
        sim.start();
        sim.playSeconds(3 * 60);
        ASSERT_TRUE(sim.finish());
        level = sim.row().level;
        stage = sim.row().stage;
        EXPECT_GT(level, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "save-info1.json"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "save-rw1.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save-info.json"));

    // The second session starts two hours later by the clock of the saves.
    o.offlineHours = 2;
    o.startUnix = 1767225600 + 3 * 60;
    IdleSim again(o);
    const std::string offline = again.start();
    EXPECT_NE(offline.find("本次离线共计 120 分钟"), std::string::npos) << offline;
    EXPECT_GE(again.row().level, level);
    EXPECT_EQ(again.row().stage, stage);
}

TEST(IdleSimTest, AnUnwatchedRunWritesOnItsRealTimerAndAtTheEnd) {
    testing::TempDir dir;
    SettableClock real;  // the wall clock, standing still while the game races
    SimOptions o;
    o.dataDir = dir.path();
    o.realClock = &real;
    IdleSim sim(o);
    sim.start();
    Game& g = sim.game();
    const GameSaves& saves = g.saves;
    sim.playSeconds(10 * 60);
    EXPECT_GT(sim.row().won, 5);
    EXPECT_EQ(saves.commitCount(), 0u) << "no battle waits for the disk when nobody watches";

    real.advance(GameSaves::kUnwatchedWriteSeconds - 1);
    g.loop.handlerReturned();
    EXPECT_EQ(saves.commitCount(), 0u);
    real.advance(1);
    g.loop.handlerReturned();
    EXPECT_EQ(saves.commitCount(), 1u) << "the timer writes everything at once";
    const Progress first = onDisk(dir.path());
    EXPECT_EQ(first, progressOf(g));

    // The timer starts again with the next change; the end of the session
    // writes whatever waits.
    sim.playSeconds(5 * 60);
    EXPECT_EQ(saves.commitCount(), 1u);
    ASSERT_TRUE(sim.finish());
    EXPECT_EQ(saves.commitCount(), 2u);
    const Progress last = onDisk(dir.path());
    EXPECT_EQ(last, progressOf(g));
    EXPECT_NE(last, first);
}

TEST(IdleSimTest, ARunLeavesTheRecordAtTheRealTimeSoTheNextStartPaysTheTimeAway) {
    testing::TempDir dir;
    SettableClock real;
    real.set(1767225600);
    SimOptions o;
    o.dataDir = dir.path();
    o.realClock = &real;
    o.startUnix = 1767225600;
    {
        IdleSim sim(o);
        sim.start();
        sim.playSeconds(2 * 3600);  // two virtual hours in a few real seconds
        real.advance(5);
        ASSERT_TRUE(sim.finish());
    }
    // Ten minutes later by the wall clock, the game pays those ten minutes
    // (not nothing until the clock reaches the virtual end).
    o.startUnix = 1767225600 + 5 + 600;
    IdleSim again(o);
    const std::string offline = again.start();
    EXPECT_NE(offline.find("本次离线共计 10 分钟"), std::string::npos)
        << offline << " last " << std::fixed << again.game().ggInfo.playerData.lastlogintime;
}

// A run as a window shows the game, on the saves of `dir`, started.
std::unique_ptr<IdleSim> windowedRun(std::uint64_t seed, const std::filesystem::path& dir) {
    SimOptions o;
    o.seed = seed;
    o.dataDir = dir;
    o.windowed = true;
    auto sim = std::make_unique<IdleSim>(o);
    sim->start();
    return sim;
}

TEST(IdleSimTest, AWindowedRunHasEveryShownRewardOnDiskWhenItsTurnEnds) {
    testing::TempDir dir;
    const auto run = windowedRun(5, dir.path());
    IdleSim& sim = *run;
    Game& g = sim.game();
    AttakSceneYeWai& battle = sim.city().battle();
    int rewards = 0;
    bool fresh = false;
    Lifetime life;
    battle.signalMsg.connect(life.guard(), [&](const std::string& text, double) {
        if (!text.empty() && text == battle.lblJiangLi->text) {
            ++rewards;
            fresh = true;
        }
    });
    // Frame by frame, as the app steps; after each frame that showed a reward
    // the files must already hold it.
    for (int frame = 0; frame < 10 * 1800 && rewards < 12; ++frame) {
        g.loop.advance(0.1);
        if (!fresh) continue;
        fresh = false;
        ASSERT_EQ(onDisk(dir.path()), progressOf(g)) << "reward " << rewards;
    }
    EXPECT_EQ(rewards, 12);
}

TEST(IdleSimTest, EachCommitOfAWindowedRunIsCountedOnceAsTheLoopsOrATaps) {
    testing::TempDir dir;
    const auto run = windowedRun(3, dir.path());
    IdleSim& sim = *run;
    GameSaves& saves = sim.game().saves;
    const auto before = saves.commitCount();
    const IdleSim::Commits c0 = sim.commits();
    sim.playSeconds(15 * 60);  // wears equipment, levels up, upgrades skills
    const IdleSim::Commits c = sim.commits();
    EXPECT_EQ((c.turns - c0.turns) + (c.taps - c0.taps), saves.commitCount() - before);
    const SimRow row = sim.row();
    // Each won battle's reward went out in a turn of the loop.
    EXPECT_GE(c.turns - c0.turns, static_cast<std::uint64_t>(row.won)) << row.won;
    EXPECT_GT(c.taps - c0.taps, 0u);
}

// A fingerprint of a text, to keep a long save text in a short golden line.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Everything a run leaves behind: the simulator's row, the jade, and each of
// the four save texts (experience, stage, equipment worn and carried, skill and
// treasure levels, task counters) by its fingerprint.
std::string goldenOf(IdleSim& sim) {
    const SimRow r = sim.row();
    GameSaves& saves = sim.game().saves;
    return fmt::format(
        "level {} fs {} jy {} stage {} power {} items {} fb {} zb {} skills {} fabao {} won {} "
        "lost {} jade {} | info {:016x} bag {:016x} bar {:016x} tasks {:016x}",
        r.level, r.ascensions, r.experience, r.stage, r.combatPower, r.items, r.treasureFragments,
        r.equipmentFragments, r.skillLevels, r.treasureLevels, r.won, r.lost,
        sim.game().ggInfo.playerData.mxy, fnv1a(saves.serialiseInfo()),
        fnv1a(saves.serialiseDaojvlan()), fnv1a(saves.serialiseZhuangbeilan()),
        fnv1a(saves.serialiseRenwu()));
}

// Ten simulated minutes of a fixed seed end exactly as they always have: a
// change to how the game is stepped or drawn (pools, caches, the loop) must
// not move a single draw of the game's generator.
TEST(IdleSimTest, TenMinutesOfSeedThreeEndExactlyAsRecorded) {
    SimOptions o;
    o.seed = 3;
    IdleSim sim(o);
    sim.start();
    sim.playSeconds(10 * 60);
    EXPECT_EQ(goldenOf(sim),
              "level 25 fs 0 jy 80166 stage 3-9 power 4195 items 9 fb 0 zb 0 skills 15 fabao 0 won "
              "34 lost 3 jade 0 | info 7483034cefbdffac bag 264afa8fe9d3d120 bar f63af2a0412b57d6 "
              "tasks eb9e775134d02a67");
}

}  // namespace
}  // namespace xiyou
