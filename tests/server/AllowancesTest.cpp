// The limits' buckets as each store keeps them: in memory, or in PostgreSQL
// where several server processes share them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Store.h"
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

class AllowancesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        const std::string db = freshDatabase(GetParam(), dir_);
        if (db.empty()) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin)";
        store_ = openStore(db);
        // Two tokens, one token, and a rule that is off; none comes back within the test.
        allowances_ = store_->allowances({{"two", 2, 1e-6}, {"one", 1, 1e-6}, {"off", 0, 0}});
    }
    bool take(std::vector<AllowanceCharge> c) { return allowances_->take(c); }

    TempDir dir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Allowances> allowances_;
};

TEST_P(AllowancesTest, AChargeTakesFromEveryBucketOrFromNone) {
    EXPECT_TRUE(take({{0, "k"}, {1, "k"}}));
    // "one" is empty: nothing is taken from "two" either...
    EXPECT_FALSE(take({{0, "k"}, {1, "k"}}));
    // ...which still holds its second token, and then none.
    EXPECT_TRUE(take({{0, "k"}}));
    EXPECT_FALSE(take({{0, "k"}}));
    // Keys and rules are buckets of their own.
    EXPECT_TRUE(take({{1, "other"}}));
    EXPECT_TRUE(take({{0, "one"}}));
    // A token given back can be taken again, never more than the bucket holds.
    allowances_->giveBack({{0, "k"}});
    EXPECT_TRUE(take({{0, "k"}}));
    EXPECT_FALSE(take({{0, "k"}}));
    for (int i = 0; i < 5; ++i) allowances_->giveBack({{1, "fresh"}});
    EXPECT_TRUE(take({{1, "fresh"}}));
    EXPECT_FALSE(take({{1, "fresh"}}));
    // A rule that is off never refuses.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(take({{2, "k"}}));
}

TEST_P(AllowancesTest, ParallelChargesForTheLastTokensPassOnlyAsManyAsThereAre) {
    std::atomic<int> passed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 32; ++i) {
        threads.emplace_back([&] { passed += take({{0, "race"}}) ? 1 : 0; });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(passed, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, AllowancesTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
