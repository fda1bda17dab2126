#pragma once
// ServerOptions: the command line of xiyou-server.
//
//   xiyou-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgres://...]
//                [--hash-cost interactive|test] [--threads N] [--access-log -|off|PATH]
//                [--port-file PATH] [--registrations-per-hour N] [--allow-origin ORIGIN]...
//                [--trusted-proxy ADDRESS]... [--drain-seconds N]
//   xiyou-server history ACCOUNT [--zone Z] [--db ...]
//   xiyou-server restore ACCOUNT --zone Z --version N [--db ...]
//   xiyou-server migrate [--db ...]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PasswordHasher.h"

namespace xiyou {

struct ServerOptions {
    enum class Command { Serve, History, Restore, Migrate, Help };

    Command command = Command::Serve;
    std::string host = "127.0.0.1";
    int port = 8089;
    std::string db;  // empty: SQLite in the user data directory
    HashCost hashCost = HashCost::Interactive;
    unsigned threads = 0;
    std::string accessLog = "-";
    std::string portFile;
    double registrationsPerHour = 30;
    std::vector<std::string> allowOrigins;    // web pages allowed to call (repeatable)
    std::vector<std::string> trustedProxies;  // whose X-Real-IP names the player (repeatable)
    unsigned drainSeconds = 0;                // after SIGTERM: not ready, still serving, this long

    std::string account;              // history, restore
    std::optional<std::string> zone;  // history (optional), restore (required)
    std::int64_t version = 0;         // restore

    // Parses argv[1..]; on a mistake returns nothing and sets `error`.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static const char* usage();
    // The --db value, or the default SQLite file in the user data directory.
    std::string databaseSpec() const;
};

}  // namespace xiyou
