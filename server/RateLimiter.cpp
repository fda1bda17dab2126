#include "RateLimiter.h"

#include <algorithm>

namespace xiyou {

RateLimiter::RateLimiter(double burst, Clock::duration refill, std::size_t maxKeys)
    : burst_(burst),
      perSecond_(refill.count() > 0 ? 1.0 / std::chrono::duration<double>(refill).count() : 0.0),
      maxKeys_(maxKeys) {}

double RateLimiter::tokensAt(const Bucket& b, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - b.updated).count();
    return std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
}

bool RateLimiter::blocked(std::string_view key, Clock::time_point now) {
    if (burst_ <= 0) return false;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) {
        // An unknown key is free, unless the table is full of keys still limited.
        if (buckets_.size() < maxKeys_) return false;
        sweepLocked(now);
        return buckets_.size() >= maxKeys_;
    }
    return tokensAt(it->second, now) < 1.0;
}

void RateLimiter::charge(std::string_view key, Clock::time_point now) {
    if (burst_ <= 0) return;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) sweepLocked(now);
        if (buckets_.size() >= maxKeys_) return;  // refused by blocked() anyway
        buckets_.emplace(std::string(key), Bucket{burst_ - 1.0, now});
        return;
    }
    it->second.tokens = std::max(0.0, tokensAt(it->second, now) - 1.0);
    it->second.updated = now;
}

bool RateLimiter::tryCharge(std::string_view key, Clock::time_point now) {
    if (burst_ <= 0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) sweepLocked(now);
        if (buckets_.size() >= maxKeys_) return false;  // full of keys still limited
        if (burst_ < 1.0) return false;
        buckets_.emplace(std::string(key), Bucket{burst_ - 1.0, now});
        return true;
    }
    const double tokens = tokensAt(it->second, now);
    if (tokens < 1.0) return false;
    it->second.tokens = tokens - 1.0;
    it->second.updated = now;
    return true;
}

void RateLimiter::refund(std::string_view key, Clock::time_point now) {
    if (burst_ <= 0) return;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) return;  // full again and forgotten: nothing owed
    it->second.tokens = std::min(burst_, tokensAt(it->second, now) + 1.0);
    it->second.updated = now;
}

std::size_t RateLimiter::trackedKeys() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::sweepLocked(Clock::time_point now) {
    // A full table is swept at most once a second, so that a flood of new keys
    // does not turn every request into a walk over the whole table.
    if (swept_ && now - lastSweep_ < std::chrono::seconds(1)) return;
    swept_ = true;
    lastSweep_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (tokensAt(it->second, now) >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace xiyou
