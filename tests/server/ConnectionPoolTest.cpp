// The pool the stores share: what their own tests cannot see (which
// connection a lease gets, when one is opened or closed).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>

#include "ConnectionPool.h"

namespace xiyou {
namespace {

using namespace std::chrono_literals;

struct FakeConnection {
    explicit FakeConnection(int n) : id(n) {}
    int id;
    bool down = false;
    bool broken() const { return down; }
};

// Opens connections numbered 1, 2, ...; fails the opens it is told to.
struct Opener {
    std::atomic<int> opened{0};
    std::atomic<int> failNext{0};
    ConnectionPool<FakeConnection>::Opener fn() {
        return [this] {
            if (failNext > 0) {
                --failNext;
                throw std::runtime_error("no connection");
            }
            return std::make_unique<FakeConnection>(++opened);
        };
    }
};

// A lease that never comes (a pool that lost count of its places) fails the
// test instead of holding it for ever.
template <class T>
T within(std::future<T>& f) {
    if (f.wait_for(10s) != std::future_status::ready) {
        std::fprintf(stderr, "ConnectionPoolTest: the lease never came\n");
        std::abort();  // the waiting thread cannot be joined
    }
    return f.get();
}

TEST(ConnectionPoolTest, AReturnedConnectionIsLentAgainAndABrokenOneIsReplaced) {
    Opener opener;
    ConnectionPool<FakeConnection> pool(opener.fn(), 2);
    {
        auto a = pool.take();
        EXPECT_EQ(a->id, 1);
    }
    {
        auto again = pool.take();
        EXPECT_EQ(again->id, 1) << "an idle connection is reused, not a new one opened";
        auto second = pool.take();
        EXPECT_EQ(second->id, 2);
        second->down = true;  // its server went away while it was lent
    }
    EXPECT_EQ(pool.openCount(), 1u);
    // Both places are free again: the broken one's place holds a new connection.
    auto x = pool.take();
    auto y = pool.take();
    EXPECT_EQ(x->id, 1);
    EXPECT_EQ(y->id, 3) << "the broken connection was handed out again";
    EXPECT_EQ(opener.opened, 3);
}

TEST(ConnectionPoolTest, AWaiterGetsTheConnectionReturnedToAFullPool) {
    Opener opener;
    ConnectionPool<FakeConnection> pool(opener.fn(), 1);
    auto held = pool.take();
    std::promise<void> started;
    auto waiter = std::async(std::launch::async, [&] {
        started.set_value();
        auto lease = pool.take();
        return lease->id;
    });
    started.get_future().wait();
    EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout)
        << "a second connection was lent past the limit";
    { auto gone = std::move(held); }  // returned
    EXPECT_EQ(within(waiter), 1);
    EXPECT_EQ(opener.opened, 1);
}

TEST(ConnectionPoolTest, AWaiterTakesThePlaceOfABrokenConnection) {
    Opener opener;
    ConnectionPool<FakeConnection> pool(opener.fn(), 1);
    auto held = pool.take();
    auto waiter = std::async(std::launch::async, [&] { return pool.take()->id; });
    held->down = true;
    { auto gone = std::move(held); }
    EXPECT_EQ(within(waiter), 2);
}

TEST(ConnectionPoolTest, AFailedOpenTakesNoPlace) {
    Opener opener;
    opener.failNext = 2;
    ConnectionPool<FakeConnection> pool(opener.fn(), 1);
    EXPECT_THROW(pool.take(), std::runtime_error);
    EXPECT_THROW(pool.take(), std::runtime_error);
    EXPECT_EQ(pool.openCount(), 0u);
    // Its one place is still there: the next lease opens a connection.
    auto later = std::async(std::launch::async, [&] { return pool.take()->id; });
    EXPECT_EQ(within(later), 1);
}

}  // namespace
}  // namespace xiyou
