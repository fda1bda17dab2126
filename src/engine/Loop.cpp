#include "engine/Loop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace xiyou {

double easeSineInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0;
}

namespace {
// A repeating timer of no length would fire forever within one advance.
constexpr double kMinInterval = 1.0 / 1000.0;
}  // namespace

TaskId Loop::addTimer(Timer t) {
    t.id = ++lastId_;
    const TaskId id = t.id;
    queue_.emplace(std::make_pair(t.due, ++seq_), id);
    timers_.emplace(id, std::move(t));
    return id;
}

TaskId Loop::after(double seconds, Guard owner, std::function<void()> fn, Mode mode) {
    Timer t{};
    t.due = (mode == Mode::Always && paused_ ? pausedNow_ : now_) + std::max(0.0, seconds);
    t.interval = 0;
    t.owner = owner;
    t.fn = std::move(fn);
    t.mode = mode;
    return addTimer(std::move(t));
}

TaskId Loop::every(double interval, Guard owner, std::function<void()> fn, Mode mode) {
    Timer t{};
    interval = std::max(kMinInterval, interval);
    t.due = now_ + interval;
    t.interval = interval;
    t.owner = owner;
    t.fn = std::move(fn);
    t.mode = mode;
    return addTimer(std::move(t));
}

TaskId Loop::tween(double duration, Guard owner, std::function<void(double)> apply,
                   std::function<void()> done, Mode mode) {
    Timer t{};
    duration = std::max(0.0, duration);
    const double clock = mode == Mode::Always && paused_ ? std::max(pausedNow_, now_) : now_;
    t.start = clock;
    t.duration = duration;
    t.due = clock + duration;
    t.owner = owner;
    t.fn = std::move(done);
    t.apply = std::move(apply);
    t.mode = mode;
    t.isTween = true;
    if (t.apply && t.owner.alive()) t.apply(0.0);
    return addTimer(std::move(t));
}

TaskId Loop::onFrame(Guard owner, std::function<void(double)> fn, Mode mode) {
    frames_.push_back(
        std::make_shared<FrameEntry>(FrameEntry{++lastId_, owner, std::move(fn), mode}));
    return lastId_;
}

TaskId Loop::onPhysics(Guard owner, std::function<void(double)> fn) {
    physics_.push_back(
        std::make_shared<FrameEntry>(FrameEntry{++lastId_, owner, std::move(fn), Mode::Pausable}));
    return lastId_;
}

void Loop::cancel(TaskId id) {
    if (timers_.erase(id) > 0) return;  // its queue entry is skipped when reached
    for (auto* list : {&frames_, &physics_}) {
        for (auto& f : *list) {
            if (f->id == id) f->live = false;
        }
    }
}

bool Loop::pending(TaskId id) const {
    if (timers_.count(id)) return true;
    for (const auto* list : {&frames_, &physics_}) {
        for (const auto& f : *list) {
            if (f->id == id && f->live) return true;
        }
    }
    return false;
}

void Loop::runDue(double target, bool pausedRun) {
    // Fire due timers one at a time in (due, creation) order; a callback may
    // add or cancel timers, so the queue is re-read after each one.
    std::vector<std::pair<std::pair<double, std::uint64_t>, TaskId>> deferred;
    while (!queue_.empty()) {
        auto it = queue_.begin();
        if (it->first.first > target) break;
        const TaskId id = it->second;
        const double due = it->first.first;
        queue_.erase(it);
        auto found = timers_.find(id);
        if (found == timers_.end()) continue;  // cancelled
        Timer& t = found->second;
        if (pausedRun && t.mode != Mode::Always) {
            deferred.emplace_back(std::make_pair(due, ++seq_), id);
            continue;
        }
        if (!t.owner.alive()) {
            timers_.erase(found);
            continue;
        }
        if (pausedRun) {
            pausedNow_ = std::max(pausedNow_, due);
        } else {
            now_ = std::max(now_, due);
        }
        handlerBegins();
        if (t.isTween) {
            auto apply = std::move(t.apply);
            auto done = std::move(t.fn);
            timers_.erase(found);
            if (apply) apply(1.0);
            if (done) done();
        } else if (t.interval > 0) {
            t.due = due + t.interval;
            queue_.emplace(std::make_pair(t.due, ++seq_), id);
            // Held outside the timer while it runs (the callback may cancel
            // itself), then put back if the timer is still there. None held:
            // it is running further up (an advance from inside it).
            if (t.fn) {
                auto fn = std::move(t.fn);
                fn();
                if (auto again = timers_.find(id); again != timers_.end() && !again->second.fn) {
                    again->second.fn = std::move(fn);
                }
            }
        } else {
            auto fn = std::move(t.fn);
            timers_.erase(found);
            if (fn) fn();
        }
        handlerReturned();
    }
    for (auto& d : deferred) queue_.insert(d);
}

void Loop::stepTweens(bool pausedRun) {
    // The list is kept between frames (no allocation per frame); a step that
    // advances the loop again walks its own.
    std::vector<TaskId> ids = std::move(tweenScratch_);
    ids.clear();
    for (auto& [id, t] : timers_) {
        if (t.isTween && (!pausedRun || t.mode == Mode::Always)) ids.push_back(id);
    }
    for (TaskId id : ids) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        Timer& t = it->second;
        if (!t.owner.alive()) {
            timers_.erase(it);
            continue;
        }
        const double clock = pausedRun ? pausedNow_ : now_;
        const double p = t.duration <= 0 ? 1.0 : (clock - t.start) / t.duration;
        if (t.apply) {
            // Held outside the tween while it runs (it may cancel itself), then
            // put back if the tween is still there.
            auto apply = std::move(t.apply);
            apply(easeSineInOut(p));
            if (auto again = timers_.find(id); again != timers_.end() && !again->second.apply) {
                again->second.apply = std::move(apply);
            }
        }
    }
    tweenScratch_ = std::move(ids);
}

void Loop::advance(double dt) {
    const LoopTurn turn(*this);
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    const bool pausedRun = paused_;
    if (pausedRun) {
        pausedNow_ = std::max(pausedNow_, now_);
        const double target = pausedNow_ + dt;
        runDue(target, true);
        pausedNow_ = target;
        handlerBegins();
    } else {
        const double target = now_ + dt;
        runDue(target, false);
        handlerBegins();
        now_ = target;
        pausedNow_ = now_;
        // Physics at a fixed rate.
        physicsAcc_ += dt;
        while (physicsAcc_ >= kPhysicsStep) {
            physicsAcc_ -= kPhysicsStep;
            walkFrames(physics_, kPhysicsStep, false);
        }
    }
    stepTweens(pausedRun);
    walkFrames(frames_, dt, pausedRun);
    handlerReturned();
    if (walkDepth_ == 0) {  // never under a walk still running (an advance from a callback)
        std::erase_if(frames_, [](const Frame& f) { return !f->runnable(); });
        std::erase_if(physics_, [](const Frame& f) { return !f->runnable(); });
    }
}

void Loop::walkFrames(std::vector<Frame>& list, double dt, bool pausedRun) {
    // Those added during the walk wait for the next one; those cancelled
    // during it are skipped from then on.
    // Entries live until the sweep after the walk, so a plain pointer to
    // each stays good even when an addition moves the list.
    ++walkDepth_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        FrameEntry* f = list[i].get();
        if (!f->runnable() || !f->fn) continue;
        if (pausedRun && f->mode != Mode::Always) continue;
        f->fn(dt);
    }
    --walkDepth_;
}

}  // namespace xiyou
