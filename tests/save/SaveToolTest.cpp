// The save checker and dumper, run as the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "save/SaveTestSupport.h"

namespace xiyou {
namespace {

using testing::gameOn;
using testing::slurpFile;
using testing::TempDir;
using testing::writeFile;

// Status stays at -1 when the tool did not exit by itself, for instance when a signal ended it, so
// it matches none of the exit codes the tests expect.
struct ToolRun {
    int status = -1;
    std::string out;
};

class SaveToolTest : public ::testing::Test {
protected:
    // Without XIYOU_TOOLS_DIR the path stays empty and, like a path where no file exists, skips
    // the test instead of failing it.
    void SetUp() override {
        const char* dir = std::getenv("XIYOU_TOOLS_DIR");
        tool_ = dir ? std::filesystem::path(dir) / "xiyou-save" : std::filesystem::path();
        if (tool_.empty() || !std::filesystem::exists(tool_))
            GTEST_SKIP() << "xiyou-save not built";
    }

    // The pass phrase is the default one of gameOn, so the tool can read what those games wrote.
    // The command goes through a shell, so callers put paths in single quotes. Errors are merged
    // into out, where a test can look for messages of either stream.
    ToolRun run(const std::string& args) {
        ToolRun r;
        const std::string cmd =
            "XIYOU_SAVE_PASSPHRASE=testkey '" + tool_.string() + "' " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        std::size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
        // and WEXITSTATUS turns it back into 2.
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    // Maps each file name to the file's bytes, so comparing two snapshots shows a file added,
    // removed, renamed or altered. A file rewritten with the same bytes goes unnoticed.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            m[e.path().filename().string()] = slurpFile(e.path());
        }
        return m;
    }

