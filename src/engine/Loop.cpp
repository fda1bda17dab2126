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

std::uint32_t Loop::takeSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

TaskId Loop::enlist(std::uint32_t slot) {
    Timer& t = slots_[slot];
    t.id = ++lastId_;
    t.indexAt = byId_.size();
    byId_.push_back({t.id, slot});
    if (t.isTween) tweens_.push_back({t.id, slot});
    queueFiring(t.due, t.id, slot);
    return t.id;
}

void Loop::queueFiring(double due, TaskId id, std::uint32_t slot) {
    enqueue({due, ++seq_, id, slot});
}

void Loop::enqueue(const Queued& q) {
    // Kept sorted with the next firing at the back: it leaves without moving
    // the others, and a new one (mostly the latest) goes in near the front.
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), q, firesLater);
    queue_.insert(at, q);
}

std::uint32_t Loop::slotOf(TaskId id) const {
    const auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                                     [](const Indexed& e, TaskId v) { return e.id < v; });
    if (it == byId_.end() || it->id != id) return kNoSlot;
    return it->slot;
}

void Loop::dropTimer(std::uint32_t slot) {
    // The timer leaves the loop first; its callbacks are destroyed last, with
    // the loop whole again (a destructor may add or cancel timers).
    Timer& t = slots_[slot];
    const TaskId id = t.id;
    t.id = 0;
    // Destroyed in the order the timer's own members were.
    const Guard owner = std::move(t.owner);
    std::function<void()> fn;
    fn.swap(t.fn);
    std::function<void(double)> apply;
    apply.swap(t.apply);
    if (t.indexAt < byId_.size() && byId_[t.indexAt].id == id && byId_[t.indexAt].slot != kNoSlot) {
        byId_[t.indexAt].slot = kNoSlot;
        ++goneInIndex_;
    }
    if (goneInIndex_ > 32 && goneInIndex_ * 2 > byId_.size()) {
        std::erase_if(byId_, [](const Indexed& e) { return e.slot == kNoSlot; });
        goneInIndex_ = 0;
        for (std::size_t i = 0; i < byId_.size(); ++i) slots_[byId_[i].slot].indexAt = i;
    }
    freeSlots_.push_back(slot);
}

TaskId Loop::after(double seconds, Guard owner, std::function<void()> fn, Mode mode) {
    const std::uint32_t slot = takeSlot();
    Timer& t = slots_[slot];
    t.due = (mode == Mode::Always && paused_ ? pausedNow_ : now_) + std::max(0.0, seconds);
    t.interval = 0;
    t.owner = std::move(owner);
    t.fn = std::move(fn);
    t.mode = mode;
    t.isTween = false;
    t.start = 0;
    t.duration = 0;
    return enlist(slot);
}

TaskId Loop::every(double interval, Guard owner, std::function<void()> fn, Mode mode) {
    interval = std::max(kMinInterval, interval);
    const std::uint32_t slot = takeSlot();
    Timer& t = slots_[slot];
    t.due = now_ + interval;
    t.interval = interval;
    t.owner = std::move(owner);
    t.fn = std::move(fn);
    t.mode = mode;
    t.isTween = false;
    t.start = 0;
    t.duration = 0;
    return enlist(slot);
}

TaskId Loop::tween(double duration, Guard owner, std::function<void(double)> apply,
                   std::function<void()> done, Mode mode) {
    duration = std::max(0.0, duration);
    const double clock = mode == Mode::Always && paused_ ? std::max(pausedNow_, now_) : now_;
    // The start is applied before the tween takes its slot and id (it may
    // add timers of its own).
    if (apply && owner.alive()) apply(0.0);
    const std::uint32_t slot = takeSlot();
    Timer& t = slots_[slot];
    t.start = clock;
    t.duration = duration;
    t.due = clock + duration;
    t.interval = 0;
    t.owner = std::move(owner);
    t.fn = std::move(done);
    t.apply = std::move(apply);
    t.mode = mode;
    t.isTween = true;
    return enlist(slot);
}

TaskId Loop::onFrame(Guard owner, std::function<void(double)> fn, Mode mode) {
    if (!owner.alive()) sweepDue_ = true;
    frames_.push_back(
        std::make_shared<FrameEntry>(FrameEntry{++lastId_, owner, std::move(fn), mode}));
    return lastId_;
}

TaskId Loop::onPhysics(Guard owner, std::function<void(double)> fn) {
    if (!owner.alive()) sweepDue_ = true;
    physics_.push_back(
        std::make_shared<FrameEntry>(FrameEntry{++lastId_, owner, std::move(fn), Mode::Pausable}));
    return lastId_;
}

Loop::FrameEntry* Loop::frameEntry(TaskId id) const {
    // Both lists are in the order of their ids (added at the end, swept in
    // place).
    for (const auto* list : {&frames_, &physics_}) {
        const auto it = std::lower_bound(list->begin(), list->end(), id,
                                         [](const Frame& f, TaskId v) { return f->id < v; });
        if (it != list->end() && (*it)->id == id) return it->get();
    }
    return nullptr;
}

