// bench_server: a load test of xiyou-server on loopback, bounded in time, with
// its two baselines measured in the same run, and a kill test: the server is
// killed with SIGKILL in the middle of the load and every upload it had
// acknowledged must download intact after the restart.
//
//   bench_server [--seconds 30] [--players 50] [--phase-seconds 3] [--no-postgres]
//                [--rounds 6]     (turns of upload and empty handler for their CPU)
//                [--upload-cpu-only]  (those turns alone, with figures that explain them)
//                [--store-only]   (the store's own upload rate, nothing else)
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "Baselines.h"
#include "LoadDriver.h"
#include "PasswordHasher.h"
#include "ProtocolText.h"
#include "testing/ChildProcess.h"
#include "testing/PgCluster.h"
#include "testing/ServerProcess.h"
#include "testing/TempDir.h"
#include "testing/UploadBodyByParser.h"

namespace {

using namespace xiyou;
using namespace xiyou::bench;
using xiyou::testing::ServerProcess;
using Seconds = std::chrono::duration<double>;

void figure(const std::string& name, double value, const char* unit) {
    std::cout << fmt::format("figure {} {:.6g} {}", name, value, unit) << std::endl;
}

void note(const std::string& text) { std::cout << "  " << text << std::endl; }

double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// CPU seconds of a process and all its descendants (a database server's backends).
double treeCpuSeconds(pid_t root) {
    namespace fs = std::filesystem;
    std::vector<pid_t> tree = {root};
    std::error_code ec;
    bool grew = true;
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, ppid)
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream f(e.path() / "stat");
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto close = all.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(all.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        parents.emplace_back(std::stoi(name), ppid);
    }
    while (grew) {
        grew = false;
        for (const auto& [pid, ppid] : parents) {
            if (std::find(tree.begin(), tree.end(), ppid) != tree.end() &&
                std::find(tree.begin(), tree.end(), pid) == tree.end()) {
                tree.push_back(pid);
                grew = true;
            }
        }
    }
    double total = 0;
    for (pid_t p : tree) total += cpuSeconds(p);
    return total;
}

unsigned cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// One argon2id hash and one verification at the production cost, alone.
void hashCost() {
    xiyou::PasswordHasher hasher(xiyou::HashCost::Interactive, 1);
    const auto t0 = std::chrono::steady_clock::now();
    const auto h = hasher.hash("1234567");
    const auto t1 = std::chrono::steady_clock::now();
    const bool ok = h && hasher.verify(*h, "1234567");
    const auto t2 = std::chrono::steady_clock::now();
    figure("server_argon2id_hash", std::chrono::duration<double, std::milli>(t1 - t0).count(),
           "ms");
    figure("server_argon2id_verify", std::chrono::duration<double, std::milli>(t2 - t1).count(),
           "ms");
    if (!ok) note("the production hash did not verify");
}

// The upload body's decoding alone, per body of a round: the decoder the
// handler runs against the JSON library's parser reading the same bodies.
void decodeCost(const LoadDriver& load) {
    const auto bodies = load.uploadBodies();
    const auto perBody = [&](auto&& decode) {
        using Clock = std::chrono::steady_clock;
        std::size_t n = 0, bytes = 0;
        const auto t0 = Clock::now();
        while (Clock::now() - t0 < std::chrono::milliseconds(500)) {
            for (const auto& b : bodies) {
                const auto text = decode(b);
                if (!text) throw std::runtime_error("a round's upload body was refused");
                bytes += text->size();
                ++n;
            }
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
               static_cast<double>(n);
    };
    const double fast = perBody([](const std::string& b) { return protocol::decodeUploadBody(b); });
    const double parser =
        perBody([](const std::string& b) { return xiyou::testing::decodeUploadBodyByParser(b); });
    figure("server_upload_decode", fast, "us/body");
    figure("server_upload_decode_by_parser", parser, "us/body");
    figure("server_upload_decode_vs_parser", fast > 0 ? parser / fast : 0, "x");
}

void printKinds(const std::string& prefix, const LoadResult& r) {
    for (std::size_t i = 0; i < kKinds; ++i) {
        const auto& k = r.kinds[i];
        if (k.latencyMs.empty() && k.errors == 0) continue;
        const std::string name = prefix + kindName(static_cast<Kind>(i));
        figure(name + "_rps", r.rate(static_cast<Kind>(i)), "req/s");
        figure(name + "_p50", percentile(k.latencyMs, 50), "ms");
        figure(name + "_p99", percentile(k.latencyMs, 99), "ms");
    }
}

// The server's resident memory, and its peak, in MB (0 when unknown).
std::pair<double, double> residentMb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    double rss = 0, peak = 0;
    std::string key;
    while (f >> key) {
        if (key == "VmRSS:") f >> rss;
        if (key == "VmHWM:") f >> peak;
    }
    return {rss / 1024, peak / 1024};
}

