/*
 * Turns the command line into one ServerOptions value, or into a single error text. The first word
 * may pick a command and the second its account; the loop then reads options as name and value
 * pairs, accepting only those that fit the command chosen. What restore requires is checked once
 * all options are read. The database choice stays as typed, and its default is worked out only
 * when asked for.
 */
#include "ServerOptions.h"

#include <arpa/inet.h>

#include <charconv>

#include "engine/Paths.h"

namespace xiyou {

namespace {

// The whole text must be a number: "80x", "" and " 80" all fail, and so does "-1" for an unsigned
// T. After "80x" out already holds 80, so use it only when the answer is true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the last colon, so "[::1]:8089" gives host "::1" and port 8089. Port 0 passes, while
// ":8089" is refused for its empty host. The outputs are written only once everything has been
// checked.
bool parseListen(const std::string& text, std::string& host, int& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    int p = -1;
    if (!parseNumber(text.substr(colon + 1), p) || p < 0 || p > 65535) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    port = p;
    return true;
}

}  // namespace

const char* ServerOptions::usage() {
    return "usage:\n"
           "  xiyou-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgres://...]\n"
           "               [--hash-cost interactive|test] [--threads N] [--access-log -|off|PATH]\n"
           "               [--port-file PATH] [--registrations-per-hour N]\n"
           "               [--allow-origin ORIGIN]... (a web page allowed to call, e.g.\n"
           "               http://127.0.0.1:8360; none by default)\n"
           "               [--trusted-proxy ADDRESS]... (a reverse proxy whose X-Real-IP\n"
           "               header names the player's address)\n"
           "               [--drain-seconds N] (after SIGTERM /readyz fails for N seconds\n"
           "               while requests are still served; then the server stops)\n"
           "  xiyou-server history ACCOUNT [--zone Z] [--db ...]\n"
           "  xiyou-server restore ACCOUNT --zone Z --version N [--db ...]\n"
           "  xiyou-server migrate [--db ...]   (creates or updates the schema, then exits)\n"
           "The first zone is --zone \"\", the second --zone 1.\n";
}

// A repeated option overwrites the earlier value, except --allow-origin and --trusted-proxy, which
// add to their lists. Parsing stops at the first mistake and the half-filled options are dropped.
std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServerOptions o;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "migrate") {
        o.command = Command::Migrate;
        i = 1;
    } else if (!args.empty() && (args[0] == "history" || args[0] == "restore")) {
        o.command = args[0] == "history" ? Command::History : Command::Restore;
        // A word starting with "--" is not taken as the account, so "history --zone 1" fails here
        // instead of looking up an account called "--zone".
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
            error = args[0] + " needs an account name";
            return std::nullopt;
        }
        o.account = args[1];
        i = 2;
    }
    bool versionGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help returns at once, ahead of the value check below and of what restore requires, so
        // "restore NAME --help" works without a zone or version.
        if (a == "--help" || a == "-h") {
            o.command = Command::Help;
            return o;
        }
        // Each remaining option takes exactly one value, so its presence is tested once here for
        // all branches.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        // The command is settled before the loop, so a server option given to another command
        // matches no branch and ends as an unknown option.
        const bool serving = o.command == Command::Serve;
        if (a == "--db") {
            o.db = v;
        } else if (a == "--listen" && serving) {
            if (!parseListen(v, o.host, o.port)) {
                error = "--listen wants HOST:PORT";
                return std::nullopt;
            }
        } else if (a == "--hash-cost" && serving) {
            if (v == "interactive") {
                o.hashCost = HashCost::Interactive;
            } else if (v == "test") {
                o.hashCost = HashCost::Test;
            } else {
                error = "--hash-cost is interactive or test";
                return std::nullopt;
            }
        } else if (a == "--threads" && serving) {
            // The field is unsigned, so parseNumber already refuses a minus sign and only the
            // upper bound is left to test.
            if (!parseNumber(v, o.threads) || o.threads > 4096) {
                error = "--threads wants a number up to 4096";
                return std::nullopt;
            }
        } else if (a == "--access-log" && serving) {
            o.accessLog = v;
        } else if (a == "--allow-origin" && serving) {
            // An origin is scheme://host[:port], nothing after: what a browser sends.
            const auto scheme = v.find("://");
            if ((v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) ||
                v.find('/', scheme + 3) != std::string::npos || v.size() <= scheme + 3) {
                error = "--allow-origin wants http://HOST[:PORT] or https://HOST[:PORT]";
                return std::nullopt;
            }
            o.allowOrigins.push_back(v);
        } else if (a == "--trusted-proxy" && serving) {
            // The parsed bytes are only a check and are thrown away; the list keeps the text as
            // typed. The buffer has the size of an IPv6 address, which also holds an IPv4 one.
            // Host names fail both calls.
            unsigned char buf[sizeof(in6_addr)];
            if (::inet_pton(AF_INET, v.c_str(), buf) != 1 &&
                ::inet_pton(AF_INET6, v.c_str(), buf) != 1) {
                error = "--trusted-proxy wants an IP address";
                return std::nullopt;
            }
            o.trustedProxies.push_back(v);
        } else if (a == "--drain-seconds" && serving) {
            if (!parseNumber(v, o.drainSeconds) || o.drainSeconds > 3600) {
                error = "--drain-seconds wants a number up to 3600";
                return std::nullopt;
            }
        } else if (a == "--port-file" && serving) {
            o.portFile = v;
        } else if (a == "--registrations-per-hour" && serving) {
            // Read through an int, so "2.5" is refused although the field is a double.
            int n = -1;
            if (!parseNumber(v, n) || n < 0) {
                error = "--registrations-per-hour wants a number (0: no limit)";
                return std::nullopt;
            }
            o.registrationsPerHour = n;
        } else if (a == "--zone" && !serving && o.command != Command::Migrate) {
            o.zone = v;
        } else if (a == "--version" && o.command == Command::Restore) {
            if (!parseNumber(v, o.version) || o.version <= 0) {
                error = "--version wants a version number from the history";
                return std::nullopt;
            }
            versionGiven = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Options may come in any order, so this has to wait for the end of the loop. The zone is
    // tested for being given, not for its text: --zone "" names the first zone and passes.
    if (o.command == Command::Restore && (!o.zone || !versionGiven)) {
        error = "restore needs --zone and --version";
        return std::nullopt;
    }
    return o;
}

std::string ServerOptions::databaseSpec() const {
    // An empty --db value counts as none given and also leads to the default file.
    if (!db.empty()) return db;
    return "sqlite:" + (userDataDir() / "xiyou-server.db").string();
}

}  // namespace xiyou
