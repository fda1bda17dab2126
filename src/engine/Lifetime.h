#pragma once
// Lifetime guards: an owner (a node, a screen) holds a Lifetime; every deferred
// callback and signal connection it hands out carries a Guard. When the owner is
// destroyed the guards go dead and the callbacks are dropped, never run on freed
// memory.
#include <atomic>
#include <cstdint>
#include <memory>

namespace xiyou {

class Guard {
public:
    // A default guard is always alive: for callbacks owned by the game itself.
    Guard() = default;
    static Guard none() { return Guard(); }

    bool alive() const { return unguarded_ || !token_.expired(); }

private:
    friend class Lifetime;
    explicit Guard(std::weak_ptr<const void> t) : token_(std::move(t)), unguarded_(false) {}

    std::weak_ptr<const void> token_;
    bool unguarded_ = true;
};

class Lifetime {
public:
    // The token guards are tied to is made when the first guard is handed
    // out: an owner that hands out none, or ends before it does, costs no
    // allocation.
    Lifetime() = default;
    // Copies of an owner get their own lifetime; a moved-from owner keeps none.
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { endings_.fetch_add(1, std::memory_order_relaxed); }

    Guard guard() const {
        if (!token_) token_ = std::make_shared<int>(0);
        return Guard(token_);
    }
    // Ends every guard handed out so far (an owner that is reset in place);
    // guards handed out after it are alive.
    void reset() {
        token_.reset();
        endings_.fetch_add(1, std::memory_order_relaxed);
    }

    // How many lifetimes have ended so far: while it stays the same, no guard
    // that was alive has gone dead.
    static std::uint64_t endings() { return endings_.load(std::memory_order_relaxed); }

private:
    mutable std::shared_ptr<const void> token_;
    static inline std::atomic<std::uint64_t> endings_{0};
};

}  // namespace xiyou
