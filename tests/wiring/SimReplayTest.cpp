// xiyou-sim --replay, from the real executable: a shared replay's text is
// fought again headless and its rounds printed; damaged text and a replay of
// other rules are told apart by their exit codes.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "battle/BattleFixture.h"
#include "battle/ReplayRecorder.h"

namespace xiyou::testing {
namespace {

class SimReplayTest : public BattleTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("XIYOU_TOOLS_DIR");
        sim = dir ? std::filesystem::path(dir) / "xiyou-sim" : "";
        if (sim.empty() || !std::filesystem::exists(sim)) GTEST_SKIP() << "xiyou-sim not built";
    }
    // A won stage-boss fight, as its shared text would carry it.
    Replay recorded() {
        ReplayRecorder recorder(game);
        controller().recorder = &recorder;
        heroStats(1000000, 100000, 1000);
        game.gameGlobal.AttackShouLing = 1;
        start();
        EXPECT_TRUE(runBattle());
        controller().recorder = nullptr;
        return game.replays.list("", ReplayKind::StageBoss).at(0);
    }
    // Runs the simulator on a file holding `text`: its exit code and output.
    int runSim(const std::string& text, std::string& out) {
        const auto file = tg.dir.path() / "shared.txt";
        std::ofstream(file, std::ios::binary) << text;
        const std::string cmd = "'" + sim.string() + "' --replay '" + file.string() + "' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 4096> buf{};
        out.clear();
        while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
        const int st = pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::filesystem::path sim;
};

TEST_F(SimReplayTest, PrintsTheRoundsOfAReplayFoughtAgain) {
    const Replay r = recorded();
    std::string out;
    EXPECT_EQ(runSim(ReplayText::encode(r), out), 0) << out;
    EXPECT_NE(out.find("关卡首领 1-1"), std::string::npos) << out;
    EXPECT_NE(out.find("round  1"), std::string::npos) << out;
    EXPECT_NE(out.find("as recorded"), std::string::npos) << out;
    EXPECT_EQ(out.find("DIFFERS"), std::string::npos) << out;
    EXPECT_NE(out.find("the same as recorded"), std::string::npos) << out;

    Replay old = r;
    old.rules = 0;
    EXPECT_EQ(runSim(ReplayText::encode(old), out), 1) << out;
    EXPECT_NE(out.find("made with other battle rules"), std::string::npos) << out;

    EXPECT_EQ(runSim("XYREPLAY1.00000000.AAAA", out), 2) << out;
    EXPECT_NE(out.find("回放文本已损坏"), std::string::npos) << out;
}

}  // namespace
}  // namespace xiyou::testing
