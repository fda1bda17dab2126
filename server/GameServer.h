#pragma once
// GameServer: the game's server protocol over HTTP. Accounts (register, log
// in), the cloud copies of the four save parts per account and zone (the
// stored level, download, upload) and the daily fishing leaderboard (post a
// score, read the rows). Every reply is the short text the client compares.
//
// Replies to bad input: a request the protocol has a failure word for gets
// that word (a malformed registration "zcsb", a bad upload "cdsb", a bad
// fishing score "err"); a download or level request with a malformed zone or
// part gets HTTP 400; too many failed password checks get HTTP 429 with the
// request's failure word; an oversized body gets HTTP 413.
//
// Beside the protocol, for a load balancer: GET /healthz answers "ok" while
// the process runs; GET /readyz answers "ready" while the database answers
// and the process is not draining, else HTTP 503.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AccessLog.h"
#include "AccountService.h"
#include "HttpServer.h"
#include "Store.h"
#include "engine/Clock.h"

namespace xiyou {

struct GameServerConfig {
    HashCost hashCost = HashCost::Interactive;
    // Reverse proxies (their addresses, as the socket shows them) whose
    // X-Real-IP header names the player's address. Behind a proxy every
    // request comes from the proxy: without this, the per-address limits
    // would count all players as one.
    std::vector<std::string> trustedProxies;
    unsigned hashSlots = 0;  // concurrent hash checks; 0: the number of cores
    AccountLimits accounts;
    HttpLimits http;
};

class GameServer {
public:
    GameServer(Store& store, const Clock& clock, const GameServerConfig& config, AccessLog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the address (port 0: any free port) and returns the port.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when it could not serve.
    bool run();
    // Safe from any thread: run() stops accepting, finishes the requests it
    // holds, then returns.
    void stop();
    // The readiness check fails from now on (the balancer sends no more),
    // while every request still gets served. Safe from any thread.
    void drain();

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    void routes();
    // Accounts.
    void onRegister(const Request& req, Response& res);
    void onLogin(const Request& req, Response& res);
    // Cloud copies.
    void onLevel(const Request& req, Response& res);
    void onDownload(const Request& req, Response& res);
    void onUpload(const Request& req, Response& res);
    // Fishing leaderboard.
    void onFishScore(const Request& req, Response& res);
    void onBoardRows(const Request& req, Response& res);
    void onBoardTab(const Request& req, Response& res);
    // For the balancer: the process runs; it runs, has its database and is not draining.
    void onHealth(const Request& req, Response& res);
    void onReady(const Request& req, Response& res);
    // The player's address: the socket's, or the one a trusted proxy names.
    std::string clientAddress(const Request& req) const;

    // The account of the query's uid and upwd, checked.
    AuthResult authenticate(const Request& req, const std::string& uid, const std::string& upwd);
    // Runs a handler, answering a database failure with `failure` (or HTTP 503
    // when the request has no failure word) and logging it.
    void guarded(const Request& req, Response& res, const char* failure,
                 const std::function<void()>& fn);
    std::int64_t today() const;

    static void reply(Response& res, std::string text, int status = 200);

    Store& store_;
    const Clock& clock_;
    AccessLog& log_;
    AccountService accounts_;
    std::vector<std::string> trustedProxies_;
    std::atomic<bool> draining_{false};
    HttpServer http_;
};

}  // namespace xiyou
