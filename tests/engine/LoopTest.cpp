#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Loop.h"
#include "engine/Signal.h"

namespace xiyou {
namespace {

TEST(LoopTest, TimersDueInOneAdvanceFireInTimeOrderAndSeeTheirOwnTime) {
    Loop loop;
    std::vector<std::pair<std::string, double>> fired;
    auto note = [&](const char* n) { return [&, n] { fired.emplace_back(n, loop.now()); }; };
    loop.after(0.3, Guard::none(), note("c"));
    loop.after(0.1, Guard::none(), note("a"));
    loop.after(0.2, Guard::none(), note("b1"));
    loop.after(0.2, Guard::none(), note("b2"));  // same time: creation order
    loop.advance(1.0);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].first, "a");
    EXPECT_DOUBLE_EQ(fired[0].second, 0.1);
    EXPECT_EQ(fired[1].first, "b1");
    EXPECT_EQ(fired[2].first, "b2");
    EXPECT_EQ(fired[3].first, "c");
    EXPECT_DOUBLE_EQ(fired[3].second, 0.3);
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);
}

// Many timers at scattered and shared due times, a third of them cancelled:
// the rest fire in (due, creation) order, and the ids of the cancelled ones
// stay gone while the new timers reuse their room.
TEST(LoopTest, ManyTimersWithCancelsFireInDueThenCreationOrder) {
    Loop loop;
    std::vector<int> fired;
    std::vector<std::pair<double, int>> expected;
    std::vector<TaskId> cancelled;
    unsigned r = 12345;
    for (int i = 0; i < 300; ++i) {
        r = r * 1103515245u + 12345u;
        const double due = static_cast<double>((r >> 16) % 40) / 8.0;  // many ties
        const TaskId id = loop.after(due, Guard::none(), [&fired, i] { fired.push_back(i); });
        if (i % 3 == 1) {
            loop.cancel(id);
            cancelled.push_back(id);
        } else {
            expected.emplace_back(due, i);
        }
    }
    EXPECT_EQ(loop.taskCount(), expected.size());
    for (TaskId id : cancelled) {
        EXPECT_FALSE(loop.pending(id));
        loop.cancel(id);  // again: touches nothing
    }
    EXPECT_EQ(loop.taskCount(), expected.size());
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& e : expected) order.push_back(e.second);
    loop.advance(10);
    EXPECT_EQ(fired, order);
    EXPECT_EQ(loop.taskCount(), 0u);
}

// A cancelled timer leaves its firing queued; a later timer that takes its
// room must neither fire at that time nor be cancelled through the old id.
TEST(LoopTest, ATimerInTheRoomOfACancelledOneKeepsItsOwnTimeAndId) {
    Loop loop;
    std::vector<std::string> fired;
    const TaskId early = loop.after(1.0, Guard::none(), [&] { fired.push_back("early"); });
    loop.cancel(early);
    const TaskId late = loop.after(2.0, Guard::none(), [&] { fired.push_back("late"); });
    EXPECT_NE(early, late);
    loop.advance(1.5);
    EXPECT_TRUE(fired.empty());
    loop.cancel(early);
    EXPECT_TRUE(loop.pending(late));
    loop.advance(1.0);
    EXPECT_EQ(fired, std::vector<std::string>{"late"});
}

// Ties go by the order the firings were queued: a repeating timer's next
// firing is queued when it fires, so a one-shot made before that goes first.
TEST(LoopTest, TiesOfARepeatingTimerGoByWhenItsFiringWasQueued) {
    Loop loop;
    std::vector<std::string> fired;
    loop.every(0.5, Guard::none(), [&] { fired.push_back("r@" + std::to_string(loop.now())); });
    loop.after(1.0, Guard::none(), [&] { fired.push_back("x@" + std::to_string(loop.now())); });
    loop.advance(0.25);  // before the repeat's firing at 0.5: ahead of its next one
    loop.after(0.75, Guard::none(), [&] { fired.push_back("y@" + std::to_string(loop.now())); });
    loop.advance(0.5);  // after it: behind
    loop.after(0.25, Guard::none(), [&] { fired.push_back("z@" + std::to_string(loop.now())); });
    loop.advance(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"r@0.500000", "x@1.000000", "y@1.000000",
                                               "r@1.000000", "z@1.000000"}));
}

