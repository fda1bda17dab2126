// Four real xiyou-server processes on one PostgreSQL database, as behind a
// load balancer: the limits hold for the four together, what one stores the
// others serve, and one killed or stopped leaves the others serving and no
// acknowledged upload lost.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PasswordHasher.h"
#include "ServerFixture.h"
#include "Store.h"
#include "engine/Base64.h"
#include "testing/ChildProcess.h"
#include "testing/ServerProcess.h"
#include "testing/TempDir.h"

namespace xiyou::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string serverBinary() {
    if (const char* env = std::getenv("XIYOU_SERVER_BIN"); env && *env) return env;
    return XIYOU_SERVER_BIN;
}

// The limits of one server, as AccountLimits has them.
constexpr int kFailedChecksPerAccountAndAddress = 10;
constexpr int kPairRefillSeconds = 30;
constexpr int kRegistrationsPerHour = 30;

// A request; `player`: the address a trusted proxy names for it.
Reply call(int port, const std::string& target, const std::string* body = nullptr,
           const std::string& player = "") {
    httplib::Client c("127.0.0.1", port);
    if (!player.empty()) c.set_default_headers({{"X-Real-IP", player}});
    c.set_url_encode(false);
    c.set_connection_timeout(10, 0);
    c.set_read_timeout(30, 0);
    auto r = body ? c.Post(target.c_str(), *body, "application/json") : c.Get(target.c_str());
    if (!r) return {};
    return {r->status, r->body};
}

std::string account(const std::string& uid, const std::string& pwd) {
    return "uid=" + uid + "&uname=" + uid + "&upwd=" + pwd;
}

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        PgCluster* pg = sharedPgCluster();
        if (!pg) GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin)";
        db_ = pg->createDatabase();
        // Room for 50 connections at once from one address on each; the test
        // stands for the balancer too, and names other players' addresses.
        const std::vector<std::string> args = {"--hash-cost",     "test",     "--threads", "128",
                                               "--trusted-proxy", "127.0.0.1"};
        std::vector<std::thread> starting;
        servers_.resize(4);
        for (int i = 0; i < 4; ++i) {
            starting.emplace_back([&, i] {
                servers_[i] = std::make_unique<ServerProcess>(serverBinary(), db_,
                                                              dir_.path().string(), args);
            });
        }
        for (auto& t : starting) t.join();
        store_ = openStore(db_);
    }

    int port(int i) const { return servers_[i]->port(); }

    // An account made straight in the database, past the registration limit.
    void makeAccount(const std::string& uid, const std::string& pwd) {
        PasswordHasher hasher(HashCost::Test, 1);
        ASSERT_TRUE(store_->createAccount(uid, *hasher.hash(pwd), 0));
    }

    // Runs `n` requests at once, the i-th through server i % 4.
    std::vector<Reply> atOnce(int n, const std::function<std::string(int)>& target) {
        std::vector<Reply> replies(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i) {
            threads.emplace_back([&, i] { replies[i] = call(port(i % 4), target(i)); });
        }
        for (auto& t : threads) t.join();
        return replies;
    }

    TempDir dir_;
    std::string db_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::unique_ptr<Store> store_;
};

