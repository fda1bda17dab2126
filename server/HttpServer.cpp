#include "HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace xiyou {

HttpServer::HttpServer(const HttpLimits& limits) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A keep-alive connection holds its worker between requests, so the pool is
    // sized for connections, not for cores.
    threads_ = limits.threads > 0 ? limits.threads : std::max(64u, 4 * cores);
    const unsigned n = threads_;
    new_task_queue = [n] { return new httplib::ThreadPool(n); };
    set_read_timeout(limits.readTimeout.count(), 0);
    set_write_timeout(limits.writeTimeout.count(), 0);
    set_keep_alive_timeout(limits.keepAliveTimeout.count());
    set_keep_alive_max_count(limits.keepAliveRequests);
    set_payload_max_length(limits.maxBodyBytes);
    set_tcp_nodelay(true);
    if (!limits.allowOrigins.empty()) allowCrossOrigin(limits.allowOrigins);
}

void HttpServer::allowCrossOrigin(std::vector<std::string> origins) {
    auto allowed = [origins = std::move(origins)](const httplib::Request& req) {
        const std::string origin = req.get_header_value("Origin");
        return !origin.empty() &&
               std::find(origins.begin(), origins.end(), origin) != origins.end();
    };
    // The browser's question before a request it may not send unasked.
    set_pre_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "OPTIONS" || !allowed(req)) return HandlerResponse::Unhandled;
        res.status = 204;
        res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
        res.set_header("Vary", "Origin");
        return HandlerResponse::Handled;
    });
    // Every reply, the preflight's too (already answered: one value of each header only).
    set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
        if (!res.has_header("Vary")) res.set_header("Vary", "Origin");
        if (allowed(req) && !res.has_header("Access-Control-Allow-Origin"))
            res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    });
}

void HttpServer::shutdown() {
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }
}

int HttpServer::bindTo(const std::string& host, int port) {
    int bound = -1;
    if (port == 0) {
        bound = bind_to_any_port(host);
    } else if (bind_to_port(host, port)) {
        bound = port;
    }
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    // The library listens with a backlog of 5; a crowd of players connecting at
    // once would see dropped connection attempts and one-second retries. On
    // Linux, listening again on the bound socket widens the queue.
    ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

}  // namespace xiyou
