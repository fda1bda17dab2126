#pragma once
// ConnectionPool: the database connections a store lends to the request
// threads, one thread at a time each. At most `limit` are open at once; a
// request that finds all of them lent waits until one comes back. Connections
// are opened on demand and kept open once returned. A connection that reports
// itself broken (`broken()`, where the connection type has it) is closed
// instead of going back, and the next lease opens a fresh one in its place.
// A failed open takes no place: the next lease tries again.
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace xiyou {

template <class Conn>
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Conn>()>;

    // `open` makes a new connection or throws; `limit` 0 counts as 1.
    ConnectionPool(Opener open, std::size_t limit)
        : open_(std::move(open)), limit_(limit == 0 ? 1 : limit) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // A connection for as long as the lease lives.
    class Lease {
    public:
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), conn_(std::move(other.conn_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->giveBack(std::move(conn_));
        }
        Conn& operator*() const { return *conn_; }
        Conn* operator->() const { return conn_.get(); }

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool& pool, std::unique_ptr<Conn> conn)
            : pool_(&pool), conn_(std::move(conn)) {}
        ConnectionPool* pool_;
        std::unique_ptr<Conn> conn_;
    };

    // An idle connection, else a new one while under the limit, else waits.
    // Throws what opening a connection throws.
    Lease take() {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty() || openCount_ < limit_; });
        if (!idle_.empty()) {
            std::unique_ptr<Conn> conn = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(conn));
        }
        ++openCount_;  // its place is held while it opens, outside the lock
        lock.unlock();
        try {
            return Lease(*this, open_());
        } catch (...) {
            lock.lock();
            --openCount_;
            free_.notify_one();
            throw;
        }
    }

    // Connections open now, lent or idle (tests, logs).
    std::size_t openCount() const {
        std::lock_guard lock(mutex_);
        return openCount_;
    }

private:
    static bool isBroken(const Conn& conn) {
        if constexpr (requires {
                          { conn.broken() } -> std::convertible_to<bool>;
                      }) {
            return conn.broken();
        } else {
            return false;  // a connection that cannot break, such as one to a local file
        }
    }

    void giveBack(std::unique_ptr<Conn> conn) {
        const bool broken = !conn || isBroken(*conn);
        if (broken) conn.reset();  // closed outside the lock
        std::lock_guard lock(mutex_);
        if (broken) {
            --openCount_;
        } else {
            idle_.push_back(std::move(conn));
        }
        free_.notify_one();
    }

    Opener open_;
    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Conn>> idle_;
    std::size_t openCount_ = 0;
};

}  // namespace xiyou
