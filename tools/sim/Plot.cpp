/*
 * Turns the hourly CSV files of one or more simulation runs into a single PNG with four panels, by
 * way of gnuplot. script() builds the whole gnuplot program as text, with file names and labels
 * passed through quoted(). plotBalance() writes that text to a temporary file, starts gnuplot on
 * it, waits for it to end and removes the file. The CSV files must be complete before the call and
 * stay in place until it returns.
 */
#include "Plot.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// POSIX leaves this declaration to the program; handing it on gives gnuplot the same environment
// as ours.
extern char** environ;

namespace xiyou {

namespace {

// A text inside a gnuplot double-quoted string.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // A quote or backslash gets a backslash before it, so a"b is written as "a\"b". Line
        // breaks are dropped, since one would end the gnuplot command in the middle of the string.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n' || c == '\r') continue;
        out += c;
    }
    return out + "\"";
}

std::string script(const std::vector<PlotSeries>& series, const std::string& png, int w, int h) {
    std::string s;
    s += fmt::format("set terminal pngcairo size {},{} font \"Noto Sans CJK SC,10\"\n", w, h);
    s += "set output " + quoted(png) + "\n";
    s += "set datafile separator \",\"\n";
    s += "set key top left\nset grid\nset xlabel \"模拟小时\"\n";
    // The stage column reads "7-3": chapter and step, the stage number (gq1 - 1) * 10 + gq2.
    s += "dash(t) = strstrt(t, \"-\")\n";
    // gnuplot counts characters from 1 and includes both ends: in "7-3" the dash is at 2, so the
    // parts are "7" and "3" and the stage is (7 - 1) * 10 + 3 = 63.
    s += "stage(t) = (int(t[1:dash(t) - 1]) - 1) * 10 + int(t[dash(t) + 1:])\n";
    s += "set multiplot layout 2,2 title \"西游挂机传 · 挂机成长曲线\"\n";
    struct Panel {
        const char* title;
        // The column numbers follow the order in which xiyou-sim's csvRow() writes its fields; a
        // column added or moved there must be followed here.
        const char* column;  // a gnuplot using-expression
    };
    // The level counts ascensions as 100 levels each, so the curve keeps rising.
    const Panel panels[] = {{"等级（含飞升）", "($2 + 100 * $3)"},
                            {"关卡", "(stage(strcol(5)))"},
                            {"战力", "($6)"},
                            {"背包物品", "($7)"}};
    for (const Panel& p : panels) {
        s += fmt::format("set title \"{}\"\n", p.title);
        s += "plot ";
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (i) s += ", ";
            // `every ::1` starts at the second record and so skips the CSV's header line.
            s += fmt::format("{} using 1:{} every ::1 with lines lw 2 title {}",
                             quoted(series[i].csvPath), p.column, quoted(series[i].label));
        }
        s += "\n";
    }
    s += "unset multiplot\n";
    return s;
}

}  // namespace

bool plotBalance(const std::vector<PlotSeries>& series, const std::string& pngPath, int width,
                 int height, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id in the name keeps two runs at the same time from writing over each other's
    // script.
    const fs::path scriptPath =
        fs::temp_directory_path(ec) / fmt::format("xiyou-plot-{}.gp", static_cast<long>(getpid()));
    {
        std::ofstream out(scriptPath);
        out << script(series, pngPath, width, height);
        if (!out) {
            error = "cannot write " + scriptPath.string();
            return false;
        }
    }
    // No shell: the paths are arguments and script text, never a command line.
    const std::string program = "gnuplot";
    const std::string arg = scriptPath.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ);
    int status = 0;
    // waitpid is reached only when the spawn worked, as pid means nothing otherwise.
    const bool ran = spawned == 0 && waitpid(pid, &status, 0) == pid;
    fs::remove(scriptPath, ec);
    if (!ran) {
        error = "gnuplot could not be started (scripts/install-deps.sh installs gnuplot-nox)";
        return false;
    }
    // The exit status can be read only after a normal exit, so a gnuplot ended by a signal counts
    // as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(pngPath)) {
        error = "gnuplot failed to draw " + pngPath;
        return false;
    }
    return true;
}

}  // namespace xiyou