TEST(LoopTest, CallbackSchedulingAnotherSeesConsistentTime) {
    Loop loop;
    std::vector<double> times;
    loop.after(0.25, Guard::none(), [&] {
        times.push_back(loop.now());
        // Due at 0.5 within the same advance: fires in it, after 0.4.
        loop.after(0.25, Guard::none(), [&] { times.push_back(loop.now()); });
    });
    loop.after(0.4, Guard::none(), [&] { times.push_back(loop.now()); });
    loop.advance(0.6);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 0.25);
    EXPECT_DOUBLE_EQ(times[1], 0.4);
    EXPECT_DOUBLE_EQ(times[2], 0.5);
}

TEST(LoopTest, RepeatingTimerKeepsItsCadenceAcrossUnevenFrames) {
    Loop loop;
    std::vector<double> at;
    const TaskId id = loop.every(1.0, Guard::none(), [&] { at.push_back(loop.now()); });
    for (double dt : {0.7, 0.7, 0.7, 2.0}) loop.advance(dt);  // to 4.1
    EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    loop.cancel(id);
    loop.advance(5);
    EXPECT_EQ(at.size(), 4u);
}

// A running callback is held outside its task: what it does to its own task
// (cancel it, or step the loop again) must leave the loop sound.
TEST(LoopTest, ARunningTaskMayCancelItselfOrStepTheLoopAgain) {
    Loop loop;
    // A repeating timer that cancels itself on its third run.
    int runs = 0;
    TaskId self = 0;
    self = loop.every(0.1, Guard::none(), [&] {
        if (++runs == 3) loop.cancel(self);
    });
    // A tween that cancels itself at its second step.
    int steps = 0;
    TaskId tween = 0;
    tween = loop.tween(1.0, Guard::none(), [&](double) {
        if (++steps == 2) loop.cancel(tween);
    });
    // A repeating timer that steps the loop from inside itself: it is not
    // run again inside its own run, and keeps its cadence after.
    std::vector<double> nested;
    loop.every(0.25, Guard::none(), [&] {
        nested.push_back(loop.now());
        if (nested.size() == 1) loop.advance(0.3);
    });
    for (int f = 0; f < 20; ++f) loop.advance(0.05);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(loop.pending(self));
    EXPECT_EQ(steps, 2);  // the first at its start, then one frame
    EXPECT_FALSE(loop.pending(tween));
    ASSERT_GE(nested.size(), 3u);
    EXPECT_DOUBLE_EQ(nested[0], 0.25);
    for (std::size_t i = 1; i < nested.size(); ++i) {
        EXPECT_NEAR(nested[i] - nested[i - 1], 0.25, 0.3) << i;
    }
}

TEST(LoopTest, TweenFollowsSineEaseInOutAndEndsExactly) {
    Loop loop;
    double value = -1;
    bool done = false;
    loop.tween(
        2.0, Guard::none(), [&](double t) { value = t; }, [&] { done = true; });
    EXPECT_DOUBLE_EQ(value, 0.0);
    struct Case {
        double step;
        double expected;
    };
    // Progress 0.25 -> (1 - cos(pi/4)) / 2, 0.5 -> 0.5, 0.75 -> (1 + cos(pi/4)) / 2.
    const Case cases[] = {
        {0.5, (1 - std::cos(M_PI / 4)) / 2}, {0.5, 0.5}, {0.5, (1 + std::cos(M_PI / 4)) / 2}};
    for (const auto& c : cases) {
        loop.advance(c.step);
        EXPECT_NEAR(value, c.expected, 1e-12);
        EXPECT_FALSE(done);
    }
    loop.advance(0.7);
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_TRUE(done);
}