void Loop::cancel(TaskId id) {
    // Its queue entry is skipped when reached.
    if (const auto slot = slotOf(id); slot != kNoSlot) {
        dropTimer(slot);
        return;
    }
    if (FrameEntry* f = frameEntry(id); f && f->live) {
        f->live = false;
        sweepDue_ = true;
    }
}

bool Loop::pending(TaskId id) const {
    if (slotOf(id) != kNoSlot) return true;
    const FrameEntry* f = frameEntry(id);
    return f && f->live;
}

void Loop::runDue(double target, bool pausedRun) {
    // Fire due timers one at a time in (due, queueing) order; a callback may
    // add or cancel timers (and move the slots), so the queue is re-read and
    // the slot looked up again after each one.
    std::vector<Queued> deferred;
    while (!queue_.empty()) {
        const Queued next = queue_.back();
        if (next.due > target) break;
        queue_.pop_back();
        const TaskId id = next.id;
        const std::uint32_t slot = next.slot;
        const double due = next.due;
        if (!holds(slot, id)) continue;  // cancelled
        if (pausedRun && slots_[slot].mode != Mode::Always) {
            deferred.push_back({due, ++seq_, id, slot});
            continue;
        }
        if (!slots_[slot].owner.alive()) {
            dropTimer(slot);
            continue;
        }
        if (pausedRun) {
            pausedNow_ = std::max(pausedNow_, due);
        } else {
            now_ = std::max(now_, due);
        }
        handlerBegins();
        Timer& t = slots_[slot];
        if (t.isTween) {
            std::function<void(double)> apply;
            std::function<void()> done;
            apply.swap(t.apply);
            done.swap(t.fn);
            dropTimer(slot);
            if (apply) apply(1.0);
            if (done) done();
        } else if (t.interval > 0) {
            t.due = due + t.interval;
            queueFiring(t.due, id, slot);
            // Held outside the timer while it runs (the callback may cancel
            // itself), then put back if the timer is still there. None held:
            // it is running further up (an advance from inside it).
            if (t.fn) {
                std::function<void()> fn;
                fn.swap(t.fn);
                fn();
                if (holds(slot, id) && !slots_[slot].fn) slots_[slot].fn = std::move(fn);
            }
        } else {
            std::function<void()> fn;
            fn.swap(t.fn);
            dropTimer(slot);
            if (fn) fn();
        }
        handlerReturned();
    }
    for (const auto& d : deferred) enqueue(d);
}

void Loop::stepTweens(bool pausedRun) {
    // The list is kept between frames (no allocation per frame); a step that
    // advances the loop again walks its own.
    if (tweens_.empty()) return;
    std::erase_if(tweens_, [this](const Indexed& e) { return !holds(e.slot, e.id); });
    std::vector<Indexed> ids = std::move(tweenScratch_);
    ids.clear();
    for (const auto& e : tweens_) {
        if (!pausedRun || slots_[e.slot].mode == Mode::Always) ids.push_back(e);
    }
    for (const auto& [id, slot] : ids) {
        if (!holds(slot, id)) continue;
        Timer& t = slots_[slot];
        if (!t.owner.alive()) {
            dropTimer(slot);
            continue;
        }
        const double clock = pausedRun ? pausedNow_ : now_;
        const double p = t.duration <= 0 ? 1.0 : (clock - t.start) / t.duration;
        if (t.apply) {
            // Held outside the tween while it runs (it may cancel itself), then
            // put back if the tween is still there.
            std::function<void(double)> apply;
            apply.swap(t.apply);
            apply(easeSineInOut(p));
            if (holds(slot, id) && !slots_[slot].apply) slots_[slot].apply = std::move(apply);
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
        walkFrames(physics_, kPhysicsStep, false, &physicsAcc_);
    }
    stepTweens(pausedRun);
    walkFrames(frames_, dt, pausedRun);
    handlerReturned();
    // Never under a walk still running (an advance from a callback).
    if (walkDepth_ == 0 && (sweepDue_ || Lifetime::endings() != endingsAtSweep_)) {
        // Taken before: an entry destroyed here may end an owner, and the
        // next advance then sweeps again.
        sweepDue_ = false;
        endingsAtSweep_ = Lifetime::endings();
        std::erase_if(frames_, [](const Frame& f) { return !f->runnable(); });
        std::erase_if(physics_, [](const Frame& f) { return !f->runnable(); });
    }
}

void Loop::walkFrames(std::vector<Frame>& list, double dt, bool pausedRun, double* accumulated) {
    // Those added during the walk wait for the next one; those cancelled
    // during it are skipped from then on.
    // Entries live until the sweep after the walk, so a plain pointer to
    // each stays good even when an addition moves the list.
    // With `accumulated`, the list is walked once per whole `dt` in it, each
    // walk taking its `dt` out first.
    ++walkDepth_;
    while (!accumulated || *accumulated >= dt) {
        if (accumulated) *accumulated -= dt;
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            FrameEntry* f = list[i].get();
            if (!f->runnable() || !f->fn) continue;
            if (pausedRun && f->mode != Mode::Always) continue;
            f->fn(dt);
        }
        if (!accumulated) break;
    }
    --walkDepth_;
}

}  // namespace xiyou
