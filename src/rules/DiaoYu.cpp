/*
 * Scores a fishing pull and pays out the catch. `quality` adds the pattern's base, the nearness to
 * the middle and the roll; `land` then updates the day's records and rewards through `GgInfo`.
 */
#include "rules/DiaoYu.h"

#include "rules/GgInfo.h"

namespace xiyou::diaoyu {

namespace {
constexpr std::string_view kLines[kPatterns][5] = {
    {"好象有鱼出现了", "鱼漂微微动了一下", "水面微波荡漾", "鱼钩好象碰到了什么", "鱼漂上起下浮"},
    {"鱼竿开始晃动", "好象有鱼出现了", "鱼钩好象被什么咬住了", "鱼漂突然沉了一下", "鱼竿弯得厉害"},
    {"水面上好像有动静", "鱼漂上下起浮", "好象有鱼出现了", "鱼竿开始下弯了", "鱼钩被什么咬住"},
};
// Base by pattern and third of the bar: each pattern pays most in a different third.
constexpr int kBase[kPatterns][3] = {{700, 400, 100}, {400, 700, 100}, {100, 400, 700}};
}  // namespace

std::string_view hintLine(int pattern, int line) {
    if (pattern < 0 || pattern >= kPatterns || line < 1 || line > 5) return {};
    return kLines[pattern][line - 1];
}

int base(int pattern, int strength) {
    if (pattern < 0 || pattern >= kPatterns) return 0;
    // The upper bounds are inclusive: 30 is still the first third, 60 the second.
    const int third = strength <= 30 ? 0 : strength <= 60 ? 1 : 2;
    return kBase[pattern][third];
}

int nearMiddle(int strength) {
    // 40 and 50 both give 10, 45 gives the full 15, and 30, 60 and 90 give 0.
    int d = strength % 30;
    if (d > 15) d = 30 - d;
    return d;
}

int quality(int pattern, int strength, int roll) {
    return base(pattern, strength) + nearMiddle(strength) * 20 + roll;
}

Catch land(GgInfo& gg, int quality) {
    Catch c;
    if (quality > gg.GetRenWu(kBestTask)) {
        gg.SetRenWu(kBestTask, quality);
        c.newBest = true;
    }
    // Read before `SetRenWuAdd` raises it: after nine catches the tenth still brings a map, the
    // eleventh none.
    const double today = gg.GetRenWu(kCountTask);
    c.ofToday = today + 1;
    if (today < kMapsPerDay) {
        gg.SetWuPin("dj-bt", 1);
        c.treasureMap = true;
    }
    c.experience = gg.GetShouLingJingYan() * 20;
    gg.playerData.dlsl += 1;
    gg.GetZBByMin(2);
    gg.SetRenWuAdd(kCountTask);
    gg.PlayerSetJingYan(c.experience);  // writes the record, the catch count with it
    return c;
}

}  // namespace xiyou::diaoyu
