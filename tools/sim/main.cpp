// xiyou-sim: plays the idle map headless at virtual speed and prints the
// hero's progress per simulated hour.
//
//   xiyou-sim --hours H --seed S [--csv FILE] [--data DIR --zone N]
//             [--offline-hours X] [--frame SECONDS] [--speed 2..5]
//             [--plot FILE.png [--plot-size WxH]] [--seeds S1,S2,...]
//   xiyou-sim --replay FILE
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Plot.h"
#include "ReplayPrint.h"
#include "rules/Numbers.h"
#include "wiring/IdleSim.h"

namespace {

// The stream is a parameter because --help prints to stdout, while a bad command line prints the
// same text to stderr.
void usage(std::FILE* to) {
    std::fputs(
        "usage: xiyou-sim [--hours H] [--seed S] [--csv FILE] [--data DIR [--zone 1|2]]\n"
        "                 [--offline-hours X] [--frame SECONDS] [--speed 2|3|4|5]\n"
        "Plays the main city's idle map headless at virtual speed: encounters on, the stage\n"
        "boss challenged with auto-challenge, levels taken as soon as the experience allows.\n"
        "Prints level, experience, stage, combat power, items and fragments per hour.\n"
        "  --hours H          simulated hours to play (default 24)\n"
        "  --seed S           seed of the game's random generator (default 1)\n"
        "  --csv FILE         also write the hourly rows as CSV\n"
        "  --data DIR         read and write that directory's save files, as a game nobody\n"
        "                     watches does: every few real seconds and at the end\n"
        "  --zone N           zone 1 (save-*.json) or 2 (save-*1.json); default 1\n"
        "  --offline-hours X  the player was away X hours before this session\n"
        "  --frame SECONDS    virtual time per loop step (default 0.1)\n"
        "  --speed N          battle speed 2 to 5, as the speed-up button sets it\n"
        "  --plot FILE.png    draw level, stage, power and items over the hours (gnuplot)\n"
        "  --plot-size WxH    the picture's size in pixels (default 1200x800)\n"
        "  --seeds S1,S2,...  play each seed in turn, one curve each (with --plot)\n"
        "  --replay FILE      fight a shared replay (the text of 分享) again headless and print\n"
        "                     its rounds beside the recorded ones\n",
        to);
}

// The whole text must be a number: "12h" stops after two characters and is refused. stod also
// accepts "inf" and "nan", which isfinite turns away, so callers can compare the result with their
// limits. Empty text and overflow arrive as exceptions. `out` may be changed even when the answer
// is false.
bool parseNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// The thirteen fields must keep the order of the header line in playRun(), and the plot script
// picks its columns by their position here.
std::string csvRow(const xiyou::SimRow& r) {
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{}\n", r.hour, xiyou::toInt64(r.level),
                       xiyou::toInt64(r.ascensions), xiyou::toInt64(r.experience), r.stage,
                       xiyou::toInt64(r.combatPower), r.items, xiyou::toInt64(r.treasureFragments),
                       xiyou::toInt64(r.equipmentFragments), xiyou::toInt64(r.skillLevels),
                       xiyou::toInt64(r.treasureLevels), r.won, r.lost);
}

// The widths repeat those of the heading printed in playRun(), so change both together. A value
// wider than its column pushes the rest of the row to the right and is not cut.
std::string tableRow(const xiyou::SimRow& r) {
    return fmt::format(
        "{:>5} {:>6} {:>4} {:>14} {:>7} {:>12} {:>6} {:>10} {:>10} {:>6} {:>5} {:>6} {:>5}\n",
        r.hour, xiyou::toInt64(r.level), xiyou::toInt64(r.ascensions), xiyou::toInt64(r.experience),
        r.stage, xiyou::toInt64(r.combatPower), r.items, xiyou::toInt64(r.treasureFragments),
        xiyou::toInt64(r.equipmentFragments), xiyou::toInt64(r.skillLevels),
        xiyou::toInt64(r.treasureLevels), r.won, r.lost);
}

}  // namespace

