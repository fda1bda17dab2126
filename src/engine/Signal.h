#pragma once
// Signal<Args...>: a list of callbacks, each owned by a guard. A connection
// whose owner is gone is skipped and pruned; connecting or disconnecting
// during emit is safe: an emit calls the connections there were when it
// began, skipping those disconnected since, and the list is pruned only once
// the outermost emit is over (each connection stays where it is until then).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Lifetime.h"

namespace xiyou {

using ConnectionId = std::uint64_t;

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    ConnectionId connect(Guard owner, Fn fn) {
        slots_.push_back(
            std::make_unique<Slot>(Slot{++lastId_, std::move(owner), std::move(fn), true}));
        return lastId_;
    }

    void disconnect(ConnectionId id) {
        for (auto& s : slots_) {
            if (s->id == id) s->connected = false;
        }
        prune();
    }

    void disconnectAll() {
        for (auto& s : slots_) s->connected = false;
        prune();
    }

    void emit(Args... args) {
        const Emitting emitting(*this);
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& s = *slots_[i];
            if (s.connected && s.owner.alive()) s.fn(args...);
        }
    }

    std::size_t connectionCount() const {
        return static_cast<std::size_t>(
            std::count_if(slots_.begin(), slots_.end(),
                          [](const auto& s) { return s->connected && s->owner.alive(); }));
    }

private:
    struct Slot {
        ConnectionId id;
        Guard owner;
        Fn fn;
        bool connected;
    };

    // Holds the list in place while an emit walks it; the outermost one
    // prunes it when it ends.
    struct Emitting {
        explicit Emitting(Signal& s) : sig(s) { ++sig.emitting_; }
        ~Emitting() {
            if (--sig.emitting_ == 0) sig.prune();
        }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;
        Signal& sig;
    };

    void prune() {
        if (emitting_ > 0) return;
        std::erase_if(slots_, [](const auto& s) { return !s->connected || !s->owner.alive(); });
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    int emitting_ = 0;
    ConnectionId lastId_ = 0;
};

}  // namespace xiyou