struct Options {
    double seconds = 30;
    int players = 50;
    double phaseSeconds = 3;
    bool postgres = true;
    bool storeOnly = false;      // only the store's own upload rate
    int rounds = 6;              // turns of upload and empty handler for their CPU ratio
    bool uploadCpuOnly = false;  // only those turns
};

// The mixed load against one server: figures under `prefix`. Returns the
// number of errors and lost parts.
std::int64_t mixedLoad(const std::string& prefix, ServerProcess& server, LoadDriver& load,
                       double seconds, int databasePid = 0) {
    const LoadResult reg = load.registerAll(server.port());
    figure(prefix + "register_p50", percentile(reg.kinds[0].latencyMs, 50), "ms");
    figure(prefix + "register_p99", percentile(reg.kinds[0].latencyMs, 99), "ms");
    const auto cpuNow = [&] {
        return cpuSeconds(server.pid()) + (databasePid > 0 ? treeCpuSeconds(databasePid) : 0.0);
    };
    const double cpu0 = cpuNow();
    const LoadResult mixed = load.run(server.port(), Mix::Full, Seconds(seconds));
    const double cpu = cpuNow() - cpu0;
    printKinds(prefix + "mixed_", mixed);
    const double rps = mixed.requests() / mixed.seconds;
    figure(prefix + "mixed_rps", rps, "req/s");
    figure(prefix + "mixed_per_core", rps / cores(), "req/s/core");
    // CPU of the server process, and of the database server when it is one.
    figure(prefix + "mixed_per_cpu_second", cpu > 0 ? mixed.requests() / cpu : 0, "req/cpu-s");
    figure(prefix + "errors", static_cast<double>(mixed.errors() + reg.errors()), "count");
    figure(prefix + "lost_parts", static_cast<double>(mixed.lostParts), "count");
    // Bounded memory: the allocator keeps few arenas however many workers ran.
    const auto [rss, peak] = residentMb(server.pid());
    figure(prefix + "resident", rss, "MB");
    figure(prefix + "resident_peak", peak, "MB");
    return mixed.errors() + reg.errors() + mixed.lostParts;
}

// The mixed load through `processes` server processes on one PostgreSQL
// database (each player speaks to one of them, as a balancer spreads them):
// requests per CPU-second of the servers and the database together, and the
// p99 of each request kind. Returns the errors and lost parts.
std::int64_t scaledLoad(int processes, const std::string& serverBin,
                        xiyou::testing::PgCluster& cluster, const std::string& work,
                        const std::vector<std::string>& serverArgs, const Options& o) {
    const std::string db = cluster.createDatabase();
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < processes; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(serverBin, db, work, serverArgs));
        ports.push_back(servers.back()->port());
    }
    LoadDriver load(o.players);
    const LoadResult reg = load.registerAll(ports);
    const auto cpuNow = [&] {
        double total = treeCpuSeconds(cluster.postmasterPid());
        for (const auto& s : servers) total += cpuSeconds(s->pid());
        return total;
    };
    const double cpu0 = cpuNow();
    const LoadResult mixed = load.run(ports, Mix::Full, Seconds(std::min(o.seconds, 10.0)));
    const double cpu = cpuNow() - cpu0;
    const std::string prefix = fmt::format("server_pg_x{}_", processes);
    figure(prefix + "per_cpu_second", cpu > 0 ? mixed.requests() / cpu : 0, "req/cpu-s");
    figure(prefix + "rps", mixed.requests() / mixed.seconds, "req/s");
    for (std::size_t i = 0; i < kKinds; ++i) {
        const auto& k = mixed.kinds[i];
        if (k.latencyMs.empty()) continue;
        figure(prefix + kindName(static_cast<Kind>(i)) + "_p99", percentile(k.latencyMs, 99), "ms");
    }
    figure(prefix + "errors", static_cast<double>(mixed.errors() + reg.errors()), "count");
    figure(prefix + "lost_parts", static_cast<double>(mixed.lostParts), "count");
    for (auto& s : servers) s->stop();
    return mixed.errors() + reg.errors() + mixed.lostParts;
}

