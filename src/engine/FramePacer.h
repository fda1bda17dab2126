#pragma once
// FramePacer: how often the app draws. At the `fps` setting (60 or 30) while
// the player is active; at 30 once nothing was touched for kIdleAfter
// seconds (kBattleIdleAfter once a battle was on since the last touch: a
// fight left to itself is watched, not played), until the next touch, and
// all the time in battery mode; nothing at
// all while the window is hidden,
// minimised or in the background (the loop then only wakes for its timers).
// Times are real seconds of any steady clock.
namespace xiyou {

class FramePacer {
public:
    static constexpr double kIdleAfter = 60;
    static constexpr double kBattleIdleAfter = 10;
    static constexpr int kIdleFps = 30;

    explicit FramePacer(int fps = 60) : fps_(fps == 30 ? 30 : 60) {}

    // The settings screen changed the rate or the battery mode: in force at once.
    void setFps(int fps) { fps_ = fps == 30 ? 30 : 60; }
    void setBattery(bool on) { battery_ = on; }

    // An input (touch, key, wheel) at `now`.
    void input(double now) {
        lastInput_ = now;
        battleSinceInput_ = false;
    }
    // A battle is on (the shell tells every turn it is): until the next
    // input, the battle's shorter wait applies.
    void battle() { battleSinceInput_ = true; }
    // Seconds without input after which the rate drops.
    double idleAfter() const { return battleSinceInput_ ? kBattleIdleAfter : kIdleAfter; }
    // Long enough without input at `now` (or battery mode): the battery mode's rates.
    bool resting(double now) const { return battery_ || now - lastInput_ >= idleAfter(); }
    // Frames a second at `now`; 0 when nothing is drawn.
    int fps(double now, bool shown) const {
        if (!shown) return 0;
        if (resting(now)) return fps_ < kIdleFps ? fps_ : kIdleFps;
        return fps_;
    }
    // Seconds from one frame to the next at `now` (the hidden wait when 0 fps).
    double interval(double now, bool shown) const {
        const int f = fps(now, shown);
        return f > 0 ? 1.0 / f : kHiddenWait;
    }
    static constexpr double kHiddenWait = 0.1;

private:
    int fps_;
    bool battery_ = false;
    bool battleSinceInput_ = false;
    double lastInput_ = 0;
};

}  // namespace xiyou
