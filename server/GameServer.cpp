/*
 * Maps the URL paths to member handlers and holds what those handlers share: plain-text replies,
 * the caller's address, the password check and the handling of database failures. A request passes
 * through the wrapper made in routes(), then its handler, which may run its work inside guarded()
 * and answers through reply(). The error handler and the logger come after that. Call bind()
 * before run(), which serves on the calling thread until stop() closes the listening socket.
 */
#include "GameServer.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace xiyou {

namespace {
// hardware_concurrency() may return 0 when the count is unknown; at least one hash slot must
// remain.
unsigned cores() { return std::max(1u, std::thread::hardware_concurrency()); }
}  // namespace

GameServer::GameServer(Store& store, const Clock& clock, const GameServerConfig& config,
                       AccessLog& log)
    : store_(store),
      clock_(clock),
      log_(log),
      trustedProxies_(config.trustedProxies),
      accounts_(store, clock, config.hashCost, config.hashSlots ? config.hashSlots : cores(),
                config.accounts),
      http_(config.http) {
    // Routes go in last, when the members the handlers reach through `this` are built.
    routes();
}

// Harmless after an earlier stop(): shutdown() swaps the socket for an invalid one, so a second
// call finds nothing to close.
GameServer::~GameServer() { stop(); }

int GameServer::bind(const std::string& host, int port) { return http_.bindTo(host, port); }

bool GameServer::run() { return http_.serve(); }

void GameServer::stop() { http_.shutdown(); }

// Only onReady() reads this flag, so the other routes keep answering.
void GameServer::drain() { draining_ = true; }

void GameServer::routes() {
    auto on = [this](void (GameServer::*fn)(const Request&, Response&)) {
        return [this, fn](const Request& req, Response& res) {
            // Marks the connection as in a handler, so the watchdog does not cut it during a slow
            // hash or database call.
            HttpServer::requestRead();  // read whole: its reading deadline is over
            (this->*fn)(req, res);
        };
    };
    http_.Get("/api/zc/zc", on(&GameServer::onRegister));
    http_.Get("/api/zc/dl", on(&GameServer::onLogin));
    http_.Get("/api/ycd/da", on(&GameServer::onLevel));
    http_.Get("/api/ycd/dd", on(&GameServer::onDownload));
    http_.Post("/api/ycd/ycd", on(&GameServer::onUpload));
    http_.Get("/api/phb/dy2", on(&GameServer::onFishScore));
    http_.Get("/api/phb/infody2", on(&GameServer::onBoardRows));
    http_.Get("/api/phb/da", on(&GameServer::onBoardTab));
    http_.Get("/healthz", on(&GameServer::onHealth));
    http_.Get("/readyz", on(&GameServer::onReady));

    http_.set_error_handler([](const Request&, Response& res) {
        // A failure word set by a handler stays; otherwise the bare status, with
        // no echo of the request.
        if (res.body.empty())
            res.set_content(std::to_string(res.status), "text/plain; charset=utf-8");
    });
    // Takes what guarded() lets through, since that catches StoreError alone, and what handlers
    // running without it throw.
    http_.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr) {
        log_.error(fmt::format("unexpected failure on {}", req.path));
        res.status = 500;
        res.set_content("500", "text/plain; charset=utf-8");
    });
    http_.set_logger([this](const Request& req, const Response& res) {
        // The path only: the query holds the password.
        log_.request(clientAddress(req), req.method, req.path, res.status, res.body.size());
    });
}

void GameServer::reply(Response& res, std::string text, int status) {
    res.status = status;
    // Moved, not copied: a download reply holds up to a whole save part.
    res.body = std::move(text);
    res.set_header("Content-Type", "text/plain; charset=utf-8");
}

std::int64_t GameServer::today() const {
    const LocalDateTime t = clock_.local();
    // The date as one yyyymmdd number: 7 March 2024 gives 20240000 + 300 + 7 = 20240307, so later
    // days compare greater.
    return std::int64_t{t.year} * 10000 + t.month * 100 + t.day;
}

AuthResult GameServer::authenticate(const Request& req, const std::string& uid,
                                    const std::string& upwd) {
    return accounts_.authenticate(uid, upwd, clientAddress(req));
}

std::string GameServer::clientAddress(const Request& req) const {
    // Proxies are matched as exact text against the socket's address. From any other peer the
    // header is ignored, as a client can write whatever it likes there.
    if (trustedProxies_.empty() || std::find(trustedProxies_.begin(), trustedProxies_.end(),
                                             req.remote_addr) == trustedProxies_.end()) {
        return req.remote_addr;
    }
    // Only a well-formed address is taken: it keys the limits and goes into the log.
    const std::string named = req.get_header_value("X-Real-IP");
    // Sized for IPv6, so the shorter IPv4 result fits too; only the success of the parse matters.
    unsigned char buf[sizeof(in6_addr)];
    if (::inet_pton(AF_INET, named.c_str(), buf) == 1 ||
        ::inet_pton(AF_INET6, named.c_str(), buf) == 1) {
        return named;
    }
    // A missing or malformed header falls back to the proxy's own address.
    return req.remote_addr;
}

void GameServer::onHealth(const Request&, Response& res) { reply(res, "ok"); }

void GameServer::onReady(const Request& req, Response& res) {
    // Checked before the database, so a draining process answers 503 whatever the store's state.
    if (draining_) return reply(res, "draining", 503);
    try {
        store_.findAccount("");  // one indexed read: the database answers
    } catch (const StoreError& e) {
        log_.error(fmt::format("{}: {}", req.path, e.what()));
        return reply(res, "no database", 503);
    }
    reply(res, "ready");
}

void GameServer::guarded(const Request& req, Response& res, const char* failure,
                         const std::function<void()>& fn) {
    try {
        fn();
    } catch (const StoreError& e) {
        log_.error(fmt::format("{}: {}", req.path, e.what()));
        if (failure) {
            reply(res, failure);
        } else {
            // The empty body lets the error handler fill in "503"; a failure word above goes out
            // with status 200.
            reply(res, "", 503);
        }
    }
}

}  // namespace xiyou
