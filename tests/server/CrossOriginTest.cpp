// Cross-origin calls from the browser build: the server lets the pages given with
// --allow-origin read its replies, and no other page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "HttpServer.h"
#include "ServerOptions.h"

namespace xiyou::testing {
namespace {

constexpr const char* kPage = "http://127.0.0.1:8360";

// Each test calls start() once with its own list of origins, then ask() as often as it likes. The
// server runs on thread_ from start() until TearDown().
class CrossOriginTest : public ::testing::Test {
protected:
    // Call it at most once per test: a second call would assign to a std::thread that is still
    // joinable, which ends the program.
    void start(std::vector<std::string> origins) {
        HttpLimits limits;
        limits.threads = 2;
        limits.allowOrigins = std::move(origins);
        server_ = std::make_unique<HttpServer>(limits);
        server_->Get("/api/zc/dl", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("dlcg", "text/plain; charset=utf-8");
        });
        // Port 0 lets the system choose a free port. It is stored before the thread starts, so
        // ask() can read it without waiting.
        port_ = server_->bindTo("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->serve(); });
    }
    // The shutdown comes first because join() waits for serve() to return. Both checks let a test
    // end cleanly when start() was not reached.
    void TearDown() override {
        if (server_) server_->shutdown();
        if (thread_.joinable()) thread_.join();
    }
    // An empty origin sends no Origin header at all, rather than an empty one. The result is null
    // when no reply came, so callers assert it before reading from it.
    httplib::Result ask(const std::string& method, const std::string& origin) {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!origin.empty()) headers.emplace("Origin", origin);
        // These are the headers a browser sends ahead of a JSON POST. start() registers only a GET
        // handler, so the answer to OPTIONS has to come from HttpServer itself.
        if (method == "OPTIONS") {
            headers.emplace("Access-Control-Request-Method", "POST");
            headers.emplace("Access-Control-Request-Headers", "content-type");
            httplib::Request req;
            req.method = "OPTIONS";
            req.path = "/api/zc/dl";
            req.headers = headers;
            return client.send(req);
        }
        return client.Get("/api/zc/dl", headers);
    }

    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(CrossOriginTest, OnlyTheGivenOriginsMayReadReplies) {
    start({kPage, "https://game.example"});
    // The refused origins are near misses: one differs from kPage only in its port, another begins
    // with the whole of an allowed origin and would pass a prefix comparison.
    struct Case {
        const char* origin;
        bool allowed;
    } cases[] = {
        {kPage, true},
        {"https://game.example", true},
        {"http://127.0.0.1:8361", false},  // another port is another origin
        {"https://game.example.evil", false},
        {"", false},  // not a browser's cross-origin call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        auto res = ask("GET", c.origin);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "dlcg");  // the reply itself is the same for everyone
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
        // A missing header also reads as "", so only the count tells an absent header from an
        // empty one; it also catches a header sent twice.
        EXPECT_EQ(res->get_header_value_count("Access-Control-Allow-Origin"), c.allowed ? 1u : 0u);
    }
}

TEST_F(CrossOriginTest, APreflightOfAGivenOriginIsAnswered) {
    start({kPage});
    auto res = ask("OPTIONS", kPage);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), kPage);
    // A browser refuses a preflight answer that names the origin twice.
    EXPECT_EQ(res->get_header_value_count("Access-Control-Allow-Origin"), 1u);
    EXPECT_EQ(res->get_header_value_count("Vary"), 1u);
    EXPECT_NE(res->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "Content-Type");

    // A preflight from an unlisted page is judged by the missing header alone; its status is left
    // open.
    auto other = ask("OPTIONS", "http://elsewhere.example");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->get_header_value("Access-Control-Allow-Origin"), "");
}

TEST_F(CrossOriginTest, NoOriginIsAllowedByDefault) {
    start({});
    auto res = ask("GET", kPage);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "");
}

TEST(ServerOptionsAllowOrigin, TakesOriginsAndRefusesOtherText) {
    std::string error;
    auto o = ServerOptions::parse({"--allow-origin", kPage, "--allow-origin", "https://a.example"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->allowOrigins, (std::vector<std::string>{kPage, "https://a.example"}));
    // One bad value for each rule: no scheme, a path after the host, a scheme other than http or
    // https, and no host.
    for (const char* bad :
         {"127.0.0.1:8360", "http://a.example/page", "ftp://a.example", "http://"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ServerOptions::parse({"--allow-origin", bad}, error));
        EXPECT_NE(error.find("--allow-origin"), std::string::npos);
    }
}

}  // namespace
}  // namespace xiyou::testing
