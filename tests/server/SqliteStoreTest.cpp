// The SQLite store's group commit: the writes waiting together share one
// transaction, and a write that fails in it costs only itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <variant>

#include "SqliteConnection.h"
#include "SqliteStore.h"
#include "testing/TempDir.h"

namespace xiyou {
namespace {

using namespace std::chrono_literals;

PartUpload upload(std::int64_t account, const std::string& zone, const std::string& part,
                  const std::string& body) {
    PartUpload up;
    up.accountId = account;
    up.zone = zone;
    up.part = part;
    up.body = body;
    up.level = "12";
    up.now = 1000;
    return up;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    std::string path() const { return (dir_ / "store.db").string(); }
    std::int64_t account(const std::string& name) {
        EXPECT_TRUE(store_.createAccount(name, "hash", 0));
        return store_.findAccount(name)->id;
    }

    testing::TempDir dir_;
    SqliteStore store_{path()};
};

// Another connection holds the write lock while the writes pile up behind the
// writer, so that they reach the database as one batch when it lets go.
TEST_F(SqliteStoreTest, AFailingWriteInABatchCostsOnlyItsOwnChanges) {
    const std::int64_t player = account("batch1");
    const std::int64_t taken = account("batch2");
    SqliteConnection other(path());
    other.exec("BEGIN IMMEDIATE");
    // A stray row in the way: the upload that meets it has already moved its
    // zone's head when its own row fails, and that move must be undone too.
    other
        .prepare(
            "INSERT INTO save_parts (account_id, zone, part, version, body, level, stored_at) "
            "VALUES (?, 'stray', 'djl', 1, '[\"old\"]', '3', 0)")
        .bind(1, player)
        .run();

    // What each write is, and what it must end with.
    using Outcome = std::variant<std::int64_t, bool, std::monostate>;  // version, created, refused
    struct Write {
        std::function<Outcome()> run;
        Outcome expected;
        std::optional<Outcome> got;
    };
    const auto store = [&](std::int64_t who, std::string zone, std::string part) {
        return [&, who, zone, part]() -> Outcome {
            return store_.storePart(upload(who, zone, part, "[\"" + zone + part + "\"]"));
        };
    };
    std::vector<Write> writes;
    writes.push_back({store(player, "1", "djl"), std::int64_t{1}, {}});
    writes.push_back({store(player, "1", "zbl"), std::int64_t{1}, {}});   // joins that version
    writes.push_back({store(987654, "1", "djl"), std::monostate{}, {}});  // no such account
    writes.push_back({store(player, "stray", "djl"), std::monostate{}, {}});
    writes.push_back({[&]() -> Outcome { return store_.restore(player, "9", 4, 1000).newVersion; },
                      std::monostate{},
                      {}});  // no such version
    writes.push_back(
        {[&]() -> Outcome { return store_.createAccount("batch3", "h", 0); }, true, {}});
    writes.push_back(
        {[&]() -> Outcome { return store_.createAccount("batch2", "h", 0); }, false, {}});
    writes.push_back({store(taken, "2", "rw"), std::int64_t{1}, {}});

    // The first write takes the writer, which waits for the lock; the others queue behind it.
    std::vector<std::thread> threads;
    std::atomic<int> started{0};
    for (std::size_t i = 0; i < writes.size(); ++i) {
        threads.emplace_back([&, i] {
            ++started;
            try {
                writes[i].got = writes[i].run();
            } catch (const StoreError&) {
                writes[i].got = std::monostate{};
            }
        });
        if (i == 0) std::this_thread::sleep_for(100ms);
    }
    while (started < static_cast<int>(writes.size())) std::this_thread::yield();
    std::this_thread::sleep_for(300ms);
    other.exec("COMMIT");
    for (auto& t : threads) t.join();

    for (std::size_t i = 0; i < writes.size(); ++i) {
        ASSERT_TRUE(writes[i].got) << i;
        EXPECT_EQ(*writes[i].got, writes[i].expected) << i;
    }
    const auto body = [&](std::int64_t who, const char* zone, const char* part) {
        const auto stored = store_.currentPart(who, zone, part);
        return stored ? stored->body : std::string("nothing");
    };
    EXPECT_EQ(body(player, "1", "djl"), "[\"1djl\"]");
    EXPECT_EQ(body(player, "1", "zbl"), "[\"1zbl\"]");
    EXPECT_EQ(body(taken, "2", "rw"), "[\"2rw\"]");
    EXPECT_TRUE(store_.findAccount("batch3"));
    // The refused ones left nothing: the stray row is as it was, with no head over it.
    EXPECT_EQ(body(player, "stray", "djl"), "[\"old\"]");
    auto heads = other.prepare("SELECT zone FROM zone_heads WHERE account_id = ? ORDER BY zone");
    heads.bind(1, player);
    std::vector<std::string> zones;
    while (heads.step()) zones.push_back(heads.text(0));
    EXPECT_EQ(zones, std::vector<std::string>{"1"});
    EXPECT_EQ(body(987654, "1", "djl"), "nothing");
    EXPECT_TRUE(store_.history(player, std::string("9")).empty());
}

}  // namespace
}  // namespace xiyou