TEST(LoopTest, PhysicsStepsAtSixtyHertzWhateverTheFrames) {
    Loop loop;
    int steps = 0;
    loop.onPhysics(Guard::none(), [&](double step) {
        EXPECT_DOUBLE_EQ(step, Loop::kPhysicsStep);
        ++steps;
    });
    for (int i = 0; i < 10; ++i) loop.advance(0.1);  // one second in uneven chunks
    EXPECT_NEAR(steps, 60, 1);
}

// The physics steps of one advance are separate walks: one added during a
// step takes part from the next step on, one cancelled stops at once.
TEST(LoopTest, PhysicsAddedOrCancelledDuringAStepCountsFromTheNextStep) {
    Loop loop;
    std::vector<std::string> log;
    TaskId second = 0;
    int step = 0;
    loop.onPhysics(Guard::none(), [&](double) {
        log.push_back("first" + std::to_string(++step));
        if (step == 1) {
            second = loop.onPhysics(Guard::none(), [&](double) { log.push_back("second"); });
        }
        if (step == 3) loop.cancel(second);
    });
    loop.advance(4 * Loop::kPhysicsStep + 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2", "second", "first3", "first4"}));
}

TEST(LoopTest, SameCallsGiveTheSameRun) {
    auto run = [] {
        Loop loop;
        std::vector<double> log;
        loop.every(0.13, Guard::none(), [&] { log.push_back(loop.now()); });
        loop.onFrame(Guard::none(), [&](double dt) { log.push_back(-dt); });
        for (double dt : {0.016, 0.5, 0.033, 0.2}) loop.advance(dt);
        return log;
    };
    EXPECT_EQ(run(), run());
}

TEST(LoopTest, GuardDropsCallbacksOfAnOwnerThatIsGone) {
    Loop loop;
    int timerRuns = 0, frameRuns = 0, tweenRuns = 0;
    {
        Lifetime owner;
        loop.after(0.1, owner.guard(), [&] { ++timerRuns; });
        loop.every(0.1, owner.guard(), [&] { ++timerRuns; });
        loop.onFrame(owner.guard(), [&](double) { ++frameRuns; });
        loop.tween(1, owner.guard(), [&](double) { ++tweenRuns; });
        tweenRuns = 0;  // the tween applies its start at once
    }
    loop.advance(1.0);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(frameRuns, 0);
    EXPECT_EQ(tweenRuns, 0);
    EXPECT_EQ(loop.taskCount(), 0u);
}

// A reset ends the guards handed out before it, never those handed out after
// it (a node taken back from freeing hands out live ones again); a copy of an
// owner has a lifetime of its own.
TEST(LifetimeTest, ResetEndsOnlyTheGuardsHandedOutBeforeIt) {
    Lifetime owner;
    const Guard before = owner.guard();
    Lifetime copy = owner;
    const Guard ofCopy = copy.guard();
    const std::uint64_t endings = Lifetime::endings();
    owner.reset();
    EXPECT_GT(Lifetime::endings(), endings);
    const Guard after = owner.guard();
    EXPECT_FALSE(before.alive());
    EXPECT_TRUE(after.alive());
    EXPECT_TRUE(ofCopy.alive());
    owner.reset();
    owner.reset();  // nothing handed out in between: still fine
    EXPECT_FALSE(after.alive());
    EXPECT_TRUE(owner.guard().alive());
}

// What cannot run any more leaves the per-frame list at the end of the
// advance, whichever way it stopped: cancelled, its owner ended during the
// walk after it ran, or added with an owner already gone.
TEST(LoopTest, FrameCallbacksThatCannotRunLeaveAtTheEndOfTheAdvance) {
    Loop loop;
    Guard dead;
    {
        const Lifetime gone;
        dead = gone.guard();
    }
    int runs = 0;
    loop.onFrame(Guard::none(), [](double) {});  // stays throughout
    loop.advance(0.1);
    ASSERT_EQ(loop.taskCount(), 1u);

    loop.onFrame(dead, [&](double) { ++runs; });
    loop.advance(0.1);
    EXPECT_EQ(loop.taskCount(), 1u);

    const TaskId cancelled = loop.onFrame(Guard::none(), [&](double) { ++runs; });
    loop.advance(0.1);
    loop.cancel(cancelled);
    loop.advance(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loop.taskCount(), 1u);

    auto owner = std::make_unique<Lifetime>();
    loop.onFrame(owner->guard(), [&](double) { ++runs; });
    const TaskId ender = loop.onFrame(Guard::none(), [&](double) { owner.reset(); });
    loop.advance(0.1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(loop.taskCount(), 2u);  // the one that ran before its owner ended is gone
    loop.cancel(ender);
    loop.advance(0.1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(loop.taskCount(), 1u);
}

TEST(LoopTest, PausedGameRunsOnlyAlwaysCallbacksAndItsTimeStandsStill) {
    Loop loop;
    int game = 0, menu = 0;
    loop.after(0.5, Guard::none(), [&] { ++game; });
    loop.setPaused(true);
    loop.after(
        0.2, Guard::none(), [&] { ++menu; }, Mode::Always);
    loop.advance(1.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(menu, 1);
    EXPECT_DOUBLE_EQ(loop.now(), 0.0);
    loop.setPaused(false);
    loop.advance(0.5);
    EXPECT_EQ(game, 1);
}

TEST(LoopTest, BadFrameTimesDoNotMoveTheClockBack) {
    Loop loop;
    loop.advance(1);
    loop.advance(-5);
    loop.advance(std::nan(""));
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);
}

TEST(SignalTest, ConnectionOfAGoneOwnerIsNeverCalledAndDisconnectDuringEmitIsSafe) {
    Signal<int> sig;
    int a = 0, b = 0;
    auto owner = std::make_unique<Lifetime>();
    sig.connect(owner->guard(), [&](int v) { a += v; });
    ConnectionId second = 0;
    second = sig.connect(Guard::none(), [&](int v) {
        b += v;
        sig.disconnect(second);
    });
    sig.emit(2);
    owner.reset();
    sig.emit(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(sig.connectionCount(), 0u);
}

// An emit calls the connections there were when it began: one connected
// during it waits for the next emit, one disconnected during it (also by a
// nested emit, also all at once) is skipped from then on.
TEST(SignalTest, AnEmitCallsTheConnectionsOfItsStartThatAreStillConnected) {
    Signal<int> sig;
    std::vector<std::string> log;
    ConnectionId later = 0;
    sig.connect(Guard::none(), [&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            sig.connect(Guard::none(), [&](int w) { log.push_back("added" + std::to_string(w)); });
            sig.emit(2);  // nested, begun after the connect: it calls the new one
        }
        if (v == 3) sig.disconnect(later);
    });
    later = sig.connect(Guard::none(), [&](int v) { log.push_back("later" + std::to_string(v)); });
    sig.emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2", "later2", "added2", "later1"}));
    log.clear();
    sig.emit(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first3", "added3"}));
    EXPECT_EQ(sig.connectionCount(), 2u);

    log.clear();
    Signal<int> all;
    all.connect(Guard::none(), [&](int) {
        log.push_back("stopper");
        all.disconnectAll();
        all.connect(Guard::none(), [&](int) { log.push_back("fresh"); });
    });
    all.connect(Guard::none(), [&](int) { log.push_back("never"); });
    all.emit(0);
    EXPECT_EQ(all.connectionCount(), 1u);
    all.emit(0);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "fresh"}));
}

}  // namespace
}  // namespace xiyou
