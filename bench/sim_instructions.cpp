// Instructions of two simulated hours: `xiyou-sim --hours 2 --seed 3` (the
// program beside this one) counted by callgrind, against the baseline of the
// bare loop advancing the same two virtual hours in the same steps with only
// the start screen on it (this program run again with `--empty-loop`, under
// callgrind too). Instruction counts do not move with the machine's load, so
// the target is a count: at most 0.45 G instructions for the two hours.
// Each figure is printed as `figure NAME VALUE UNIT`; without valgrind the
// benchmark says so and prints no figure.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "BenchFigures.h"
#include "engine/Clock.h"
#include "flow/Game.h"

namespace {

using namespace xiyou::bench;
using namespace xiyou;
namespace fs = std::filesystem;

constexpr int kHours = 2;
constexpr double kTarget = 0.45e9;

// Two hours of the loop with nothing on it, stepped as the simulator steps.
void emptyLoop() {
    SettableClock clock;
    GameOptions o;
    Game game(clock, std::move(o));
    game.saves.setReadOnly(true);
    for (int s = 0; s < kHours * 3600; ++s) {
        for (int f = 0; f < 10; ++f) game.loop.advance(0.1);
        clock.advance(1);
    }
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The instructions callgrind collects for a command (its summary line
// "Collected : N"), or nothing when it did not run.
std::optional<double> instructionsOf(const std::string& command) {
    const std::string line =
        "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + command + " 2>&1 >/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return std::nullopt;
    std::optional<double> collected;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        const std::string text = buf;
        const auto at = text.find("Collected :");
        if (at == std::string::npos) continue;
        collected = std::strtod(text.c_str() + at + 11, nullptr);
    }
    const int status = pclose(p);
    if (status != 0) return std::nullopt;
    return collected;
}

// A count in full: four digits would hide the changes this benchmark watches.
void countFigure(const char* name, double value) {
    std::printf("figure %s %.0f instr\n", name, value);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--empty-loop") {
        emptyLoop();
        return 0;
    }
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        std::printf("skipped: valgrind is not installed (scripts/install-deps.sh installs it)\n");
        return 0;
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path sim = self.parent_path() / "xiyou-sim";
    if (!fs::exists(sim)) {
        std::printf("skipped: no xiyou-sim beside %s (build every target of the release)\n",
                    self.c_str());
        return 0;
    }
    const auto simCount =
        instructionsOf(quoted(sim.string()) + " --hours " + std::to_string(kHours) + " --seed 3");
    const auto emptyCount = instructionsOf(quoted(self.string()) + " --empty-loop");
    if (!simCount || !emptyCount) {
        std::fprintf(stderr, "bench_sim_instructions: callgrind did not report a count\n");
        return 1;
    }
    countFigure("sim_2h_instructions", *simCount);
    countFigure("sim_2h_empty_loop_instructions", *emptyCount);
    figure("sim_2h_vs_empty_loop", *simCount / *emptyCount, "x");
    figure("sim_2h_target_0_45g_met", *simCount <= kTarget ? 1 : 0, "bool");
    return 0;
}
