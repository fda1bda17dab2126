/*
 * Measures three reference rates: an HTTP server with an empty handler, plain SQLite commits, and
 * uploads straight into the store. The first runs as a process of its own and hands its port over
 * through a file. The other two work for a given time in their own database files and return a
 * rate over the time really spent.
 */
#include "Baselines.h"

#include <malloc.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "HttpServer.h"
#include "SqliteConnection.h"
#include "SqliteStore.h"

namespace xiyou::bench {

int runEmptyServer(const std::string& portFile, unsigned threads, int arenas) {
    // Set before the server is built, so that the bound already holds when its threads begin to
    // allocate.
    if (arenas > 0) mallopt(M_ARENA_MAX, arenas);
    HttpLimits limits;
    limits.threads = threads;
    HttpServer http{limits};
    http.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain; charset=utf-8");
    });
    http.Post("/empty", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain; charset=utf-8");
    });
    // Port 0 lets the system choose a free port, which is known only after binding.
    const int port = http.bindTo("127.0.0.1", 0);
    {
        // The inner block closes the file, and so flushes the port, before the rename. A parent
        // polling for `portFile` then finds either no file or a complete one.
        std::ofstream f(portFile + ".tmp");
        f << port << "\n";
    }
    std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    return http.serve() ? 0 : 1;
}

double durableSqliteCommitsPerSecond(const std::string& dir, std::size_t rowBytes,
                                     std::chrono::duration<double> duration) {
    SqliteConnection db(dir + "/baseline.db");
    db.exec(
        "CREATE TABLE save_parts (account_id INTEGER NOT NULL, zone TEXT NOT NULL, "
        "part TEXT NOT NULL, version INTEGER NOT NULL, body TEXT NOT NULL, level TEXT NOT NULL, "
        "stored_at INTEGER NOT NULL, PRIMARY KEY (account_id, zone, part, version))");
    const std::string body(rowBytes, 'x');
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration_cast<Clock::duration>(duration);
    std::int64_t n = 0;
    while (Clock::now() < end) {
        // The running number is also the version, which keeps the primary key unique while the
        // account ids repeat: rows 50 and 100 both belong to account 0.
        ++n;
        db.exec("BEGIN IMMEDIATE");
        db.prepare(
              "INSERT INTO save_parts (account_id, zone, part, version, body, level, stored_at) "
              "VALUES (?, '', 'djl', ?, ?, '35', 0)")
            .bind(1, n % 50)
            .bind(2, n)
            .bind(3, body)
            .run();
        db.exec("COMMIT");
    }
    // Divides by the measured time, since the last commit may end after the deadline.
    return n / std::chrono::duration<double>(Clock::now() - t0).count();
}

double storeUploadsPerSecond(const std::string& dir, const std::vector<std::string>& bodies,
                             int writers, std::chrono::duration<double> duration) {
    static constexpr const char* kParts[] = {"info", "djl", "zbl", "rw"};
    SqliteStore store(dir + "/store-only.db");
    std::vector<std::int64_t> accounts;
    for (int i = 0; i < writers; ++i) {
        const std::string name = "store" + std::to_string(i);
        store.createAccount(name, "hash", 0);
        accounts.push_back(store.findAccount(name)->id);
    }
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
    std::atomic<std::int64_t> stored{0};
    const auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        // `i` is copied because the loop goes on changing it; the rest is shared by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            PartUpload up;
            up.accountId = accounts[static_cast<std::size_t>(i)];
            up.level = "35";
            for (std::size_t n = 0; Clock::now() < end; ++n) {
                up.part = kParts[n % 4];
                // `bodies` must not be empty, as its size is the divisor.
                up.body = bodies[n % bodies.size()];
                // Four parts in a row share one time: n = 0 to 3 gives 0, n = 4 to 7 gives 1.
                up.now = static_cast<std::int64_t>(n / 4);
                store.storePart(up);
                // Counted only once the store has returned, so an upload still waiting for its
                // commit is not included.
                ++stored;
            }
        });
    }
    for (auto& t : threads) t.join();
    return static_cast<double>(stored) / std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace xiyou::bench
