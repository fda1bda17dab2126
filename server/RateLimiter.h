#pragma once
// RateLimiter: a token bucket per key (an account name, an address). Each
// charged event (a failed login, a registration) takes a token; tokens come
// back at a steady rate up to the burst size; a key with no token left is
// blocked until one comes back. Keys whose bucket is full again are forgotten,
// and the number of keys is bounded: when the table is full of keys that are
// still limited, a new key is refused rather than letting memory grow.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xiyou {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `burst` events at once, then one per `refill`. A burst of 0 turns the limiter off.
    RateLimiter(double burst, Clock::duration refill, std::size_t maxKeys = 100000);

    // True when the key has no token left.
    bool blocked(std::string_view key, Clock::time_point now);
    // Takes one token from the key (no-op for a key that is already empty).
    void charge(std::string_view key, Clock::time_point now);
    // Checks and charges in one step: takes a token and answers true when the
    // key has one, answers false (taking nothing) when it is blocked. Requests
    // racing for the last tokens cannot all pass: at most the burst gets through.
    bool tryCharge(std::string_view key, Clock::time_point now);
    // Gives back a token taken by tryCharge when the event turned out not to
    // count (the password was right, the registration was refused).
    void refund(std::string_view key, Clock::time_point now);

    std::size_t trackedKeys() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };

    double tokensAt(const Bucket& b, Clock::time_point now) const;
    void sweepLocked(Clock::time_point now);

    double burst_;
    double perSecond_;
    std::size_t maxKeys_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    bool swept_ = false;
    Clock::time_point lastSweep_{};
};

}  // namespace xiyou
