#pragma once
// The balance picture: level, stage, combat power and items over the
// simulated hours, drawn by gnuplot from the same rows as --csv, one curve
// per seed.
#include <string>
#include <vector>

namespace xiyou {

struct PlotSeries {
    std::string label;    // "种子 1"
    std::string csvPath;  // rows as xiyou-sim --csv writes them
};

// Draws the series into a PNG of width x height pixels. False, with the
// reason, when gnuplot is missing or failed.
bool plotBalance(const std::vector<PlotSeries>& series, const std::string& pngPath, int width,
                 int height, std::string& error);

}  // namespace xiyou
