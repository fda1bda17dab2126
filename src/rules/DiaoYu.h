#pragma once
// The fishing mini-game's rules: the hint lines of the three bite patterns,
// the steps at which a pull counts, and the quality of a catch from the
// pattern, the strength bar and the bonus roll.
#include <string_view>

namespace xiyou {
class GgInfo;
}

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

// What landing a fish of that quality paid.
struct Catch {
    bool newBest = false;      // the day's best quality was raised to it
    double ofToday = 0;        // the catch's number today, from 1
    bool treasureMap = false;  // one of the day's first kMapsPerDay catches: a treasure map
    double experience = 0;     // the stage's experience x 20 (and two equipment drops)
};
// Lands a fish of that quality: the day's best, the treasure map, the
// experience and the drops, the catch counted; the files follow.
Catch land(GgInfo& gg, int quality);

}  // namespace xiyou::diaoyu
