#include "Baselines.h"

#include <fstream>
#include <iostream>
#include <string>

#include "HttpServer.h"
#include "SqliteConnection.h"

namespace xiyou::bench {

int runEmptyServer(const std::string& portFile) {
    HttpServer http{HttpLimits{}};
    http.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain; charset=utf-8");
    });
    const int port = http.bindTo("127.0.0.1", 0);
    {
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
    return n / std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace xiyou::bench
