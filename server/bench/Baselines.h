#pragma once
// The baselines the server's figures are read against, measured in the
// same run: the same HTTP server answering an empty handler, and durable
// SQLite commits of the same rows written in a plain loop.
#include <chrono>
#include <string>
#include <vector>

namespace xiyou::bench {

// Serves GET /empty with "ok" on a free loopback port, through the same
// HttpServer (pool, time-outs, keep-alive) as the game server, with as many
// workers as it (`threads`, which also sets the connections one address may
// hold); writes the port to `portFile` and serves until killed. The body of
// `bench_server --empty-server PORTFILE THREADS [ARENAS]`. It answers a POST
// to /empty with "ok" too, once the library has read its body. With `arenas`
// > 0 the allocator keeps that many arenas, as xiyou-server keeps two.
int runEmptyServer(const std::string& portFile, unsigned threads, int arenas = 0);

// Commits per second of one save-part row of `rowBytes` bytes per transaction,
// write-ahead log with a full sync at every commit, into a fresh database in `dir`.
double durableSqliteCommitsPerSecond(const std::string& dir, std::size_t rowBytes,
                                     std::chrono::duration<double> duration);

// Uploads per second stored straight into a fresh SQLite store in `dir` (no
// HTTP), each of `writers` threads storing `bodies` in turn for its own
// account, as the players of the upload phase do. The store's own share of an
// upload's time: the group commit and the log syncs.
double storeUploadsPerSecond(const std::string& dir, const std::vector<std::string>& bodies,
                             int writers, std::chrono::duration<double> duration);

}  // namespace xiyou::bench
