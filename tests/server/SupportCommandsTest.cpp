// History and restore of cloud copies: what support runs to undo an upload
// that wiped a player's progress.
#include <sstream>

#include "SupportCommands.h"
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

// Saves go in through HTTP as a player's would, while the support functions are called directly on
// the same store the running server uses.
class SupportCommandsTest : public ServerFixture {
protected:
    // The settable clock is not moved between the four uploads, so they join in one version. With
    // the tag good, info is stored as ["good-info"].
    void uploadSave(const std::string& tag, const std::string& level) {
        for (const char* part : {"info", "djl", "zbl", "rw"}) {
            ASSERT_EQ(upload("player9", "pw", part, "[\"" + tag + "-" + part + "\"]", level).body,
                      "cdcg");
        }
    }
};

TEST_P(SupportCommandsTest, FourPartsSentTogetherAreOneVersion) {
    makeAccount("player9", "pw");
    uploadSave("a", "80");
    clock_.advance(30);
    // A second info within the minute is a new save, not part of the first.
    ASSERT_EQ(upload("player9", "pw", "info", "[\"b-info\"]", "81").body, "cdcg");
    // The empty string picks the zone with the empty name, the one uploads use by default.
    const auto versions = store_->history(store_->findAccount("player9")->id, std::string());
    ASSERT_EQ(versions.size(), 2u);
    // History runs from the oldest version to the newest, so index 0 is version 1.
    EXPECT_EQ(versions[0].parts.size(), 4u);
    EXPECT_EQ(versions[0].level, "80");
    EXPECT_EQ(versions[1].parts, std::vector<std::string>{"info"});
    EXPECT_EQ(versions[1].level, "81");
}

TEST_P(SupportCommandsTest, HistoryListsVersionsAndRestoreUndoesAWipe) {
    makeAccount("player9", "pw");
    uploadSave("good", "80");
    clock_.advance(3600);
    uploadSave("wiped", "1");

    std::ostringstream out, err;
    ASSERT_EQ(printHistory(*store_, "player9", std::string(), out, err), 0) << err.str();
    const std::string listing = out.str();
    EXPECT_NE(listing.find("zone \"\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("info djl zbl rw"), std::string::npos) << listing;
    // The level is set to the right in five columns with two spaces after it, so 80 has three
    // spaces before it and 1 has four.
    EXPECT_NE(listing.find("   80  "), std::string::npos) << listing;
    EXPECT_NE(listing.find("    1  "), std::string::npos) << listing;

    std::ostringstream rout, rerr;
    ASSERT_EQ(restoreVersion(*store_, "player9", "", 1, clock_.unixSeconds(), rout, rerr), 0)
        << rerr.str();
    // Versions 1 and 2 exist already, so the restored copy of 1 takes number 3.
    EXPECT_NE(rout.str().find("version 1 is current again as version 3"), std::string::npos)
        << rout.str();
    // Reading through the server shows that it serves the restored parts at once, without a
    // restart.
    for (const char* part : {"info", "djl", "zbl", "rw"}) {
        EXPECT_EQ(download("player9", "pw", part).body,
                  std::string("dd") + part + "|[\"good-" + part + "\"]");
    }
    EXPECT_EQ(level("player9", "pw").body, "da|80");
    // The wiped version is still there: the restore itself can be undone.
    const auto versions = store_->history(store_->findAccount("player9")->id, std::string());
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[1].level, "1");
}

// Version 2 holds only info. Restoring it takes info from version 2 and rw from version 1, the
// newest rw at that point; nothing comes from version 3.
TEST_P(SupportCommandsTest, RestoreOfAPartialVersionTakesEachPartAsItWasThen) {
    makeAccount("player9", "pw");
    uploadSave("one", "10");
    // Two minutes are more than the minute in which parts join, so each save here gets its own
    // version.
    clock_.advance(120);
    ASSERT_EQ(upload("player9", "pw", "info", "[\"two-info\"]", "11").body, "cdcg");
    clock_.advance(120);
    uploadSave("three", "12");
    std::ostringstream out, err;
    ASSERT_EQ(restoreVersion(*store_, "player9", "", 2, clock_.unixSeconds(), out, err), 0);
    EXPECT_EQ(download("player9", "pw", "info").body, "ddinfo|[\"two-info\"]");
    EXPECT_EQ(download("player9", "pw", "rw").body, "ddrw|[\"one-rw\"]");
}

TEST_P(SupportCommandsTest, UnknownAccountsAndVersionsAreRefused) {
    makeAccount("player9", "pw");
    uploadSave("x", "5");
    std::ostringstream out, err;
    // With nullopt no zone is chosen, unlike the empty string, which names one.
    EXPECT_EQ(printHistory(*store_, "ghost", std::nullopt, out, err), 1);
    EXPECT_EQ(restoreVersion(*store_, "ghost", "", 1, 0, out, err), 1);
    EXPECT_EQ(restoreVersion(*store_, "player9", "", 7, 0, out, err), 1);
    // Version 1 exists in the empty zone but not in zone 1, since versions belong to a zone.
    EXPECT_EQ(restoreVersion(*store_, "player9", "1", 1, 0, out, err), 1);
    // All the calls above write to the same error stream, so the message is searched for within
    // the whole text.
    EXPECT_NE(err.str().find("version 7 is not kept"), std::string::npos) << err.str();
    // The refused restores must leave the current copy as it was.
    EXPECT_EQ(download("player9", "pw", "info").body, "ddinfo|[\"x-info\"]");
}

// Runs every test above once per backend. Without PostgreSQL its half is skipped in SetUp, not
// failed.
INSTANTIATE_TEST_SUITE_P(Backends, SupportCommandsTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
