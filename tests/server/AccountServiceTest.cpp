// Registration and password checks below the HTTP layer.
#include <gtest/gtest.h>

#include "AccountService.h"
#include "SqliteStore.h"
#include "testing/TempDir.h"

namespace xiyou {
namespace {

class AccountServiceTest : public ::testing::Test {
protected:
    testing::TempDir dir_;
    SqliteStore store_{(dir_ / "accounts.db").string()};
    SettableClock clock_;
};

TEST_F(AccountServiceTest, RegistrationsArePerAddressLimited) {
    AccountLimits limits;
    limits.registrationsPerHour = 2;
    AccountService accounts(store_, clock_, HashCost::Test, 2, limits);
    EXPECT_EQ(accounts.registerAccount("reg1", "pw", "10.0.0.1"), RegisterOutcome::Created);
    EXPECT_EQ(accounts.registerAccount("reg1", "pw", "10.0.0.1"), RegisterOutcome::Taken);
    EXPECT_EQ(accounts.registerAccount("reg2", "pw", "10.0.0.1"), RegisterOutcome::Created);
    EXPECT_EQ(accounts.registerAccount("reg3", "pw", "10.0.0.1"), RegisterOutcome::Limited);
    EXPECT_EQ(accounts.registerAccount("reg3", "pw", "10.0.0.2"), RegisterOutcome::Created);
    EXPECT_EQ(accounts.registerAccount("", "pw", "10.0.0.3"), RegisterOutcome::Invalid);
    EXPECT_EQ(accounts.registerAccount("reg4", "", "10.0.0.3"), RegisterOutcome::Invalid);
    EXPECT_FALSE(store_.findAccount("reg4"));
    // A peer whose address could not be read has no allowance of its own.
    EXPECT_EQ(accounts.registerAccount("reg5", "pw", ""), RegisterOutcome::Limited);
    EXPECT_FALSE(store_.findAccount("reg5"));
    EXPECT_EQ(accounts.authenticate("reg1", "pw", "").outcome, AuthOutcome::Limited);
}

TEST_F(AccountServiceTest, AHashOfAnotherCostIsRenewedAtLoginAndTheOldEntryNoLongerMatches) {
    AccountService testCost(store_, clock_, HashCost::Test, 2);
    ASSERT_EQ(testCost.registerAccount("renew1", "pw77", "a"), RegisterOutcome::Created);
    const std::string weak = store_.findAccount("renew1")->passwordHash;
    EXPECT_EQ(testCost.authenticate("renew1", "pw77", "a").outcome, AuthOutcome::Ok);

    AccountService production(store_, clock_, HashCost::Interactive, 2);
    EXPECT_EQ(production.authenticate("renew1", "pw77", "a").outcome, AuthOutcome::Ok);
    const std::string strong = store_.findAccount("renew1")->passwordHash;
    EXPECT_NE(strong, weak);
    EXPECT_NE(strong.find("m=65536,t=2"), std::string::npos) << strong;
    // The hash changed under the first service: its cached verification must
    // not match any more, and the new hash verifies on its own.
    EXPECT_EQ(testCost.authenticate("renew1", "pw77", "a").outcome, AuthOutcome::Ok);
    EXPECT_EQ(testCost.authenticate("renew1", "pw78", "a").outcome, AuthOutcome::Denied);
    EXPECT_EQ(production.authenticate("renew1", "pw77", "a").outcome, AuthOutcome::Ok);
}

TEST_F(AccountServiceTest, AStrangersGuessesDoNotLockTheOwnerOut) {
    AccountService accounts(store_, clock_, HashCost::Test, 2);
    ASSERT_EQ(accounts.registerAccount("owner1", "rightpw", "10.0.0.1"), RegisterOutcome::Created);
    // A stranger keeps guessing until limited, and goes on guessing.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(accounts.authenticate("owner1", "guess" + std::to_string(i), "10.9.9.9").outcome,
                  AuthOutcome::Denied);
    }
    EXPECT_EQ(accounts.authenticate("owner1", "rightpw", "10.9.9.9").outcome, AuthOutcome::Limited);
    // The owner, from the owner's address, still gets in (a password never
    // verified before, so no cached verification helps)...
    EXPECT_EQ(accounts.authenticate("owner1", "rightpw", "10.0.0.1").outcome, AuthOutcome::Ok);
    // ...and a right password costs the owner nothing: many logins in a row pass.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(accounts.authenticate("owner1", "rightpw", "10.0.0.2").outcome, AuthOutcome::Ok);
    }
    // Wrong guesses from the owner's own address are limited as before.
    for (int i = 0; i < 10; ++i) accounts.authenticate("owner1", "typo", "10.0.0.1");
    EXPECT_EQ(accounts.authenticate("owner1", "typo", "10.0.0.1").outcome, AuthOutcome::Limited);
}

TEST_F(AccountServiceTest, GuessesSpreadOverManyAddressesMeetTheAccountsWiderAllowance) {
    AccountLimits limits;
    limits.failuresPerAccountAnywhere = 25;
    AccountService accounts(store_, clock_, HashCost::Test, 2, limits);
    ASSERT_EQ(accounts.registerAccount("owner2", "rightpw", "10.0.0.1"), RegisterOutcome::Created);
    int checked = 0;
    for (int a = 0; a < 10; ++a) {
        for (int i = 0; i < 10; ++i) {
            const auto r = accounts.authenticate("owner2", "g", "10.1.0." + std::to_string(a));
            checked += r.outcome == AuthOutcome::Denied;
        }
    }
    EXPECT_EQ(checked, 25);
}

TEST(RateLimiterChargeTest, TryChargeAndRefund) {
    using namespace std::chrono_literals;
    RateLimiter limiter(2, 10s);
    const auto t = RateLimiter::Clock::time_point{} + 1000s;
    EXPECT_TRUE(limiter.tryCharge("k", t));
    EXPECT_TRUE(limiter.tryCharge("k", t));
    EXPECT_FALSE(limiter.tryCharge("k", t));
    EXPECT_TRUE(limiter.blocked("k", t));
    limiter.refund("k", t);
    EXPECT_TRUE(limiter.tryCharge("k", t));
    EXPECT_FALSE(limiter.tryCharge("k", t + 9s));
    EXPECT_TRUE(limiter.tryCharge("k", t + 10s));
    // A refund never lifts a key above its burst.
    for (int i = 0; i < 5; ++i) limiter.refund("k", t + 100s);
    EXPECT_TRUE(limiter.tryCharge("k", t + 100s));
    EXPECT_TRUE(limiter.tryCharge("k", t + 100s));
    EXPECT_FALSE(limiter.tryCharge("k", t + 100s));
}

}  // namespace
}  // namespace xiyou
