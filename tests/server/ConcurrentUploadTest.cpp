// Devices uploading to one account at once: each version of the cloud copy
// holds the four parts of one upload, never a mix of two.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace xiyou::testing {
namespace {

using ConcurrentUploadTest = ServerFixture;

constexpr const char* kParts[] = {"info", "djl", "zbl", "rw"};

TEST_P(ConcurrentUploadTest, FiftyDevicesAtOnceLeaveAWholeCopyOfOne) {
    makeAccount("acc1", "pw1");
    constexpr int kDevices = 50;
    std::atomic<int> ready{0};
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> senders;
    // Every part of every device at once: the parts of the devices interleave.
    for (int d = 0; d < kDevices; ++d) {
        for (const char* part : kParts) {
            senders.emplace_back([&, d, part] {
                httplib::Client c("127.0.0.1", port_);
                c.set_read_timeout(60, 0);
                ++ready;
                while (ready.load() < kDevices * 4) std::this_thread::yield();
                const std::string target =
                    "/api/ycd/ycd?uid=acc1&uname=acc1&upwd=pw1&dj=" + std::to_string(d + 1) +
                    "&jt=" + part + "&q=&u=device" + std::to_string(d);
                // A connection the server closed (all come from one address
                // here) is tried again, as a player would press again.
                for (int attempt = 0; attempt < 50; ++attempt) {
                    auto r =
                        c.Post(target.c_str(), literal("{\"device\":" + std::to_string(d) + "}"),
                               "application/json");
                    if (r) {
                        if (r->body == "cdcg") ++acknowledged;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
    }
    for (auto& t : senders) t.join();
    ASSERT_EQ(acknowledged.load(), kDevices * 4);

    // The current copy is one device's, whole.
    std::string device;
    int mixed = 0;
    for (const char* part : kParts) {
        const auto p = store_->currentPart(1, "", part);
        ASSERT_TRUE(p) << part;
        if (device.empty()) device = p->body;
        mixed += p->body != device;
    }
    EXPECT_EQ(mixed, 0) << "parts of two uploads in the current copy";
    std::printf("figure mixed_current_copies_over_50_devices %d parts\n", mixed);
    // Every version kept holds all four parts of its upload.
    const auto versions = store_->history(1, std::string());
    ASSERT_FALSE(versions.empty());
    for (const VersionSummary& v : versions) {
        EXPECT_EQ(v.parts.size(), 4u) << "version " << v.version;
    }
    // Every upload became a version; a part sent again after its reply was
    // lost (the connection closed under the per-address cap) may make its
    // upload whole a second time, never a mix.
    EXPECT_GE(versions.back().version, kDevices);
}

TEST_P(ConcurrentUploadTest, AnUploadBecomesCurrentOnlyWhenAllFourArrived) {
    makeAccount("acc1", "pw1");
    const auto named = [&](const char* part, const std::string& json, const std::string& u) {
        return post(
            std::string("/api/ycd/ycd?uid=acc1&uname=acc1&upwd=pw1&dj=5&jt=") + part + "&q=&u=" + u,
            literal(json));
    };
    for (const char* part : {"info", "djl", "zbl"}) {
        ASSERT_EQ(named(part, "[1]", "first").body, "cdcg");
    }
    EXPECT_EQ(download("acc1", "pw1", "djl").body, "ddk") << "three of four are not a copy";
    ASSERT_EQ(named("rw", "[1]", "first").body, "cdcg");
    EXPECT_EQ(download("acc1", "pw1", "djl").body, "dddjl|[1]");
    EXPECT_EQ(level("acc1", "pw1").body, "da|5");
    // A name outside the account characters is refused.
    EXPECT_EQ(named("info", "[2]", "A.b").body, "cdsb");
    EXPECT_EQ(named("info", "[2]", "").body, "cdsb");
    // A client that names no upload is still served, by time as before.
    ASSERT_EQ(upload("acc1", "pw1", "djl", "[3]").body, "cdcg");
    EXPECT_EQ(download("acc1", "pw1", "djl").body, "dddjl|[3]");
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentUploadTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