TEST_F(ClusterTest, TheLimitsOfOneServerHoldForFourTogether) {
    // 100 registrations from one address at once, spread over the four.
    auto t0 = Clock::now();
    const auto registered = atOnce(100, [](int i) {
        return "/api/zc/zc?" + account("crowd" + std::to_string(i), "pw") + "&q=";
    });
    double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    int created = 0, limited = 0;
    for (const Reply& r : registered) {
        created += r.status == 200 && r.body == "zccg";
        limited += r.status == 429 && r.body == "zcsb";
    }
    EXPECT_EQ(created + limited, 100);  // every one answered, and only so
    // The whole hour's allowance at once, and what came back meanwhile.
    EXPECT_GE(created, kRegistrationsPerHour);
    EXPECT_LE(created,
              kRegistrationsPerHour + static_cast<int>(elapsed * kRegistrationsPerHour / 3600.0));
    std::cout << "registrations from one address on four servers: " << created << " of 100\n";

    // 200 wrong passwords for one account at once, spread over the four: as
    // many are checked as one server checks.
    makeAccount("victim1", "rightpw");
    t0 = Clock::now();
    const auto guesses = atOnce(200, [](int i) {
        return "/api/zc/dl?" + account("victim1", "guess" + std::to_string(i)) + "&q=";
    });
    elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    int checked = 0, refused = 0;
    for (const Reply& r : guesses) {
        checked += r.status == 200 && r.body == "dlmmcw";
        refused += r.status == 429 && r.body == "dlmmcw";
    }
    EXPECT_EQ(checked + refused, 200);
    EXPECT_GE(checked, kFailedChecksPerAccountAndAddress);
    EXPECT_LE(checked,
              kFailedChecksPerAccountAndAddress + static_cast<int>(elapsed / kPairRefillSeconds));
    std::cout << "wrong passwords checked on four servers: " << checked << " of 200\n";
    // The owner, from elsewhere, still gets in on any of them; the guesser's
    // next guess is refused unchecked on all.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(call(port(i), "/api/zc/dl?" + account("victim1", "rightpw") + "&q=", nullptr,
                       "10.0.0.7")
                      .body,
                  "dlcg");
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(call(port(i), "/api/zc/dl?" + account("victim1", "again") + "&q=").status, 429);
    }
    // A registration from another player's address has its own allowance.
    EXPECT_EQ(
        call(port(1), "/api/zc/zc?" + account("late1", "pw") + "&q=", nullptr, "10.0.0.8").body,
        "zccg");
}

TEST_F(ClusterTest, WhatOneStoresTheOthersServeAndAChangedPasswordCountsEverywhere) {
    makeAccount("roam1", "pw1");
    const std::string acc = account("roam1", "pw1");
    // Four named parts of one upload through the first, a large one among them.
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) big += "\"背包" + std::to_string(i) + "\",";
    big += "0]";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"info", "{\"dj\":77}"}, {"djl", big}, {"zbl", "[null]"}, {"rw", "[{\"name\":\"每日\"}]"}};
    for (const auto& [part, json] : parts) {
        const std::string body = uploadLiteral(json);
        EXPECT_EQ(
            call(port(0), "/api/ycd/ycd?" + acc + "&dj=77&jt=" + part + "&q=1&u=s1", &body).body,
            "cdcg");
    }
    // ...download whole through the others, each part from another one.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& [part, json] = parts[i];
        EXPECT_EQ(
            call(port(1 + static_cast<int>(i) % 3), "/api/ycd/dd?" + acc + "&jt=" + part + "&q=1")
                .body,
            "dd" + part + "|" + json);
    }
    EXPECT_EQ(call(port(3), "/api/ycd/da?" + acc + "&q=1").body, "da|77");
    // A leaderboard score posted through one reads the same on all.
    const std::string inpa =
        base64Encode("uid=roam1&uname=悟空&upwd=pw1&jf=321&dt=20260101080000&uh=4");
    EXPECT_EQ(call(port(2), "/api/phb/dy2?inpa=" + inpa + "&q=").body, "dysccg");
    const std::string rows = call(port(0), "/api/phb/infody2").body;
    EXPECT_NE(rows.find("悟空=321=4"), std::string::npos) << rows;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(call(port(i), "/api/phb/infody2").body, rows);

    // Every server has verified the password once (and remembers it).
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(call(port(i), "/api/zc/dl?" + acc + "&q=").body, "dlcg");
    }
    // The password changes in the database (an operator's reset, or another
    // instance): no server takes the old one any more, each takes the new one.
    PasswordHasher hasher(HashCost::Test, 1);
    const auto before = store_->findAccount("roam1");
    store_->replacePasswordHash(before->id, before->passwordHash, *hasher.hash("pw2"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(call(port(i), "/api/zc/dl?" + acc + "&q=").body, "dlmmcw") << "server " << i;
        EXPECT_EQ(call(port(i), "/api/zc/dl?" + account("roam1", "pw2") + "&q=").body, "dlcg");
    }
}

