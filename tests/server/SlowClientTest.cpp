// Clients that send a request a byte at a time, on real sockets: each request
// has one deadline for its headers and body, and the others are served.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "HttpServer.h"

namespace xiyou {
namespace {

using namespace std::chrono_literals;

int connectTo(int port, const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (from) {
        // Another address of the loopback network: another machine to the server.
        sockaddr_in self{};
        self.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &self.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class SlowClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpLimits limits;
        limits.threads = 4;
        limits.requestDeadline = 1000ms;
        limits.maxConnectionsPerAddress = 64;  // every client here comes from one address
        limits.readTimeout = 5s;
        http_ = std::make_unique<HttpServer>(limits);
        http_->Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            HttpServer::requestRead();
            res.set_content("pong", "text/plain");
        });
        http_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            HttpServer::requestRead();
            std::this_thread::sleep_for(1500ms);  // a handler longer than the deadline
            res.set_content(req.body, "text/plain");
        });
        port_ = http_->bindTo("127.0.0.1", 0);
        thread_ = std::thread([this] { http_->serve(); });
    }
    void TearDown() override {
        http_->shutdown();
        thread_.join();
        http_.reset();
    }

    std::unique_ptr<HttpServer> http_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(SlowClientTest, ClientsSendingAByteAtATimeAreCutAndOthersAreServed) {
    // Three times as many trickling connections as workers: half still in
    // their headers, half in a body they announced.
    const std::string header = "GET /ping HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(400, 'a');
    const std::string body =
        "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 400\r\n\r\n" + std::string(400, 'b');
    struct Slow {
        int fd;
        const std::string* text;
        std::size_t sent = 0;
        bool closed = false;
    };
    std::vector<Slow> slow;
    for (int i = 0; i < 12; ++i) {
        const int fd = connectTo(port_);
        ASSERT_GE(fd, 0);
        slow.push_back({fd, i % 2 ? &body : &header});
        if (i % 2) {  // the body's connection sends its headers at once
            const std::size_t head = body.find("\r\n\r\n") + 4;
            ASSERT_EQ(::send(fd, body.data(), head, MSG_NOSIGNAL), static_cast<ssize_t>(head));
            slow.back().sent = head;
        }
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!stop && std::chrono::steady_clock::now() < end) {
            for (Slow& s : slow) {
                if (s.closed || s.sent >= s.text->size()) continue;
                if (::send(s.fd, s.text->data() + s.sent, 1, MSG_NOSIGNAL) != 1) {
                    s.closed = true;
                } else {
                    ++s.sent;
                }
            }
            std::this_thread::sleep_for(300ms);
        }
    });

    // A normal player's requests, on one keep-alive connection, are answered.
    httplib::Client c("127.0.0.1", port_);
    c.set_keep_alive(true);
    c.set_read_timeout(10, 0);
    c.set_connection_timeout(10, 0);
    auto r = c.Get("/ping");
    ASSERT_TRUE(r) << "a normal request was not answered while slow clients held the workers";
    EXPECT_EQ(r->body, "pong");
    // A handler that takes longer than the deadline is not cut, and the
    // connection goes on to a next request after it.
    std::this_thread::sleep_for(300ms);
    auto e = c.Post("/echo", "hello", "text/plain");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->body, "hello");
    auto again = c.Get("/ping");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "pong");
    stop = true;
    trickle.join();

    EXPECT_GE(http_->connectionsCut(), 12u);
    for (Slow& s : slow) {
        // The server closed every slow connection: a read ends at once.
        char buf[512];
        timeval tv{2, 0};
        ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ssize_t n = 0;
        do {
            n = ::recv(s.fd, buf, sizeof buf, 0);
        } while (n > 0);
        EXPECT_TRUE(n == 0 || errno == ECONNRESET) << "a slow connection is still open";
        ::close(s.fd);
    }
}

}  // namespace
// One address trickling bytes on 300 sockets, on the server's own defaults
// (64 workers, ten seconds for a request): a normal player elsewhere is served
// about as fast as the idle server served it. Before, the deadline began only
// when a worker took a connection, and one address could take every worker:
// a normal request waited 37.8 s, past the client's 15 s time-out.
TEST(SlowAddressTest, ThreeHundredTricklingSocketsDoNotStallANormalPlayer) {
    HttpServer http{HttpLimits{}};
    http.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
        HttpServer::requestRead();
        res.set_content("pong", "text/plain");
    });
    const int port = http.bindTo("127.0.0.1", 0);
    std::thread serving([&] { http.serve(); });
    // A request on a new connection, as the game's first of a channel, timed.
    auto timedRequest = [&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(60, 0);
        c.set_connection_timeout(60, 0);
        const auto begin = std::chrono::steady_clock::now();
        auto r = c.Get("/ping");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        EXPECT_TRUE(r && r->body == "pong");
        return took.count();
    };
    // The fresh server's own answer time.
    double fresh = 0;
    for (int i = 0; i < 20; ++i) fresh += timedRequest() / 20;

    std::vector<int> slow;
    for (int i = 0; i < 300; ++i) {
        const int fd = connectTo(port, "127.0.0.2");
        if (fd < 0) GTEST_SKIP() << "this machine's loopback has no 127.0.0.2";
        slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        const std::string header = "GET /ping HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        std::size_t at = 0;
        while (!stop) {
            for (int fd : slow) ::send(fd, header.data() + at % header.size(), 1, MSG_NOSIGNAL);
            ++at;
            std::this_thread::sleep_for(300ms);
        }
    });
    std::this_thread::sleep_for(500ms);  // every trickling socket accepted
    const double waited = timedRequest();
    stop = true;
    trickle.join();
    for (int fd : slow) ::close(fd);
    http.shutdown();
    serving.join();

    std::printf("figure slow_client_wait %.1f ms (fresh server %.2f ms, %u per address)\n",
                waited * 1000, fresh * 1000, http.maxConnectionsPerAddress());
    EXPECT_GE(http.connectionsRefused(), 300u - http.maxConnectionsPerAddress());
    // Generous: a thousand times the fresh answer (a few milliseconds against
    // the ten seconds a held worker would have made it wait).
    EXPECT_LT(waited, 1000 * fresh) << "fresh " << fresh << " s";
}

}  // namespace xiyou
