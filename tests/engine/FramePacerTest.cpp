#include <gtest/gtest.h>

#include "engine/FramePacer.h"
#include "engine/Settings.h"

namespace xiyou {
namespace {

TEST(FramePacerTest, BatteryModeDropsTo30AfterAMinuteWithoutInputAndDrawsNothingHidden) {
    struct Case {
        int setting;
        double lastInput, now;
        bool shown;
        int fps;
    };
    const Case cases[] = {
        {60, 0, 1, true, 60},     {60, 0, 59.9, true, 60},  {60, 0, 60, true, 30},
        {60, 100, 130, true, 60}, {60, 100, 170, true, 30}, {30, 0, 5, true, 30},
        {30, 0, 500, true, 30},   {60, 0, 1, false, 0},     {45, 0, 1, true, 60},
    };
    for (const Case& c : cases) {
        FramePacer p(c.setting);
        p.input(c.lastInput);
        EXPECT_EQ(p.fps(c.now, c.shown), c.fps) << c.setting << " " << c.now;
    }
    FramePacer p(60);
    EXPECT_DOUBLE_EQ(p.interval(100, true), 1.0 / 30);
    p.input(100);  // a touch: full rate at once
    EXPECT_DOUBLE_EQ(p.interval(100.01, true), 1.0 / 60);
    EXPECT_GT(p.interval(100.01, false), 0.05);  // hidden: the loop sleeps between timers
}

TEST(FramePacerTest, TheFpsSettingTakesOnly60Or30) {
    for (auto [text, fps] : {std::pair{"fps = 30", 30},
                             {"fps=60", 60},
                             {"fps = 45", 60},
                             {"fps = abc", 60},
                             {"", 60}}) {
        Settings s;
        Settings::parseInto(s, text);
        EXPECT_EQ(s.fps, fps) << text;
    }
}

}  // namespace
}  // namespace xiyou