// Plays one run; the rows go to stdout and, when open, to the CSV.
int playRun(const xiyou::SimOptions& o, const std::string& csvPath) {
    std::ofstream csv;
    if (!csvPath.empty()) {
        csv.open(csvPath);
        // Checked before the simulation is built, so a path that cannot be written costs no played
        // hours.
        if (!csv) {
            std::fprintf(stderr, "xiyou-sim: cannot write %s\n", csvPath.c_str());
            return 2;
        }
        csv << "hour,level,ascensions,experience,stage,combat_power,items,treasure_fragments,"
               "equipment_fragments,skill_levels,treasure_levels,won,lost\n";
    }
    xiyou::IdleSim sim(o);
    // Must come before the first row. The text it returns may be empty, and then no offline line
    // is printed.
    const std::string offline = sim.start();
    if (!offline.empty()) {
        std::string shown = offline;
        // Puts a text of several lines on one: "a\r\nb" becomes "a / b". The replacement holds no
        // line break, so the search runs out.
        for (std::size_t p; (p = shown.find("\r\n")) != std::string::npos;)
            shown.replace(p, 2, " / ");
        std::printf("offline: %s\n", shown.c_str());
    }
    std::printf("%5s %6s %4s %14s %7s %12s %6s %10s %10s %6s %5s %6s %5s\n", "hour", "level", "fs",
                "experience", "stage", "power", "items", "fb_frag", "zb_frag", "skills", "fabao",
                "won", "lost");
    // The state before the first hour is a row of its own: 24 hours give 25 rows, and --hours 0
    // prints just this one.
    const xiyou::SimRow first = sim.row();
    std::fputs(tableRow(first).c_str(), stdout);
    if (csv) csv << csvRow(first);
    // main() has already refused fractions, so the cast loses nothing.
    const int whole = static_cast<int>(o.hours);
    for (int h = 0; h < whole; ++h) {
        const xiyou::SimRow r = sim.playHour();
        std::fputs(tableRow(r).c_str(), stdout);
        // Output to a pipe or file is buffered in blocks; the flush makes each hour appear as soon
        // as it is played.
        std::fflush(stdout);
        if (csv) csv << csvRow(r);
    }
    // Comes after the last hour; a false answer turns the run into exit code 1 although its rows
    // are already printed.
    if (!sim.finish()) {
        std::fprintf(stderr, "xiyou-sim: the save files could not be written\n");
        return 1;
    }
    return 0;
}

