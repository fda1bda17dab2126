#pragma once
// Loop: the one main loop of a game, on virtual time. `advance(dt)` moves the
// clock: due timers fire in time order (ties in the order they were made), each
// seeing `now()` equal to its own due time; tweens step; per-frame callbacks
// run; fixed 60 Hz physics steps accumulate. The app calls it with the real
// frame time, tests and tools with whatever they like: the same calls give the
// same run.
//
// Every callback carries the Guard of its owner and is dropped, never run, when
// the owner is gone. While the game is paused only callbacks made with
// `Mode::Always` (the pause menu itself) run; the game's time stands still.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Lifetime.h"

namespace xiyou {

using TaskId = std::uint64_t;

enum class Mode { Pausable, Always };

// Sine ease-in-out of a progress 0..1.
double easeSineInOut(double t);

class Loop {
public:
    static constexpr double kPhysicsStep = 1.0 / 60.0;

    // Virtual time in seconds since the loop was made (stands still while paused).
    double now() const { return now_; }

    // One-shot timer: fn runs once, `seconds` from now. Also the "wait that
    // resumes a routine".
    TaskId after(double seconds, Guard owner, std::function<void()> fn, Mode mode = Mode::Pausable);
    // Repeating timer: fn runs every `interval` seconds until cancelled.
    TaskId every(double interval, Guard owner, std::function<void()> fn,
                 Mode mode = Mode::Pausable);
    // Per-frame update with the frame's delta time.
    TaskId onFrame(Guard owner, std::function<void(double dt)> fn, Mode mode = Mode::Pausable);
    // Fixed-rate update: called once per 1/60 s of virtual time.
    TaskId onPhysics(Guard owner, std::function<void(double step)> fn);
    // A tween: `apply(eased)` with the sine ease-in-out of the progress at every
    // step, exactly `apply(1)` at the end, then `done`.
    TaskId tween(double duration, Guard owner, std::function<void(double eased)> apply,
                 std::function<void()> done = {}, Mode mode = Mode::Pausable);

    void cancel(TaskId id);
    bool pending(TaskId id) const;

    void advance(double dt);

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Called after every callback the loop runs and after every input the app
    // dispatches: the point where a handler has returned to the loop (saves
    // asked for by the handler are written here).
    void setHandlerReturnHook(std::function<void()> hook) { hook_ = std::move(hook); }
    void handlerReturned() {
        if (hook_) hook_();
    }
    // Called before every callback the loop runs and before every input the
    // app dispatches (the test build's save audit watches from here).
    void setHandlerBeginHook(std::function<void()> hook) { beginHook_ = std::move(hook); }
    void handlerBegins() {
        if (beginHook_) beginHook_();
    }

    // A loop turn: one `advance` (and, in the app, the inputs dispatched
    // before it). Turns nest; when the outermost one ends the turn-end hook
    // runs (the saves of the whole turn are committed there, together).
    void beginTurn() { ++turnDepth_; }
    void endTurn() {
        if (turnDepth_ > 0 && --turnDepth_ == 0 && turnHook_) turnHook_();
    }
    bool inTurn() const { return turnDepth_ > 0; }
    void setTurnEndHook(std::function<void()> hook) { turnHook_ = std::move(hook); }

    std::size_t taskCount() const {
        return byId_.size() - goneInIndex_ + frames_.size() + physics_.size();
    }

private:
    // Timers live in a slot vector reused by index (a free slot has id 0); the
    // queue holds plain entries naming a slot and the id that was in it, so an
    // entry whose timer is gone (cancelled, fired, its slot reused) is skipped
    // when it comes up.
    struct Timer {
        TaskId id = 0;
        double due = 0;
        double interval = 0;  // 0: one-shot
        Guard owner;
        std::function<void()> fn;
        Mode mode = Mode::Pausable;
        // Tweens are timers whose due is their end.
        bool isTween = false;
        double start = 0;
        double duration = 0;
        std::function<void(double)> apply;
        std::size_t indexAt = 0;  // where its id is in the index
    };
    // One firing of a timer: at `due`, ties broken by `seq` (the order the
    // firings were queued in).
    struct Queued {
        double due;
        std::uint64_t seq;
        TaskId id;
        std::uint32_t slot;
    };
    // An id and the slot of its timer (kNoSlot once it is gone).
    struct Indexed {
        TaskId id;
        std::uint32_t slot;
    };
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    // The queue's order: the later firing first (due time, then queueing order).
    static bool firesLater(const Queued& a, const Queued& b) {
        if (a.due != b.due) return a.due > b.due;
        return a.seq > b.seq;
    }

    // Per-frame and physics callbacks are shared so that a walk can hold them
    // while a callback cancels itself or adds others; cancelling only marks.
    struct FrameEntry {
        TaskId id;
        Guard owner;
        std::function<void(double)> fn;
        Mode mode;
        bool live = true;
        bool runnable() const { return live && owner.alive(); }
    };
    using Frame = std::shared_ptr<FrameEntry>;
    void walkFrames(std::vector<Frame>& list, double dt, bool pausedRun,
                    double* accumulated = nullptr);
    FrameEntry* frameEntry(TaskId id) const;

    // A slot for a new timer (a free one, or a new one at the end), then the
    // timer filled in there given its id and queued.
    std::uint32_t takeSlot();
    TaskId enlist(std::uint32_t slot);
    std::uint32_t slotOf(TaskId id) const;
    bool holds(std::uint32_t slot, TaskId id) const {
        return slot < slots_.size() && slots_[slot].id == id;
    }
    void queueFiring(double due, TaskId id, std::uint32_t slot);
    void enqueue(const Queued& q);
    void dropTimer(std::uint32_t slot);
    void runDue(double target, bool pausedRun);
    void stepTweens(bool pausedRun);

    double now_ = 0;
    double pausedNow_ = 0;  // time of the Always-callbacks while paused
    double physicsAcc_ = 0;
    bool paused_ = false;
    TaskId lastId_ = 0;
    std::uint64_t seq_ = 0;
    std::vector<Timer> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Queued> queue_;  // sorted, the next firing at its back
    // Every timer by id: ids only grow, so the list stays sorted. Gone ones
    // are marked, and dropped once they are half of it.
    std::vector<Indexed> byId_;
    std::size_t goneInIndex_ = 0;
    std::vector<Indexed> tweens_;  // in creation order; gone ones pruned at each step
    std::vector<Frame> frames_;
    std::vector<Frame> physics_;
    std::vector<Indexed> tweenScratch_;  // the tweens of one step
    std::function<void()> hook_;
    std::function<void()> beginHook_;
    std::function<void()> turnHook_;
    int turnDepth_ = 0;
    int walkDepth_ = 0;
    // The per-frame lists are swept of what cannot run any more only when
    // something may have stopped: a cancel, an owner gone since the last
    // sweep, or one added with its owner gone already.
    bool sweepDue_ = false;
    std::uint64_t endingsAtSweep_ = 0;
};

// Holds a loop turn open for a scope.
class LoopTurn {
public:
    explicit LoopTurn(Loop& loop) : loop_(loop) { loop_.beginTurn(); }
    ~LoopTurn() { loop_.endTurn(); }
    LoopTurn(const LoopTurn&) = delete;
    LoopTurn& operator=(const LoopTurn&) = delete;

private:
    Loop& loop_;
};

}  // namespace xiyou
