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

}  // namespace
}  // namespace xiyou
