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

// A battle left alone drops to 30 after 10 s, not a minute; the first touch
// brings 60 back and, until the next battle, the minute again.
TEST(FramePacerTest, ABattleUntouchedDropsTo30After10SecondsAndATouchBrings60Back) {
    struct Case {
        const char* what;
        double lastInput;
        bool battleAfterInput;  // a battle was on after that input
        double now;
        int fps;
    };
    const Case cases[] = {
        {"battle, 9.9 s untouched", 100, true, 109.9, 60},
        {"battle, 10 s untouched", 100, true, 110, 30},
        {"battle, a minute untouched", 100, true, 170, 30},
        {"no battle, 10 s untouched", 100, false, 110, 60},
        {"no battle, a minute untouched", 100, false, 160, 30},
    };
    for (const Case& c : cases) {
        FramePacer p(60);
        p.input(c.lastInput);
        if (c.battleAfterInput) p.battle();
        EXPECT_EQ(p.fps(c.now, true), c.fps) << c.what;
        EXPECT_EQ(p.resting(c.now), c.fps == 30) << c.what;
    }
    // A battle seen before the touch does not shorten the wait after it.
    FramePacer p(60);
    p.input(0);
    p.battle();
    EXPECT_EQ(p.fps(12, true), 30);
    p.input(12);  // the touch: 60 at once
    EXPECT_EQ(p.fps(12.01, true), 60);
    EXPECT_EQ(p.fps(30, true), 60) << "no battle since the touch: the minute applies";
    p.battle();  // the next fight begins, 18 s after the touch
    EXPECT_EQ(p.fps(30, true), 30);
    // The 30 fps setting stays 30; hidden draws nothing.
    FramePacer slow(30);
    slow.input(0);
    slow.battle();
    EXPECT_EQ(slow.fps(1, true), 30);
    EXPECT_EQ(slow.fps(20, true), 30);
    EXPECT_EQ(slow.fps(20, false), 0);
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

namespace xiyou {
namespace {

TEST(FramePacerTest, TheBatteryModeRestsEvenWhileTouchedAndTheRateChangesAtOnce) {
    FramePacer p(60);
    p.input(10);
    EXPECT_EQ(p.fps(10.5, true), 60);
    p.setBattery(true);
    EXPECT_TRUE(p.resting(10.5));
    EXPECT_EQ(p.fps(10.5, true), 30);
    p.setBattery(false);
    p.setFps(30);
    EXPECT_EQ(p.fps(10.5, true), 30);
    p.setFps(45);  // no such rate: 60
    EXPECT_EQ(p.fps(10.5, true), 60);
}

TEST(SettingsSoundTest, VolumesMuteAndBatteryParseAndBadValuesKeepTheDefaults) {
    struct Case {
        const char* text;
        int music, effect;
        bool mute, battery;
    };
    const Case cases[] = {
        {"music_volume = 40\neffect_volume=0\nmute = on\nbattery = yes", 40, 0, true, true},
        {"music_volume = 101\neffect_volume = -3\nmute = 0", 70, 80, false, false},
        {"music_volume = 5x\neffect_volume = \nbattery = off", 70, 80, false, false},
        {"music_volume = 100\neffect_volume = 100", 100, 100, false, false},
    };
    for (const Case& c : cases) {
        Settings s;
        Settings::parseInto(s, c.text);
        EXPECT_EQ(s.musicVolume, c.music) << c.text;
        EXPECT_EQ(s.effectVolume, c.effect) << c.text;
        EXPECT_EQ(s.mute, c.mute) << c.text;
        EXPECT_EQ(s.battery, c.battery) << c.text;
    }
    // Written back: one line per key, the others as they were.
    Settings s;
    s.musicVolume = 30;
    const std::string out =
        Settings::updatedText("fps = 30\n# keep\nmusic_volume = 90\nmusic_volume = 10\n", s);
    EXPECT_EQ(out.find("music_volume = 90"), std::string::npos);
    EXPECT_EQ(out.find("music_volume = 10"), std::string::npos);
    EXPECT_EQ(out.find("music_volume = 30\n"), out.rfind("music_volume"));
    EXPECT_NE(out.find("# keep\n"), std::string::npos);
    EXPECT_NE(out.find("fps = 60\n"), std::string::npos);
    EXPECT_NE(out.find("mute = off\n"), std::string::npos);
}

}  // namespace
}  // namespace xiyou
