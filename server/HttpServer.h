#pragma once
// HttpServer: the HTTP front of the game server with its limits set: a worker
// pool, read and write time-outs, a bounded keep-alive and a cap on request
// bodies. The benchmark's empty-handler baseline uses the same class, so the
// two differ only in their handlers.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace xiyou {

struct HttpLimits {
    unsigned threads = 0;  // 0: four per core, at least 64
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
    std::chrono::seconds keepAliveTimeout{5};
    std::size_t keepAliveRequests = 1000;
    // An upload body is a part of at most 1 MiB written as a string literal, in
    // which escaping can at most double it.
    std::size_t maxBodyBytes = 2 * 1024 * 1024 + 64;
    // Web pages whose scripts may call the server ("https://game.example", exactly as
    // the browser sends its Origin header). None by default: browsers then keep other
    // sites' pages from reading the replies.
    std::vector<std::string> allowOrigins;
};

class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const HttpLimits& limits);

    // Binds host:port (port 0: any free port); returns the port. Throws
    // std::runtime_error when the address cannot be bound.
    int bindTo(const std::string& host, int port);
    // Serves until shutdown(). False when it could not run.
    bool serve() { return listen_after_bind(); }
    // Closes the listening socket: serve() returns (at once if it has not begun
    // yet, which the library's own stop() would miss). Safe from any thread.
    void shutdown();

    unsigned threads() const { return threads_; }

private:
    // Replies carry Access-Control-Allow-Origin for requests from these origins, and
    // their preflight questions are answered.
    void allowCrossOrigin(std::vector<std::string> origins);

    unsigned threads_;
};

}  // namespace xiyou