// Reads the options, checks those that depend on each other, plays one run per seed and last draws
// the plot from the CSV files the runs left. It returns 2 for a bad command line or a CSV that
// cannot be opened, and 1 when saving or drawing fails.
int main(int argc, char** argv) {
    xiyou::SimOptions o;
    std::string csvPath;
    std::string plotPath;
    int plotWidth = 1200;
    int plotHeight = 800;
    std::vector<std::uint64_t> seeds;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is looked for first because it is the one option without a value. The check after
        // it can then demand a value before the option's name is even compared.
        if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "xiyou-sim: %s needs a value\n", a.c_str());
            usage(stderr);
            return 2;
        }
        const std::string& v = args[++i];
        // Leaves at once: options before it have no effect and those after it are not read.
        if (a == "--replay") return xiyou::printReplay(v, stdout, stderr);
        double n = 0;
        // Checks the current value against limits that are themselves allowed. It ends the program
        // on a bad value, so the branches below can use the result without a check of their own.
        auto number = [&](double lo, double hi) {
            if (!parseNumber(v, n) || n < lo || n > hi) {
                std::fprintf(stderr, "xiyou-sim: %s wants a number from %g to %g, not '%s'\n",
                             a.c_str(), lo, hi, v.c_str());
                std::exit(2);
            }
            return n;
        };
        if (a == "--hours") {
            o.hours = number(0, 24.0 * 365);
            if (o.hours != std::floor(o.hours)) {
                std::fprintf(stderr, "xiyou-sim: --hours wants whole hours, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--seed") {
            // The limit lies below 2^53, about 9.007e15, up to which a double holds whole numbers
            // exactly, so a large seed is not rounded on its way through parseNumber(). A fraction
            // is cut off: 1.5 plays seed 1.
            o.seed = static_cast<std::uint64_t>(number(0, 9.0e15));
        } else if (a == "--csv") {
            csvPath = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--zone") {
            o.zone = static_cast<int>(number(1, 2));
        } else if (a == "--offline-hours") {
            o.offlineHours = number(0, 24.0 * 3650);
        } else if (a == "--frame") {
            o.frame = number(0.001, 1);
        } else if (a == "--speed") {
            // The simulation takes button presses, not the speed: 2 is no press and 5 is three.
            o.speedPresses = static_cast<int>(number(2, 5)) - 2;
        } else if (a == "--plot") {
            plotPath = v;
        } else if (a == "--plot-size") {
            const std::size_t x = v.find('x');
            double w = 0;
            double h = 0;
            // Both sides must be numbers from 100 to 8000. The test for npos has to come first,
            // since the substr calls rely on a real position.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 100 || h < 100 || w > 8000 || h > 8000) {
                std::fprintf(stderr, "xiyou-sim: --plot-size wants WIDTHxHEIGHT, not '%s'\n",
                             v.c_str());
                return 2;
            }
            plotWidth = static_cast<int>(w);
            plotHeight = static_cast<int>(h);
        } else if (a == "--seeds") {
            std::size_t from = 0;
            // `<=` lets the loop see an empty piece after a trailing comma: in "1,2," the third
            // round starts at 4, the text's length, reads "" and reports the error. For "1,2,3"
            // the last piece ends at 5, `from` becomes 6 and the loop stops.
            while (from <= v.size()) {
                // find gives npos, the largest value, when no comma is left; min turns that into
                // the end of the text.
                const std::size_t comma = std::min(v.find(',', from), v.size());
                double seed = 0;
                if (!parseNumber(v.substr(from, comma - from), seed) || seed < 0 || seed > 9.0e15) {
                    std::fprintf(stderr, "xiyou-sim: --seeds wants numbers like 1,2,3\n");
                    return 2;
                }
                seeds.push_back(static_cast<std::uint64_t>(seed));
                from = comma + 1;
            }
        } else {
            std::fprintf(stderr, "xiyou-sim: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (o.dataDir) {
        std::error_code ec;
        // With an error code passed in, a path that cannot be examined gives false instead of an
        // exception.
        if (!std::filesystem::is_directory(*o.dataDir, ec)) {
            std::fprintf(stderr, "xiyou-sim: %s is not a directory\n", o.dataDir->c_str());
            return 2;
        }
        // A real save continues in real time.
        o.startUnix = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    }

    // From here on the list alone decides what is played: --seed counts only when --seeds was not
    // given.
    if (seeds.empty()) seeds.push_back(o.seed);
    // All the runs would share one directory and one CSV path, and each run opens its CSV afresh,
    // wiping the rows of the one before.
    if (seeds.size() > 1 && (o.dataDir || !csvPath.empty())) {
        std::fprintf(stderr, "xiyou-sim: --seeds plays fresh games: no --data or --csv with it\n");
        return 2;
    }
    std::vector<xiyou::PlotSeries> series;
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    for (std::uint64_t seed : seeds) {
        xiyou::SimOptions run = o;
        run.seed = seed;
        // The rows go to the --csv file if there is one. With --plot alone they go to a temporary
        // file named by process id and seed, such as xiyou-sim-4711-2.csv, and with neither the
        // path stays empty and no file is written.
        std::string rows = csvPath;
        if (!plotPath.empty() && rows.empty()) {
            rows = (tmp / fmt::format("xiyou-sim-{}-{}.csv", static_cast<long>(getpid()), seed))
                       .string();
        }
        if (seeds.size() > 1) std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
        // The first run that fails ends the program with its code, before later seeds and the
        // plot.
        if (const int rc = playRun(run, rows); rc != 0) return rc;
        series.push_back({fmt::format("种子 {}", seed), rows});
    }
    if (!plotPath.empty()) {
        std::string error;
        const bool drawn = xiyou::plotBalance(series, plotPath, plotWidth, plotHeight, error);
        for (const auto& s : series) {
            // Only the temporary files are removed; a path equal to the user's own --csv stays.
            // This waits until gnuplot has read them, and comes before the check of `drawn` so
            // that a failed plot is cleaned up after as well.
            if (s.csvPath != csvPath) std::filesystem::remove(s.csvPath, ec);
        }
        if (!drawn) {
            std::fprintf(stderr, "xiyou-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("plot: %s (%dx%d)\n", plotPath.c_str(), plotWidth, plotHeight);
    }
    return 0;
}
