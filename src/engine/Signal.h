#pragma once
// Signal<Args...>: a list of callbacks, each owned by a guard. A connection
// whose owner is gone is skipped and pruned; connecting or disconnecting
// during emit is safe (the emit walks a snapshot).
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
        auto slot = std::make_shared<Slot>(Slot{++lastId_, owner, std::move(fn), true});
        slots_.push_back(slot);
        return slot->id;
    }

    void disconnect(ConnectionId id) {
        for (auto& s : slots_) {
            if (s->id == id) s->connected = false;
        }
        prune();
    }

    void disconnectAll() {
        for (auto& s : slots_) s->connected = false;
        slots_.clear();
    }

    void emit(Args... args) {
        auto snapshot = slots_;
        for (auto& s : snapshot) {
            if (s->connected && s->owner.alive()) s->fn(args...);
        }
        prune();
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

    void prune() {
        std::erase_if(slots_, [](const auto& s) { return !s->connected || !s->owner.alive(); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    ConnectionId lastId_ = 0;
};

}  // namespace xiyou