// Players uploading their parts round after round, each upload through the
// next server that answers (as a balancer retries another upstream).
class UploadCrowd {
public:
    UploadCrowd(std::vector<int> ports, int players)
        : ports_(std::move(ports)), acked_(players, std::vector<std::string>(4)) {
        alive_.assign(ports_.size(), true);
        for (int p = 0; p < players; ++p) {
            threads_.emplace_back([this, p] { play(p); });
        }
    }
    ~UploadCrowd() { finish(); }

    void finish() {
        stop_ = true;
        for (auto& t : threads_) {
            if (t.joinable()) t.join();
        }
    }
    // Waits until `n` more uploads were acknowledged (false after a minute: stuck).
    bool waitForAcks(int n) {
        std::unique_lock lock(mutex_);
        const int target = acks_ + n;
        return more_.wait_for(lock, std::chrono::seconds(120), [&] { return acks_ >= target; });
    }
    // From now on no upload goes to server i (it is about to go).
    void retire(int i) {
        std::lock_guard lock(mutex_);
        alive_[i] = false;
    }
    // Failures of servers that were never retired: must stay 0.
    int failuresOfLiving() {
        std::lock_guard lock(mutex_);
        return failuresOfLiving_;
    }
    const std::vector<std::vector<std::string>>& acked() const { return acked_; }
    static std::string uid(int p) { return "crowd" + std::to_string(p); }

private:
    void play(int p) {
        static const char* kParts[] = {"info", "djl", "zbl", "rw"};
        const std::string acc = account(uid(p), "pw");
        for (int round = 1, next = p; !stop_; ++round) {
            const int part = round % 4;
            const std::string json = "[\"" + uid(p) + "\"," + std::to_string(round) + ",\"西游\"]";
            const std::string body = uploadLiteral(json);
            // The same upload again until one server acknowledges it.
            for (;;) {
                int server = 0;
                bool retired = false;
                {
                    std::lock_guard lock(mutex_);
                    do {
                        server = next++ % static_cast<int>(ports_.size());
                    } while (!alive_[server]);
                }
                const Reply r = call(ports_[server],
                                     "/api/ycd/ycd?" + acc + "&dj=" + std::to_string(round) +
                                         "&jt=" + kParts[part] + "&q=",
                                     &body);
                std::lock_guard lock(mutex_);
                retired = !alive_[server];
                if (r.status == 200 && r.body == "cdcg") {
                    acked_[p][part] = json;
                    ++acks_;
                    more_.notify_all();
                    break;
                }
                if (!retired) ++failuresOfLiving_;
                if (stop_) return;
            }
        }
    }

    std::vector<int> ports_;
    std::vector<std::vector<std::string>> acked_;
    std::vector<bool> alive_;
    std::mutex mutex_;
    std::condition_variable more_;
    int acks_ = 0;
    int failuresOfLiving_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

TEST_F(ClusterTest, OneKilledAndOneStoppedUnderLoadLoseNoAcknowledgedUpload) {
    constexpr int kPlayers = 12;
    for (int p = 0; p < kPlayers; ++p) makeAccount(UploadCrowd::uid(p), "pw");
    UploadCrowd crowd({port(0), port(1), port(2), port(3)}, kPlayers);
    ASSERT_TRUE(crowd.waitForAcks(100));
    // A crash: requests in flight on it fail and go elsewhere.
    crowd.retire(3);
    servers_[3]->kill();
    ASSERT_TRUE(crowd.waitForAcks(100));
    // A stop: it answers what it holds and exits cleanly.
    crowd.retire(2);
    EXPECT_EQ(servers_[2]->stop(), 0) << servers_[2]->output();
    ASSERT_TRUE(crowd.waitForAcks(100));
    crowd.finish();
    EXPECT_EQ(crowd.failuresOfLiving(), 0);

    // Every part as it was last acknowledged, read through a survivor.
    static const char* kParts[] = {"info", "djl", "zbl", "rw"};
    int checked = 0;
    for (int p = 0; p < kPlayers; ++p) {
        for (int part = 0; part < 4; ++part) {
            const std::string& json = crowd.acked()[p][part];
            if (json.empty()) continue;
            ++checked;
            EXPECT_EQ(call(port(p % 2), "/api/ycd/dd?" + account(UploadCrowd::uid(p), "pw") +
                                            "&jt=" + kParts[part] + "&q=")
                          .body,
                      std::string("dd") + kParts[part] + "|" + json);
        }
    }
    EXPECT_GT(checked, kPlayers);
}

// A raw connection, to hold a request half sent.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::string& s) {
        ASSERT_EQ(::send(fd_, s.data(), s.size(), 0), ssize_t(s.size()));
    }
    std::string readAll() {
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = ::recv(fd_, buf, sizeof buf, 0)) > 0;) out.append(buf, n);
        return out;
    }

