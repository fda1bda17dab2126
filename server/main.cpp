// xiyou-server: the game server (accounts, cloud saves, fishing leaderboard)
// and its support commands.
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "GameServer.h"
#include "ServerOptions.h"
#include "SupportCommands.h"
#include "engine/Clock.h"

namespace {

using namespace xiyou;

// Writes the port for whoever started us (a script that asked for port 0),
// atomically: the file appears whole or not at all.
bool writePortFile(const std::string& path, int port) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        if (!(f << port << "\n")) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Every worker thread would otherwise get an allocator arena of its own that
// keeps what it once held: with a pool of 64 workers the server grew from 16
// to 350 MB over a day's traffic without leaking anything. Two arenas keep it
// near 30 MB at the same speed. MALLOC_ARENA_MAX, when set, decides instead.
void boundAllocator() {
    if (std::getenv("MALLOC_ARENA_MAX")) return;
    mallopt(M_ARENA_MAX, 2);
}

int serve(const ServerOptions& o) {
    // Signals are taken by one thread, which stops the server cleanly; every
    // other thread (started below) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    boundAllocator();

    std::unique_ptr<Store> store;
    try {
        store = openStore(o.databaseSpec(), StoreUse::Serving);
    } catch (const StoreError& e) {
        std::cerr << "xiyou-server: " << e.what() << "\n";
        return 1;
    }
    std::unique_ptr<AccessLog> log;
    try {
        log = std::make_unique<AccessLog>(o.accessLog);
    } catch (const std::exception& e) {
        std::cerr << "xiyou-server: " << e.what() << "\n";
        return 1;
    }
    SystemClock clock;
    GameServerConfig config;
    config.hashCost = o.hashCost;
    config.http.threads = o.threads;
    config.http.allowOrigins = o.allowOrigins;
    config.accounts.registrationsPerHour = o.registrationsPerHour;
    config.trustedProxies = o.trustedProxies;
    GameServer server(*store, clock, config, *log);
    int port = 0;
    try {
        port = server.bind(o.host, o.port);
    } catch (const std::exception& e) {
        std::cerr << "xiyou-server: " << e.what() << "\n";
        return 1;
    }
    if (!o.portFile.empty() && !writePortFile(o.portFile, port)) {
        std::cerr << "xiyou-server: cannot write " << o.portFile << "\n";
        return 1;
    }
    std::cerr << "xiyou-server: listening on http://" << o.host << ":" << port << "/"
              << (o.hashCost == HashCost::Test ? " (test hash cost: not for players)" : "")
              << std::endl;

    // A stop signal: first the readiness check fails for the drain time (a
    // balancer stops sending; a second signal cuts it short), then the
    // listener closes, and run() returns once the requests held are answered.
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (ended) return;
        server.drain();
        if (o.drainSeconds > 0) {
            std::cerr << "xiyou-server: draining for " << o.drainSeconds << " s" << std::endl;
            const timespec wait{static_cast<time_t>(o.drainSeconds), 0};
            sigtimedwait(&stopSignals, nullptr, &wait);
        }
        std::cerr << "xiyou-server: stopping: no new connections, finishing the requests held"
                  << std::endl;
        server.stop();
    });
    const bool ok = server.run();
    // Wake the signal thread if the server ended on its own.
    ended = true;
    kill(getpid(), SIGTERM);
    stopper.join();
    std::cerr << "xiyou-server: stopped" << std::endl;
    return ok ? 0 : 1;
}

int support(const ServerOptions& o) {
    std::unique_ptr<Store> store;
    try {
        store = openStore(o.databaseSpec());
        if (o.command == ServerOptions::Command::Migrate) {
            std::cout << "xiyou-server: the schema of the database is up to date\n";
            return 0;
        }
        if (o.command == ServerOptions::Command::History) {
            return printHistory(*store, o.account, o.zone, std::cout, std::cerr);
        }
        return restoreVersion(*store, o.account, *o.zone, o.version, SystemClock().unixSeconds(),
                              std::cout, std::cerr);
    } catch (const StoreError& e) {
        std::cerr << "xiyou-server: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ServerOptions::parse(args, error);
    if (!options) {
        std::cerr << "xiyou-server: " << error << "\n" << ServerOptions::usage();
        return 2;
    }
    switch (options->command) {
        case ServerOptions::Command::Help:
            std::cout << ServerOptions::usage();
            return 0;
        case ServerOptions::Command::Serve:
            return serve(*options);
        case ServerOptions::Command::History:
        case ServerOptions::Command::Restore:
        case ServerOptions::Command::Migrate:
            return support(*options);
    }
    return 2;
}
