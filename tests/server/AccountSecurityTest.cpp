// The verification cache and the rate limiter, on their own clocks.
#include <gtest/gtest.h>

#include "AuthCache.h"
#include "PasswordHasher.h"
#include "RateLimiter.h"

namespace xiyou {
namespace {

using namespace std::chrono_literals;

TEST(AuthCacheTest, RemembersOnlyWhatWasVerifiedAndForAWhile) {
    AuthCache cache(100, 60s);
    // Time is passed into each call, so the test moves it by hand and never sleeps.
    const auto t0 = AuthCache::Clock::time_point{} + 1000s;
    EXPECT_FALSE(cache.contains("acc", "pw", "hash1", t0));
    cache.remember("acc", "pw", "hash1", t0);
    EXPECT_TRUE(cache.contains("acc", "pw", "hash1", t0 + 59s));
    EXPECT_FALSE(cache.contains("acc", "pw2", "hash1", t0));
    // Joined without a boundary, "ac" + "cpw" and "acc" + "pw" would both read "accpw" and share
    // one entry.
    EXPECT_FALSE(cache.contains("ac", "cpw", "hash1", t0));  // fields cannot run into each other
    // A changed stored hash (the password changed anywhere) misses at once.
    EXPECT_FALSE(cache.contains("acc", "pw", "hash2", t0));
    EXPECT_FALSE(cache.contains("acc", "pw", "hash1", t0 + 61s));
}

// Looking an entry up also counts as using it, so the contains() calls here decide which entry
// goes next.
TEST(AuthCacheTest, IsBoundedAndForgetsAnAccount) {
    AuthCache cache(3, 60s);
    const auto t = AuthCache::Clock::time_point{} + 1000s;
    for (const char* a : {"a", "b", "c"}) cache.remember(a, "pw", "h", t);
    EXPECT_TRUE(cache.contains("a", "pw", "h", t));  // "a" is now the most recent
    cache.remember("d", "pw", "h", t);               // drops the least recent: "b"
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_FALSE(cache.contains("b", "pw", "h", t));
    EXPECT_TRUE(cache.contains("a", "pw", "h", t));
    // Should this second entry for "a" push one out, it is "c", by now the least recent, so "d"
    // still has to be found at the end.
    cache.remember("a", "other", "h", t);
    cache.forgetAccount("a");
    EXPECT_FALSE(cache.contains("a", "pw", "h", t));
    EXPECT_FALSE(cache.contains("a", "other", "h", t));
    EXPECT_TRUE(cache.contains("d", "pw", "h", t));
}

// blocked() only asks, while charge() takes one from the burst. With a burst of 3 and one charge
// returning every 10s, the key is still blocked at 9s and has exactly one charge at 10s, which the
// next charge() uses up.
TEST(RateLimiterTest, BlocksAfterTheBurstAndRefillsOverTime) {
    RateLimiter limiter(3, 10s);
    const auto t = RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(limiter.blocked("k", t));
        limiter.charge("k", t);
    }
    EXPECT_TRUE(limiter.blocked("k", t));
    EXPECT_FALSE(limiter.blocked("other", t));
    EXPECT_TRUE(limiter.blocked("k", t + 9s));
    EXPECT_FALSE(limiter.blocked("k", t + 10s));
    limiter.charge("k", t + 10s);
    EXPECT_TRUE(limiter.blocked("k", t + 10s));
}

TEST(RateLimiterTest, ForgetsFullBucketsAndRefusesNewKeysWhenFullOfLimitedOnes) {
    // The third argument bounds the tracked keys at 2. With a burst of 1, a single charge empties
    // a key, so "a" and "b" fill the table.
    RateLimiter limiter(1, 10s, 2);
    const auto t = RateLimiter::Clock::time_point{} + 1000s;
    limiter.charge("a", t);
    limiter.charge("b", t);
    EXPECT_TRUE(limiter.blocked("c", t));         // the table is full of limited keys
    EXPECT_FALSE(limiter.blocked("c", t + 20s));  // both refilled: swept
    // Zero also shows that asking about "c" did not start tracking it.
    EXPECT_EQ(limiter.trackedKeys(), 0u);
}

TEST(RateLimiterTest, ABurstOfZeroIsOff) {
    RateLimiter limiter(0, 10s);
    const auto t = RateLimiter::Clock::time_point{};
    for (int i = 0; i < 10; ++i) limiter.charge("k", t);
    EXPECT_FALSE(limiter.blocked("k", t));
}

TEST(PasswordHasherTest, VerifiesItsHashesAndRenewsOnesOfAnotherCost) {
    PasswordHasher test(HashCost::Test, 2);
    const auto h = test.hash("pw123");
    // Hashing can fail, so the result is tested before it is dereferenced below.
    ASSERT_TRUE(h);
    EXPECT_TRUE(test.verify(*h, "pw123"));
    EXPECT_FALSE(test.verify(*h, "pw124"));
    // An empty or malformed stored hash counts as a mismatch, not as an error.
    EXPECT_FALSE(test.verify("", "pw123"));
    EXPECT_FALSE(test.verify("$argon2id$garbage", "pw123"));
    EXPECT_FALSE(test.needsRehash(*h));
    // Only the stored hash is passed in, so the decision rests on its text and this hasher's own
    // cost; no password is needed.
    PasswordHasher production(HashCost::Interactive, 1);
    EXPECT_TRUE(production.needsRehash(*h));
}

}  // namespace
}  // namespace xiyou
