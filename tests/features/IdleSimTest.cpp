// The headless idle player behind xiyou-sim.
#include <gtest/gtest.h>

#include "city/MapZhuCheng.h"
#include "features/IdleSim.h"
#include "flow/Game.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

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

}  // namespace
}  // namespace xiyou
