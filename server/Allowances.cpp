/*
 * Holds one RateLimiter per rule, in the order of the rules, so that a charge's rule index picks
 * its limiter and its key the bucket.
 */
#include "Allowances.h"

#include <chrono>

namespace xiyou {

namespace {
RateLimiter::Clock::duration refillOf(const AllowanceRule& rule) {
    // A rule without a rate would divide by zero below, so it gets one token an hour.
    if (rule.perSecond <= 0) return std::chrono::hours(1);
    // The time for one token: 30 an hour is 30/3600 a second, which gives 120 seconds.
    return std::chrono::duration_cast<RateLimiter::Clock::duration>(
        std::chrono::duration<double>(1.0 / rule.perSecond));
}
}  // namespace

MemoryAllowances::MemoryAllowances(const std::vector<AllowanceRule>& rules,
                                   std::size_t maxKeysPerRule) {
    for (const AllowanceRule& rule : rules) {
        limiters_.push_back(
            std::make_unique<RateLimiter>(rule.burst, refillOf(rule), maxKeysPerRule));
    }
}

bool MemoryAllowances::take(const std::vector<AllowanceCharge>& charges) {
    const auto now = RateLimiter::Clock::now();
    // Each bucket is taken from in one step; when one is empty, the ones
    // already taken from get their token back.
    for (std::size_t i = 0; i < charges.size(); ++i) {
        if (limiters_.at(charges[i].rule)->tryCharge(charges[i].key, now)) continue;
        // These indexes already passed at() in earlier rounds, so the unchecked access stays in
        // range.
        for (std::size_t j = 0; j < i; ++j) limiters_[charges[j].rule]->refund(charges[j].key, now);
        return false;
    }
    return true;
}

void MemoryAllowances::giveBack(const std::vector<AllowanceCharge>& charges) {
    const auto now = RateLimiter::Clock::now();
    for (const AllowanceCharge& c : charges) limiters_.at(c.rule)->refund(c.key, now);
}

}  // namespace xiyou
