#pragma once
// HttpServer: the HTTP front of the game server with its limits set: a worker
// pool, read and write time-outs, a bounded keep-alive and a cap on request
// bodies. The benchmark's empty-handler baseline uses the same class, so the
// two differ only in their handlers.
//
// Time-outs of the library apply to each read, so a client sending one byte
// now and then could hold a worker for ever. Each request therefore has one
// whole deadline for its headers and body (from the connection's start, or
// from the previous reply plus the keep-alive wait): a watchdog shuts the
// connection of a request still being read when its deadline passes, and the
// worker goes back to the others. A handler that has begun (`requestRead()`)
// is never cut; its reply has the write time-out.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/ProtocolLimits.h"

namespace xiyou {

struct HttpLimits {
    unsigned threads = 0;  // 0: four per core, at least 64
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
    std::chrono::seconds keepAliveTimeout{5};
    std::size_t keepAliveRequests = 1000;
    // Headers and body of one request must have arrived within this time,
    // counted from the accept for a connection's first request (however
    // long it waited for a worker), from the last reply for a next one.
    std::chrono::milliseconds requestDeadline{10000};
    // Open connections one address may hold; more are closed as they come
    // (0: half the workers, at least 8). One address trickling bytes on many
    // sockets then holds only these workers.
    unsigned maxConnectionsPerAddress = 0;
    // An upload body is a part written as a string literal (and some room).
    std::size_t maxBodyBytes = protocol::kMaxUploadBodyBytes + 64;
    // Web pages whose scripts may call the server ("https://game.example", exactly as
    // the browser sends its Origin header). None by default: browsers then keep other
    // sites' pages from reading the replies.
    std::vector<std::string> allowOrigins;
};

class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const HttpLimits& limits);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Called by a handler when it begins: the request was read whole, and its
    // connection is no longer under the reading deadline.
    static void requestRead();
    // The logger of every reply; the deadline of the next request on the
    // connection starts with it.
    void set_logger(httplib::Logger logger);
    // Connections cut because their request was not read in time, or closed
    // because their address held its share already (tests, logs).
    std::size_t connectionsCut() const;
    std::size_t connectionsRefused() const;
    unsigned maxConnectionsPerAddress() const { return perAddress_; }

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
    class WatchedPool;
    struct Connection {
        int watchFd = -1;         // our own descriptor of the socket
        unsigned long inode = 0;  // the socket's identity while watchFd holds it
        std::chrono::steady_clock::time_point deadline;
        bool inHandler = false;
        bool cut = false;
        bool taken = false;  // a worker serves it
        std::string peer;    // the address it came from
    };
    // The connection just accepted (the listener hands each one to the pool
    // at once): found among the open sockets bound to our port, 0 if none.
    std::uint64_t watchNewest();
    void taken(std::uint64_t id);
    void forget(std::uint64_t id);
    void watch();
    void replied();

    int port_ = 0;
    // Replies carry Access-Control-Allow-Origin for requests from these origins, and
    // their preflight questions are answered.
    void allowCrossOrigin(std::vector<std::string> origins);

    unsigned threads_;
    unsigned perAddress_ = 0;
    std::chrono::milliseconds requestDeadline_;
    std::chrono::seconds keepAlive_;
    httplib::Logger logger_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::uint64_t, Connection> connections_;
    std::uint64_t nextId_ = 1;
    std::size_t cut_ = 0;
    std::size_t refused_ = 0;
    bool stopping_ = false;
    std::thread watchdog_;
};

}  // namespace xiyou