private:
    int fd_;
    bool connected_ = false;
};

TEST_F(ClusterTest, StopSignalsDrainThenFinishWhatIsHeld) {
    makeAccount("slow1", "pw");
    servers_[0]->stop();
    // One server with a long drain: a second signal ends it early.
    ServerProcess server(serverBinary(), db_, dir_.path().string(),
                         {"--hash-cost", "test", "--drain-seconds", "600"});
    EXPECT_EQ(call(server.port(), "/healthz").body, "ok");
    EXPECT_EQ(call(server.port(), "/readyz").body, "ready");
    // An upload whose body is half sent when the signals come.
    const std::string body = uploadLiteral("[\"slow\",1]");
    RawConnection held(server.port());
    ASSERT_TRUE(held.connected());
    held.send("POST /api/ycd/ycd?" + account("slow1", "pw") +
              "&dj=5&jt=info&q= HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
              "Connection: close\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 4));
    server.signal(SIGTERM);
    // Draining: not ready for the balancer, but every request still served.
    for (int i = 0; i < 2000 && call(server.port(), "/readyz").status != 503; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(call(server.port(), "/readyz").body, "draining");
    EXPECT_EQ(call(server.port(), "/healthz").body, "ok");
    EXPECT_EQ(call(server.port(), "/api/zc/dl?" + account("slow1", "pw") + "&q=").body, "dlcg");
    // The second: no new connections...
    server.signal(SIGTERM);
    bool refused = false;
    for (int i = 0; i < 2000 && !refused; ++i) {
        refused = !RawConnection(server.port()).connected();
        if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refused);
    // ...but the request held is read to its end and answered, then it exits.
    held.send(body.substr(4));
    const std::string reply = held.readAll();
    EXPECT_NE(reply.find("200"), std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 4), "cdcg") << reply;
    EXPECT_EQ(server.wait(), 0) << server.output();
    EXPECT_EQ(call(port(1), "/api/ycd/dd?" + account("slow1", "pw") + "&jt=info&q=").body,
              "ddinfo|[\"slow\",1]");
}

TEST(SqliteOwnershipTest, ASecondProcessOnTheSameFileIsRefusedWithAReason) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir / "server.db").string();
    ServerProcess first(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
    try {
        ServerProcess second(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
        ADD_FAILURE() << "a second server started on the same SQLite file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another xiyou-server process serves"),
                  std::string::npos)
            << e.what();
    }
    // The support commands still run beside it, and the first serves on.
    EXPECT_EQ(ChildProcess::run({serverBinary(), "history", "nobody", "--db", db}), 1);
    EXPECT_EQ(call(first.port(), "/readyz").body, "ready");
    EXPECT_EQ(first.stop(), 0);
    // Once the first is gone, the file is free.
    ServerProcess again(serverBinary(), db, dir.path().string(), {"--hash-cost", "test"});
    EXPECT_EQ(again.stop(), 0);
}

}  // namespace
}  // namespace xiyou::testing
