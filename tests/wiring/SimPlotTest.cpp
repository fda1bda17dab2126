// xiyou-sim's balance picture, from the real executable: a PNG of the size
// asked for (what it shows is looked at, not tested pixel by pixel).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/TestGame.h"

namespace xiyou::testing {
namespace {

TEST(SimPlotTest, ThePlotIsAPngOfTheRequestedSize) {
    const char* dir = std::getenv("XIYOU_TOOLS_DIR");
    const std::filesystem::path sim = dir ? std::filesystem::path(dir) / "xiyou-sim" : "";
    // An unset XIYOU_TOOLS_DIR leaves the path empty and counts as not built. GTEST_SKIP returns
    // from the test body, so the command below never runs without the binary.
    if (sim.empty() || !std::filesystem::exists(sim)) GTEST_SKIP() << "xiyou-sim not built";
    TempDir out;
    const auto png = out.path() / "balance.png";
    const std::string cmd = "'" + sim.string() + "' --hours 1 --seeds 1,2 --plot '" + png.string() +
                            "' --plot-size 640x480 >/dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    // std::system gives back a wait status, not an exit code; WEXITSTATUS means something only
    // once WIFEXITED has ruled out death by a signal.
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    std::ifstream in(png, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // The 24 bytes cover the signature (0-7), the first chunk's length and type (8-15), then width
    // and height. A shorter file stops here, before zeros are compared.
    ASSERT_EQ(in.gcount(), 24);
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(std::memcmp(head, magic, 8), 0);
    // PNG stores integers big-endian: bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 480);
}

TEST(SimPlotTest, ABadSizeIsRefused) {
    const char* dir = std::getenv("XIYOU_TOOLS_DIR");
    const std::filesystem::path sim = dir ? std::filesystem::path(dir) / "xiyou-sim" : "";
    if (sim.empty() || !std::filesystem::exists(sim)) GTEST_SKIP() << "xiyou-sim not built";
    const std::string cmd =
        "'" + sim.string() + "' --hours 1 --plot x.png --plot-size 12 >/dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    // Exactly 2 is required, so a shell's 127 for a command it cannot find does not pass as a
    // refusal.
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
}

}  // namespace
}  // namespace xiyou::testing