    std::filesystem::path tool_;
    TempDir dir;
    SettableClock clock;
};

TEST_F(SaveToolTest, CheckReportsEachFileAndChangesNothing) {
    {
        auto g = gameOn(clock, dir.path());
        g->saves.duqvshujv_all();
        g->ggInfo.playerData.upwd = "secret-pw";
        g->ggInfo.playerData.uname = "悟空";
        g->saves.baocunshujv_info();
        g->saves.baocunshujv_renwu();
        ASSERT_TRUE(g->saves.flushSaves());
    }
    ToolRun r = run("check '" + dir.path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("save-info.json: good"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("save-djl.json: good"), std::string::npos) << r.out;
    // A record that was not written yet is no failure: the exit status above is still 0.
    EXPECT_NE(r.out.find("save-zbl.json: missing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("save-rw.json: good"), std::string::npos) << r.out;

    std::string bytes = slurpFile(dir.path() / "save-djl.json");
    // Flipping one bit keeps the length, so only a check of the content can notice the damage.
    bytes[bytes.size() / 2] ^= 0x10;
    writeFile(dir.path() / "save-djl.json", bytes);
    // Plain, well-formed JSON gets as far as the check of its shape, where an object in place of a
    // list is turned down. The record damaged above already fails authentication.
    writeFile(dir.path() / "save-rw.json", "{\"not\":\"a list\"}");
    // Taken after the damage is done, so the comparison below covers the work of check alone.
    const auto before = snapshot();
    r = run("check '" + dir.path().string() + "' --zone 1");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("save-djl.json: unreadable: authentication failed"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("save-rw.json: unreadable: wrong shape"), std::string::npos) << r.out;
    EXPECT_EQ(snapshot(), before);  // nothing moved, finished or written

    // Zone 2 has files of its own, with the suffix 1, so the damage in zone 1 does not touch this
    // status.
    r = run("check '" + dir.path().string() + "' --zone 2");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("save-info1.json: missing"), std::string::npos) << r.out;

    r = run("dump '" + (dir.path() / "save-info.json").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"uname\": \"悟空\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("secret-pw"), std::string::npos) << "the password is masked";
    r = run("dump '" + (dir.path() / "save-info.json").string() + "' --show-secrets");
    EXPECT_NE(r.out.find("secret-pw"), std::string::npos);
    r = run("dump '" + (dir.path() / "save-djl.json").string() + "'");
    EXPECT_NE(r.status, 0);
    // Status 2 stands for a command line the tool cannot make sense of, as opposed to the 1 of a
    // request it refuses.
    EXPECT_EQ(run("frobnicate x").status, 2);
}

TEST_F(SaveToolTest, CheckListsSetAsideCopiesAndRestorePutsOneBack) {
    {
        auto g = gameOn(clock, dir.path());
        g->saves.duqvshujv_all();
        // A level the defaults do not have tells the saved hero from a new one at the end.
        g->ggInfo.playerData.dj = 56;
        g->saves.baocunshujv_info();
        ASSERT_TRUE(g->saves.flushSaves());
    }
    const std::string good = slurpFile(dir.path() / "save-info.json");
    ToolRun r = run("check '" + dir.path().string() + "'");
    EXPECT_NE(r.out.find("set aside: none"), std::string::npos) << r.out;

    // A start with another pass phrase sets the record aside and plays on
    // the defaults, which it writes.
    {
        auto g = gameOn(clock, dir.path(), "another");
        g->saves.duqvshujv_all();
        ASSERT_FALSE(g->saves.lastLoad(SaveFile::Info).movedTo.empty());
        g->saves.baocunshujv_info();
        ASSERT_TRUE(g->saves.flushSaves());
    }
    // The clock has not moved since the load that set the record aside, so its seconds still give
    // the suffix of the name.
    const std::string aside = "save-info.json.corrupt-" + std::to_string(clock.unixSeconds());
    r = run("check '" + dir.path().string() + "'");
    EXPECT_NE(r.out.find("set aside: " + aside + " (" + std::to_string(good.size()) +
                         " bytes, reads with this pass phrase)"),
              std::string::npos)
        << r.out;

    // Wrong zone, unknown names and paths outside the directory change nothing.
    const auto before = snapshot();
    // These three are complete command lines, refused with 1: the copy belongs to zone 1, a live
    // save is no set-aside copy, and a path is not a bare name.
    EXPECT_EQ(run("restore '" + dir.path().string() + "' --zone 2 " + aside).status, 1);
    EXPECT_EQ(run("restore '" + dir.path().string() + "' --zone 1 save-info.json").status, 1);
    EXPECT_EQ(
        run("restore '" + dir.path().string() + "' --zone 1 /etc/save-info.json.corrupt-1").status,
        1);
    EXPECT_EQ(run("restore '" + dir.path().string() + "' " + aside).status, 2);  // no zone
    EXPECT_EQ(snapshot(), before);

    clock.advance(60);
    r = run("restore '" + dir.path().string() + "' --zone 1 " + aside);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("restored " + aside + " as save-info.json"), std::string::npos) << r.out;
    // Equal bytes mean the copy was put back as it was, not decrypted and saved anew.
    EXPECT_EQ(slurpFile(dir.path() / "save-info.json"), good);
    // The copy is moved, not duplicated, so its old name is gone.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / aside));
    // The defaults it replaced are set aside in turn, and the hero is back.
    EXPECT_NE(r.out.find("the file it replaced is kept as save-info.json.corrupt-"),
              std::string::npos)
        << r.out;
    auto g = gameOn(clock, dir.path());
    g->saves.duqvshujv_info();
    EXPECT_EQ(g->ggInfo.playerData.dj, 56);
}

}  // namespace
}  // namespace xiyou

namespace xiyou {
namespace {

// Adds nothing to the fixture but a suite name of its own; the skip, the tool and the directory
// are inherited.
class SaveToolBundleTest : public SaveToolTest {};

TEST_F(SaveToolBundleTest, ExportFromTheShellAndImportIntoTheOtherZone) {
    {
        auto g = gameOn(clock, dir.path());
        g->saves.duqvshujv_all();
        g->ggInfo.playerData.dj = 31;
        g->saves.baocunshujv_info();
        ASSERT_TRUE(g->saves.flushSaves());
    }
    // The bundle lies in the save directory itself, so it shows up in the second snapshot and is
    // erased there before the two are compared.
    const auto bundle = dir.path() / "out.txt";
    const auto before = snapshot();
    ToolRun r = run("export '" + dir.path().string() + "' --out '" + bundle.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("level 31"), std::string::npos) << r.out;
    auto after = snapshot();
    after.erase("out.txt");
    EXPECT_EQ(after, before) << "an export changes no save";

    r = run("import '" + dir.path().string() + "' --zone 2 '" + bundle.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    auto g = gameOn(clock, dir.path());
    // Zones count from 1 on the command line and from 0 in the game, so zone 2 is "1" here. It
    // must be set before the load, which reads the record of the current zone.
    g->saves.setZone("1");
    g->saves.duqvshujv_info();
    EXPECT_EQ(g->ggInfo.playerData.dj, 31);

    // Cut to its first 50 bytes, the bundle must be refused with a message that calls it damaged.
    writeFile(bundle, slurpFile(bundle).substr(0, 50));
    r = run("import '" + dir.path().string() + "' '" + bundle.string() + "'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("已损坏"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace xiyou
