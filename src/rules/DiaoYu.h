#pragma once
// The fishing mini-game's rules: the hint lines of the three bite patterns,
// the steps at which a pull counts, and the quality of a catch from the
// pattern, the strength bar and the bonus roll.
#include <string_view>

namespace xiyou::diaoyu {

inline constexpr int kPatterns = 3;
inline constexpr int kBarWrap = 90;       // the bar drops to 0 on reaching it
inline constexpr int kFirstPullStep = 5;  // earlier pulls lose the fish
inline constexpr int kLastReadyStep = 14;
inline constexpr int kLostStep = 15;
inline constexpr int kMapsPerDay = 10;  // catches of a day that also bring a treasure map
inline constexpr std::string_view kBestTask = "每日钓鱼品质";
inline constexpr std::string_view kCountTask = "每日钓鱼任务";

// Hint line 1..5 of the pattern 0..2 ("" outside).
std::string_view hintLine(int pattern, int line);
// The base quality of the third of the bar the strength (1..90) lies in.
int base(int pattern, int strength);
// Nearness to the middle of the strength's third, 0..15.
int nearMiddle(int strength);
// base + nearMiddle x 20 + roll (the roll is 1..20).
int quality(int pattern, int strength, int roll);

}  // namespace xiyou::diaoyu