// `bench_server --empty-server` as a child with `threads` workers, and the port it serves;
// with `arenas` > 0, its allocator bounded to that many arenas.
std::pair<xiyou::testing::ChildProcess, int> startEmptyServer(const std::string& self,
                                                              const std::string& work,
                                                              unsigned threads, int arenas = 0) {
    const std::string portFile = work + "/empty" + std::to_string(arenas) + ".port";
    std::filesystem::remove(portFile);
    xiyou::testing::ChildProcess empty(
        {self, "--empty-server", portFile, std::to_string(threads), std::to_string(arenas)});
    int port = 0;
    for (int i = 0; i < 2000 && port == 0; ++i) {
        std::ifstream f(portFile);
        if (!(f >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (port == 0) throw std::runtime_error("the empty-handler server did not start");
    return {std::move(empty), port};
}

// An empty-handler server for the explanations: its process, port and players.
struct ExplainServer {
    pid_t pid = 0;
    int port = 0;
    LoadDriver* load = nullptr;
};

// The server's CPU per upload against the empty handler's CPU per request,
// measured in turns (upload, empty, upload, ...) so that the machine's other
// load falls on both alike. With `explain`, each round also measures, on an
// empty-handler server whose allocator keeps xiyou-server's two arenas, a GET
// and a POST of the upload's own queries and bodies: figures that explain the
// split, not the target. Returns the errors and lost parts.
std::int64_t uploadCpuVsEmpty(ServerProcess& server, LoadDriver& load, pid_t emptyPid,
                              int emptyPort, LoadDriver& emptyLoad, const Options& o,
                              const ExplainServer* explain = nullptr) {
    const Seconds phase(std::max(0.5, o.phaseSeconds / 2));
    double uploadCpu = 0, emptyCpu = 0;
    std::int64_t uploads = 0, empties = 0, faults = 0;
    // The explanations: CPU and requests of the bounded server's GET and POST phases.
    double boundedGetCpu = 0, boundedPostCpu = 0;
    std::int64_t boundedGets = 0, boundedPosts = 0;
    const auto count = [](const LoadResult& r, Kind k) {
        return static_cast<std::int64_t>(r.kinds[static_cast<std::size_t>(k)].latencyMs.size());
    };
    std::string rounds;
    for (int round = 0; round < o.rounds; ++round) {
        const double u0 = cpuSeconds(server.pid());
        const LoadResult up = load.run(server.port(), Mix::UploadOnly, phase);
        const double u = cpuSeconds(server.pid()) - u0;
        const double e0 = cpuSeconds(emptyPid);
        const LoadResult em = emptyLoad.run(emptyPort, Mix::EmptyOnly, phase);
        const double e = cpuSeconds(emptyPid) - e0;
        faults += up.errors() + up.lostParts + em.errors();
        if (up.errors() + up.lostParts + em.errors() != 0) {
            note(fmt::format("{} errors and {} lost parts of the uploads, {} errors of the empty",
                             up.errors(), up.lostParts, em.errors()));
        }
        const auto nu = count(up, Kind::Upload);
        const auto ne = count(em, Kind::Empty);
        uploadCpu += u;
        emptyCpu += e;
        uploads += nu;
        empties += ne;
        if (nu > 0 && ne > 0 && e > 0) {
            rounds += fmt::format(" {:.2f}",
                                  (u / static_cast<double>(nu)) / (e / static_cast<double>(ne)));
        }
        if (explain) {
            const double g0 = cpuSeconds(explain->pid);
            const LoadResult get = explain->load->run(explain->port, Mix::EmptyOnly, phase);
            // The GET phase's connections close first: back to back, old and new
            // together would pass the connections one address may hold.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const double g1 = cpuSeconds(explain->pid);
            const LoadResult post = explain->load->run(explain->port, Mix::EmptyPostOnly, phase);
            boundedGetCpu += g1 - g0;
            boundedPostCpu += cpuSeconds(explain->pid) - g1;
            boundedGets += count(get, Kind::Empty);
            boundedPosts += count(post, Kind::EmptyPost);
            if (get.errors() + post.errors() != 0) {
                note(fmt::format("{} errors of the explaining GET, {} of its POST", get.errors(),
                                 post.errors()));
            }
            faults += get.errors() + post.errors();
        }
    }
    const auto perRequest = [](double cpu, std::int64_t n) {
        return n > 0 ? cpu * 1e6 / static_cast<double>(n) : 0;
    };
    const double perUpload = perRequest(uploadCpu, uploads);
    const double perEmpty = perRequest(emptyCpu, empties);
    const double ratio = perEmpty > 0 ? perUpload / perEmpty : 0;
    figure("server_upload_cpu_in_turns", perUpload, "us/req");
    figure("server_empty_handler_cpu_in_turns", perEmpty, "us/req");
    figure("server_upload_vs_empty_cpu", ratio, "x");
    figure("server_upload_vs_empty_target_3x_met", ratio > 0 && ratio <= 3 ? 1 : 0, "bool");
    note(fmt::format("upload vs empty handler CPU per request, by round:{}", rounds));
    if (explain) {
        // Explanations only: the same empty handler with xiyou-server's allocator
        // bound, answering a GET, and a POST of the upload's queries and bodies.
        const double get = perRequest(boundedGetCpu, boundedGets);
        const double post = perRequest(boundedPostCpu, boundedPosts);
        figure("server_explain_empty_get_two_arenas_cpu", get, "us/req");
        figure("server_explain_empty_post_two_arenas_cpu", post, "us/req");
        figure("server_explain_empty_post_vs_empty_cpu", perEmpty > 0 ? post / perEmpty : 0, "x");
        figure("server_explain_upload_beyond_empty_post_cpu", perUpload - post, "us/req");
    }
    if (faults != 0) note(fmt::format("{} errors or lost parts in the turns", faults));
    return faults;
}

int run(const Options& o) {
    namespace fs = std::filesystem;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string serverBin = (self.parent_path() / "xiyou-server").string();
    if (!fs::exists(serverBin)) {
        std::cerr << "bench_server: " << serverBin << " is missing (build xiyou-server)\n";
        return 1;
    }
    xiyou::testing::TempDir dir("xiyou-bench-");
    const std::string work = dir.path().string();
    if (o.storeOnly) {
        const LoadDriver load(o.players);
        figure("server_store_upload_rps",
               storeUploadsPerSecond(work, load.partTexts(), o.players, Seconds(o.phaseSeconds)),
               "req/s");
        return 0;
    }
    const std::string db = "sqlite:" + work + "/server.db";
    // Room for every player's connection from the one loopback address (the cap per
    // address is half the workers).
    const unsigned serverThreads = static_cast<unsigned>(std::max(64, 2 * o.players + 8));
    const std::vector<std::string> serverArgs = {"--registrations-per-hour", "0", "--threads",
                                                 std::to_string(serverThreads)};
    if (o.uploadCpuOnly) {
        ServerProcess server(serverBin, db, work, serverArgs);
        LoadDriver load(o.players);
        decodeCost(load);
        const LoadResult reg = load.registerAll(server.port());
        auto [empty, emptyPort] = startEmptyServer(self.string(), work, serverThreads);
        LoadDriver emptyLoad(o.players);
        auto [bounded, boundedPort] = startEmptyServer(self.string(), work, serverThreads, 2);
        LoadDriver boundedLoad(o.players);
        const ExplainServer explain{bounded.pid(), boundedPort, &boundedLoad};
        const std::int64_t faults =
            reg.errors() +
            uploadCpuVsEmpty(server, load, empty.pid(), emptyPort, emptyLoad, o, &explain);
        for (auto* child : {&empty, &bounded}) {
            child->signal(SIGKILL);
            child->wait();
        }
        server.stop();
        if (faults != 0) std::cerr << "bench_server: " << faults << " errors or lost parts\n";
        return faults == 0 ? 0 : 1;
    }
    std::int64_t faults = 0;

    std::cout << fmt::format("== xiyou-server, SQLite, {} players, {} cores, production hash cost",
                             o.players, cores())
              << std::endl;
    hashCost();
    LoadDriver load(o.players);
    decodeCost(load);
    auto server = std::make_unique<ServerProcess>(serverBin, db, work, serverArgs);
    faults += mixedLoad("server_", *server, load, o.seconds);

    // Each path on its own, for the ratios.
    const Seconds phase(o.phaseSeconds);
    const LoadResult login = load.run(server->port(), Mix::LoginOnly, phase);
    const LoadResult download = load.run(server->port(), Mix::DownloadOnly, phase);
    const LoadResult rows = load.run(server->port(), Mix::BoardOnly, phase);
    const double uploadCpu0 = cpuSeconds(server->pid());
    const LoadResult upload = load.run(server->port(), Mix::UploadOnly, phase);
    const double uploadCpu = cpuSeconds(server->pid()) - uploadCpu0;
    for (const LoadResult* r : {&login, &download, &rows, &upload}) {
        faults += r->errors() + r->lostParts;
        printKinds("server_only_", *r);
        for (std::size_t i = 0; i < kKinds; ++i) {
            if (r->kinds[i].errors != 0) {
                note(fmt::format("{} errors of {} in a single-path phase", r->kinds[i].errors,
                                 kindName(static_cast<Kind>(i))));
            }
        }
        if (r->lostParts != 0)
            note(fmt::format("{} lost parts in a single-path phase", r->lostParts));
    }
    const auto uploads = upload.kinds[static_cast<std::size_t>(Kind::Upload)].latencyMs.size();
    figure("server_only_upload_cpu",
           uploads > 0 ? uploadCpu * 1e6 / static_cast<double>(uploads) : 0, "us/req");

    // Baseline 1: the same HTTP server with an empty handler.
    auto [empty, emptyPort] = startEmptyServer(self.string(), work, serverThreads);
    LoadDriver emptyLoad(o.players);
    const LoadResult baseline = emptyLoad.run(emptyPort, Mix::EmptyOnly, phase);
    faults += uploadCpuVsEmpty(*server, load, empty.pid(), emptyPort, emptyLoad, o);
    empty.signal(SIGKILL);
    empty.wait();
    const double emptyRps = baseline.rate(Kind::Empty);
    figure("server_empty_handler_rps", emptyRps, "req/s");
    figure("server_empty_handler_p99", percentile(baseline.kinds[7].latencyMs, 99), "ms");
    const auto ratio = [&](const char* name, double value, double base, double target) {
        const double r = base > 0 ? value / base : 0;
        figure(name, r, "ratio");
        if (r < target) note(fmt::format("{} below its target of {}", name, target));
    };
    ratio("server_login_vs_empty", login.rate(Kind::Login), emptyRps, 0.25);
    ratio("server_download_vs_empty", download.rate(Kind::Download), emptyRps, 0.25);
    ratio("server_board_rows_vs_empty", rows.rate(Kind::BoardRows), emptyRps, 0.25);
    ratio("server_upload_vs_empty", upload.rate(Kind::Upload), emptyRps, 0.25);

    // Baseline 2: durable SQLite commits of the same rows in a plain loop.
    const double commits =
        durableSqliteCommitsPerSecond(work, load.partBytes() / 4, Seconds(o.phaseSeconds));
    figure("sqlite_durable_commits_per_s", commits, "commit/s");
    // The store alone, without HTTP: what of an upload's time is its commit.
    figure("server_store_upload_rps",
           storeUploadsPerSecond(work, load.partTexts(), o.players, Seconds(o.phaseSeconds)),
           "req/s");
    ratio("server_upload_vs_sqlite_commits", upload.rate(Kind::Upload), commits, 0.5);
    double readP99 = 0;
    for (const LoadResult* r : {&login, &download, &rows}) {
        for (Kind k : {Kind::Login, Kind::Download, Kind::BoardRows}) {
            readP99 =
                std::max(readP99, percentile(r->kinds[static_cast<std::size_t>(k)].latencyMs, 99));
        }
    }
    figure("server_read_p99", readP99, "ms");
    if (readP99 >= 20) note("read p99 is not under its target of 20 ms");
    note(
        "for scale: a well-known open-source game server publishes 500 to 635 account requests"
        " per second per CPU against PostgreSQL; compare server_mixed_per_core above");

    // The kill test: SIGKILL in the middle of the mixed load, then a restart.
    std::cout << "== kill test: SIGKILL under load, restart, check every acknowledged upload"
              << std::endl;
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        server->kill();
    });
    const LoadResult underKill = load.run(server->port(), Mix::Full, Seconds(30), nullptr, true);
    killer.join();
    const auto& ups = underKill.kinds[static_cast<std::size_t>(Kind::Upload)];
    figure("server_kill_acked_uploads",
           static_cast<double>(static_cast<std::int64_t>(ups.latencyMs.size()) - ups.errors),
           "count");
    server = std::make_unique<ServerProcess>(serverBin, db, work, serverArgs);
    const LoadDriver::Check check = load.verifyAcked(server->port());
    figure("server_kill_checked_parts", static_cast<double>(check.acked), "count");
    figure("server_kill_lost_parts", static_cast<double>(check.lost), "count");
    faults += check.lost;
    server->stop();
    server.reset();

    if (o.postgres) {
        if (const auto bin = xiyou::testing::PgCluster::findBinaries()) {
            std::cout << "== xiyou-server, PostgreSQL (throw-away local cluster, fsync off)"
                      << std::endl;
            xiyou::testing::PgCluster cluster(*bin);
            {
                ServerProcess pg(serverBin, cluster.createDatabase(), work, serverArgs);
                LoadDriver pgLoad(o.players);
                faults += mixedLoad("server_pg_", pg, pgLoad, std::min(o.seconds, 10.0),
                                    cluster.postmasterPid());
                pg.stop();
            }
            for (int processes : {1, 2, 4}) {
                faults += scaledLoad(processes, serverBin, cluster, work, serverArgs, o);
            }
        } else {
            note("PostgreSQL is not installed: its run is left out");
        }
    }
    if (faults != 0) std::cerr << "bench_server: " << faults << " errors or lost parts\n";
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--empty-server") {
        return runEmptyServer(args[1], static_cast<unsigned>(std::stoul(args[2])),
                              args.size() == 4 ? std::stoi(args[3]) : 0);
    }
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto value = [&]() -> double {
            if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
            return std::stod(args[++i]);
        };
        try {
            if (args[i] == "--seconds") {
                o.seconds = std::clamp(value(), 1.0, 600.0);
            } else if (args[i] == "--players") {
                o.players = static_cast<int>(std::clamp(value(), 1.0, 500.0));
            } else if (args[i] == "--phase-seconds") {
                o.phaseSeconds = std::clamp(value(), 0.5, 60.0);
            } else if (args[i] == "--rounds") {
                o.rounds = static_cast<int>(std::clamp(value(), 1.0, 100.0));
            } else if (args[i] == "--upload-cpu-only") {
                o.uploadCpuOnly = true;
            } else if (args[i] == "--store-only") {
                o.storeOnly = true;
            } else if (args[i] == "--no-postgres") {
                o.postgres = false;
            } else {
                throw std::invalid_argument("unknown option " + args[i]);
            }
        } catch (const std::exception& e) {
            std::cerr << "bench_server: " << e.what() << "\n";
            return 2;
        }
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "bench_server: " << e.what() << "\n";
        return 1;
    }
}
