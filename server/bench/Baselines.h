#pragma once
// The two baselines the server's figures are read against, measured in the
// same run: the same HTTP server answering an empty handler, and durable
// SQLite commits of the same rows written in a plain loop.
#include <chrono>
#include <string>

namespace xiyou::bench {

// Serves GET /empty with "ok" on a free loopback port, through the same
// HttpServer (pool, time-outs, keep-alive) as the game server; writes the port
// to `portFile` and serves until killed. The body of `bench_server --empty-server`.
int runEmptyServer(const std::string& portFile);

// Commits per second of one save-part row of `rowBytes` bytes per transaction,
// write-ahead log with a full sync at every commit, into a fresh database in `dir`.
double durableSqliteCommitsPerSecond(const std::string& dir, std::size_t rowBytes,
                                     std::chrono::duration<double> duration);

}  // namespace xiyou::bench
