#include "HttpServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace xiyou {

namespace {
// The connection the calling worker serves, and its server.
thread_local HttpServer* tServer = nullptr;
thread_local std::uint64_t tConnection = 0;
// Whether the socket's unread bytes begin with a request's whole headers.
bool headersWaiting(int fd) {
    char buf[8192];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_PEEK | MSG_DONTWAIT);
    return n > 0 && std::string_view(buf, static_cast<std::size_t>(n)).find("\r\n\r\n") !=
                        std::string_view::npos;
}

}  // namespace

// The worker pool, which also puts each accepted connection under watch: the
// task for a connection is queued right after its accept, on the listening
// thread, so the newest socket on our port is that connection's.
class HttpServer::WatchedPool : public httplib::TaskQueue {
public:
    WatchedPool(HttpServer& server, unsigned threads) : server_(server), pool_(threads) {}
    void enqueue(std::function<void()> fn) override {
        const std::uint64_t id = server_.watchNewest();
        pool_.enqueue([this, id, fn = std::move(fn)] {
            tServer = &server_;
            tConnection = id;
            server_.taken(id);
            fn();  // its first deadline runs since the accept
            tServer = nullptr;
            tConnection = 0;
            server_.forget(id);
        });
    }
    void shutdown() override { pool_.shutdown(); }

private:
    HttpServer& server_;
    httplib::ThreadPool pool_;
};

HttpServer::HttpServer(const HttpLimits& limits)
    : requestDeadline_(limits.requestDeadline), keepAlive_(limits.keepAliveTimeout) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A keep-alive connection holds its worker between requests, so the pool is
    // sized for connections, not for cores.
    threads_ = limits.threads > 0 ? limits.threads : std::max(64u, 4 * cores);
    perAddress_ = limits.maxConnectionsPerAddress > 0 ? limits.maxConnectionsPerAddress
                                                      : std::max(8u, threads_ / 2);
    const unsigned n = threads_;
    new_task_queue = [this, n]() -> httplib::TaskQueue* {
        if (requestDeadline_.count() > 0) return new WatchedPool(*this, n);
        return new httplib::ThreadPool(n);
    };
    set_read_timeout(limits.readTimeout.count(), 0);
    set_write_timeout(limits.writeTimeout.count(), 0);
    set_keep_alive_timeout(limits.keepAliveTimeout.count());
    set_keep_alive_max_count(limits.keepAliveRequests);
    set_payload_max_length(limits.maxBodyBytes);
    set_tcp_nodelay(true);
    httplib::Server::set_logger(
        [this](const httplib::Request&, const httplib::Response&) { replied(); });
    if (requestDeadline_.count() > 0) watchdog_ = std::thread([this] { watch(); });
    if (!limits.allowOrigins.empty()) allowCrossOrigin(limits.allowOrigins);
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
}

void HttpServer::set_logger(httplib::Logger logger) {
    httplib::Server::set_logger([this, logger = std::move(logger)](const httplib::Request& req,
                                                                   const httplib::Response& res) {
        replied();
        if (logger) logger(req, res);
    });
}

std::size_t HttpServer::connectionsCut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

std::size_t HttpServer::connectionsRefused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

namespace {

// The address of a peer, without its port.
std::string peerAddress(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, text,
                    sizeof text);
    } else if (peer.ss_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr, text,
                    sizeof text);
    }
    return text;
}

}  // namespace

std::uint64_t HttpServer::watchNewest() {
    std::lock_guard lock(mutex_);
    std::set<unsigned long> known;
    for (const auto& [id, c] : connections_) known.insert(c.inode);
    int newest = -1;
    unsigned long newestInode = 0;
    std::string newestPeer;
    // Socket inodes grow with each new socket: the highest unknown one bound
    // to our port (and not the listening socket) is the one just accepted.
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return 0;
    const int self = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == self || fd == svr_sock_) continue;
        struct stat st {};
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        if (known.count(st.st_ino) || st.st_ino <= newestInode) continue;
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            continue;
        int port = 0;
        if (addr.ss_family == AF_INET) {
            port = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            port = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
        }
        if (port != port_) continue;
        sockaddr_storage peer{};
        socklen_t peerLen = sizeof peer;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;  // a listening socket of another server on the same port
        newest = static_cast<int>(fd);
        newestInode = st.st_ino;
        newestPeer = peerAddress(peer);
    }
    ::closedir(d);
    if (newest < 0) return 0;
    const std::uint64_t id = nextId_++;
    // A descriptor of our own: it keeps the socket (and its inode) ours until
    // the worker is done, whatever number the library's descriptor gets next.
    // The deadline starts now, while it still waits for a worker.
    Connection c{::fcntl(newest, F_DUPFD_CLOEXEC, 0),
                 newestInode,
                 std::chrono::steady_clock::now() + requestDeadline_,
                 false,
                 false,
                 false,
                 newestPeer};
    std::size_t open = 0;
    for (const auto& [other, o] : connections_) open += !o.cut && o.peer == c.peer;
    if (open >= perAddress_ && c.watchFd >= 0) {
        // The address holds its share: this one is closed before a worker
        // waits on it, and the worker that takes it finds it ended.
        ::shutdown(c.watchFd, SHUT_RDWR);
        c.cut = true;
        ++refused_;
    }
    connections_[id] = std::move(c);
    return id;
}

void HttpServer::taken(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(id);
    if (it != connections_.end()) it->second.taken = true;
}

void HttpServer::forget(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    if (it->second.watchFd >= 0) ::close(it->second.watchFd);
    connections_.erase(it);
}

void HttpServer::requestRead() {
    HttpServer* self = tServer;
    if (!self) return;
    std::lock_guard lock(self->mutex_);
    auto it = self->connections_.find(tConnection);
    if (it != self->connections_.end()) it->second.inHandler = true;
}

void HttpServer::replied() {
    if (tServer != this) return;
    std::lock_guard lock(mutex_);
    auto it = connections_.find(tConnection);
    if (it == connections_.end()) return;
    // The next request may wait for the keep-alive time, then has its own deadline.
    it->second.inHandler = false;
    it->second.deadline = std::chrono::steady_clock::now() + keepAlive_ + requestDeadline_;
}

void HttpServer::watch() {
    const auto tick = std::min<std::chrono::milliseconds>(
        std::chrono::milliseconds(200),
        std::max(requestDeadline_ / 4, std::chrono::milliseconds(10)));
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, tick);
        const auto now = std::chrono::steady_clock::now();
        for (auto& [id, c] : connections_) {
            if (c.inHandler || c.cut || c.watchFd < 0 || now < c.deadline) continue;
            // A request whose headers arrived whole but that still waits for
            // a worker is no trickle: its deadline runs once a worker has it.
            if (!c.taken && headersWaiting(c.watchFd)) {
                c.deadline = now + requestDeadline_;
                continue;
            }
            // The worker's blocked read returns at once and the connection closes.
            ::shutdown(c.watchFd, SHUT_RDWR);
            c.cut = true;
            ++cut_;
        }
    }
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
    port_ = bound;
    // The library listens with a backlog of 5; a crowd of players connecting at
    // once would see dropped connection attempts and one-second retries. On
    // Linux, listening again on the bound socket widens the queue.
    ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

}  // namespace xiyou
