/*
 * Checks two pieces of logic by plain calls, with no server or database: how uploaded parts are
 * gathered into numbered versions, and how a command line becomes options. The version test feeds
 * each result of advance back in as the next head, then tries single steps from heads it writes
 * out by hand. The options test passes argument lists to the parser and expects either filled
 * options or an empty result.
 */
#include <gtest/gtest.h>

#include "SaveVersions.h"
#include "ServerOptions.h"

namespace xiyou {
namespace {

using saveversions::advance;
using saveversions::ZoneHead;

TEST(SaveVersionsTest, PartsSentTogetherJoinOneVersion) {
    auto h = advance(std::nullopt, "info", 100);
    EXPECT_EQ(h.version, 1);
    h = advance(h, "djl", 101);
    h = advance(h, "zbl", 101);
    // 159 is 59 seconds after the first part and still joins. From the same start, 160 below opens
    // version 2, so a full 60 seconds is already too late.
    h = advance(h, "rw", 159);
    EXPECT_EQ(h.version, 1);
    // One bit for each of the four parts: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(h.parts, 15);
    // A part the version already holds, the minute past, or a clock set back: a new version.
    EXPECT_EQ(advance(ZoneHead{1, 100, 1}, "info", 101).version, 2);
    EXPECT_EQ(advance(ZoneHead{1, 100, 1}, "djl", 160).version, 2);
    EXPECT_EQ(advance(ZoneHead{1, 100, 1}, "djl", 99).version, 2);
    // Version 0 stands for no version yet. Time 5 is within the minute and rw is not held, but the
    // upload must open version 1 rather than join 0.
    EXPECT_EQ(advance(ZoneHead{0, 0, 0}, "rw", 5).version, 1);
}

TEST(ServerOptionsTest, ParsesServeAndTheSupportCommands) {
    std::string err;
    auto o = ServerOptions::parse({"--listen", "0.0.0.0:9000", "--db", "sqlite:/x.db",
                                   "--hash-cost", "test", "--threads", "16"},
                                  err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->host, "0.0.0.0");
    EXPECT_EQ(o->port, 9000);
    EXPECT_EQ(o->databaseSpec(), "sqlite:/x.db");
    EXPECT_EQ(o->hashCost, HashCost::Test);
    EXPECT_EQ(o->threads, 16u);

    o = ServerOptions::parse({}, err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->hashCost, HashCost::Interactive);  // production unless asked otherwise
    EXPECT_EQ(o->port, 8089);

    // An empty zone is a real value here and must come back as an empty string, not as a zone left
    // out.
    o = ServerOptions::parse({"restore", "acc1", "--zone", "", "--version", "3"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->command, ServerOptions::Command::Restore);
    EXPECT_EQ(o->zone, std::string(""));
    EXPECT_EQ(o->version, 3);

    // Each list breaks one rule, such as a port above 65535, an option without its value, a
    // restore without a version, or a serving option given to history.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--listen", "9000"},
                                               {"--listen", "h:70000"},
                                               {"--threads", "-1"},
                                               {"--db"},
                                               {"--zone", "1"},
                                               {"history"},
                                               {"restore", "acc1", "--zone", "1"},
                                               {"restore", "acc1", "--version", "0", "--zone", ""},
                                               {"history", "acc1", "--hash-cost", "test"},
                                               {"--bogus", "1"}}) {
        EXPECT_FALSE(ServerOptions::parse(bad, err)) << bad[0];
    }
}

}  // namespace
}  // namespace xiyou
