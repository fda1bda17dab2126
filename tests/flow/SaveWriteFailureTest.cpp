// Failed save writes are told, retried and never lose the session's progress;
// quitting while they fail asks first; things in the way are moved aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "flow/SaveWriteNotice.h"
#include "save/SaveStore.h"
#include "support/CityEntry.h"
#include "support/Finger.h"
#include "support/TestGame.h"

namespace xiyou {
namespace {

// Write errors are injected through the store's fault hook, and the tests watch how the game
// reports, retries and recovers from them. The fixture sets failWith to choose the error, changes
// the hero's level to have something to save, then lets turn() or flushSaves() attempt the commit.
// Loop time and t.clock are moved separately, which lets the retry waits be tested exactly.
// restart() loads a second Game from the same directory, so its values show what reached the disk
// and not what the first game holds in memory.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SaveWriteFailureTest : public ::testing::Test {
protected:
    testing::TestGame t;
    Game& g = *t.game;
    SaveWriteNotice& notice = g.saveWriteNotice();
    int tries = 0;     // commits that reached the disk
    int failWith = 0;  // the error every write fails with (0: none)

    // The hook goes in after the city is entered, so saves made on the way there are neither
    // counted nor failed.
    void SetUp() override {
        testing::enterFirstZoneCity(g);
        // Returning true makes the step fail, with errno giving the reason. The "open" step is
        // counted before failWith is looked at, so tries grows for failing and succeeding commits
        // alike.
        g.saves.store().fault = [this](std::string_view step) {
            if (step == "open") ++tries;
            if (failWith == 0 || step != "write") return false;
            errno = failWith;
            return true;
        };
    }
    void changeLevel(double dj) {
        g.ggInfo.playerData.dj = dj;
        g.saves.baocunshujv_info();
    }
    // This moves the loop by one frame but leaves t.clock alone. The retry waits follow t.clock,
    // so turns by themselves do not use them up.
    void turn() { g.loop.advance(1.0 / 60); }
    std::unique_ptr<Game> restart() {
        GameOptions o;
        o.dataDir = t.dir.path();
        o.settings.savePassphrase = "testkey";
        auto again = std::make_unique<Game>(t.clock, std::move(o));
        again->saves.duqvshujv_all();
        return again;
    }
};

TEST_F(SaveWriteFailureTest, AFullDiskIsToldRetriedWithBackOffAndThePlayLostNowhere) {
    ASSERT_FALSE(notice.bannerShown());
    failWith = ENOSPC;
    changeLevel(37);
    turn();
    ASSERT_TRUE(g.saves.writeFailing());
    EXPECT_TRUE(notice.bannerShown());
    EXPECT_EQ(notice.bannerLabel().text, "存档写入失败：磁盘已满");
    // The banner takes no press: the city under it still does.
    EXPECT_NE(g.tree.hitTest(notice.bannerLabel().globalRect().center()), &notice.bannerLabel());

    // The next turn tries again; then the tries wait 1, 2, 4 ... seconds.
    auto triedAfter = [&](std::int64_t seconds, int turns = 1) {
        // The counter is cleared first, so the result tells only of tries made in these turns.
        tries = 0;
        t.clock.advance(seconds);
        for (int i = 0; i < turns; ++i) turn();
        return tries > 0;
    };
    EXPECT_TRUE(triedAfter(0));
    EXPECT_FALSE(triedAfter(0, 30)) << "tried again before its wait was over";
    EXPECT_TRUE(triedAfter(1));
    // Counted from the immediate retry at 0 s, the tries come at 1, 3 and 7 s. Nothing happens at
    // 2 s or 6 s, because the waits of 2 and 4 s still have a second to go.
    EXPECT_FALSE(triedAfter(1));
    EXPECT_TRUE(triedAfter(1));
    EXPECT_FALSE(triedAfter(3));
    EXPECT_TRUE(triedAfter(1));
    EXPECT_EQ(g.ggInfo.playerData.dj, 37);  // memory keeps the progress meanwhile

    // Space comes back: the next try writes everything and the banner goes.
    failWith = 0;
    changeLevel(38);
    // Moving the clock by the longest possible wait makes a retry due however far the back-off has
    // grown.
    t.clock.advance(GameSaves::kMaxRetrySeconds);
    turn();
    EXPECT_FALSE(g.saves.writeFailing());
    EXPECT_FALSE(notice.bannerShown());
    EXPECT_EQ(restart()->ggInfo.playerData.dj, 38);
}

TEST_F(SaveWriteFailureTest, TheReasonIsToldInPlainWords) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "存档写入失败：磁盘已满"},         {EDQUOT, "存档写入失败：磁盘已满"},
        {EACCES, "存档写入失败：没有写入权限"},     {EROFS, "存档写入失败：没有写入权限"},
        {EISDIR, "存档写入失败：有文件挡住了存档"}, {EIO, "存档写入失败：无法写入存档文件"},
    };
    double dj = 10;
    for (const auto& c : cases) {
        failWith = c.error;
        // A new level on each pass, 11 to 16, leaves something unsaved. flushSaves() then tries at
        // once although the clock stands still and the previous pass failed, so the banner must
        // change to the latest error.
        changeLevel(++dj);
        ASSERT_FALSE(g.saves.flushSaves());
        EXPECT_EQ(notice.bannerLabel().text, c.text) << c.error;
        EXPECT_TRUE(notice.bannerShown());
    }
}

TEST_F(SaveWriteFailureTest, QuittingWhileSavesFailAsksFirst) {
    EXPECT_TRUE(g.requestQuit()) << "saves that write need no question";
    failWith = ENOSPC;
    changeLevel(12);
    EXPECT_FALSE(g.requestQuit());
    ASSERT_TRUE(notice.quitConfirm().isOpen());
    EXPECT_TRUE(testing::Finger(g.tree).tap(notice.quitConfirm(), "btnQuitCancel"));
    EXPECT_FALSE(notice.quitConfirm().isOpen());
    EXPECT_FALSE(g.quitConfirmed());

    // Asked again, the player quits all the same.
    EXPECT_FALSE(g.requestQuit());
    EXPECT_TRUE(testing::Finger(g.tree).tap(notice.quitConfirm(), "btnQuitAnyway"));
    EXPECT_TRUE(g.quitConfirmed());
    // Writes still fail here, yet the quit goes ahead without a second question because the
    // earlier answer is remembered.
    EXPECT_TRUE(g.requestQuit());
}

TEST_F(SaveWriteFailureTest, TheQuestionGoesWhenTheSavesComeThrough) {
    failWith = ENOSPC;
    changeLevel(12);
    ASSERT_FALSE(g.requestQuit());
    failWith = 0;
    // If the first flush does not succeed, the level is changed and a second flush decides. The
    // comma expression takes the value of that last call.
    ASSERT_TRUE(g.saves.flushSaves() || (changeLevel(13), g.saves.flushSaves()));
    EXPECT_FALSE(notice.quitConfirm().isOpen());
    EXPECT_TRUE(g.requestQuit());
}

// A stale directory where a backup, a staging file or the journal goes is
// moved aside: the commit goes through, this run and every later one.
TEST_F(SaveWriteFailureTest, AThingInTheWayOfTheStagingFilesIsMovedAside) {
    const auto dir = t.dir.path();
    for (const char* blocker :
         {"save-info.json.bak", "save-djl.json.bak", "save-journal.bin", "save-info.json.tmp"}) {
        SCOPED_TRACE(blocker);
        std::error_code ec;
        // An earlier commit may have left a real file under this name, and create_directories
        // could not build a path through it.
        std::filesystem::remove_all(dir / blocker, ec);
        // The child keeps the directory from being empty, so a plain remove cannot clear it, and
        // it later proves that the content was moved and not deleted.
        std::filesystem::create_directories(dir / blocker / "inside");
        changeLevel(g.ggInfo.playerData.dj + 1);
        g.daojvlan.changeCount("dj-bt", 1);
        g.saves.baocunshujv_daojulan();
        ASSERT_TRUE(g.saves.flushSaves()) << g.saves.lastWriteError();
        EXPECT_FALSE(notice.bannerShown());
        // += appends to the name without a separator, giving for example
        // save-journal.bin.in-the-way next to the original.
        std::filesystem::path aside = dir / blocker;
        aside += ".in-the-way";
        EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
        std::filesystem::remove_all(aside, ec);
        auto again = restart();
        EXPECT_EQ(again->ggInfo.playerData.dj, g.ggInfo.playerData.dj);
        EXPECT_EQ(again->daojvlan.countOf("dj-bt"), g.daojvlan.countOf("dj-bt"));
    }
}

TEST_F(SaveWriteFailureTest, ALinkAtABackupIsNeverWrittenThrough) {
    changeLevel(20);
    ASSERT_TRUE(g.saves.flushSaves());
    const auto dir = t.dir.path();
    // The link's target lies beside the data directory, outside it, so the test removes it itself
    // at the end.
    const auto outside = dir.parent_path() / (dir.filename().string() + "-outside");
    { std::ofstream(outside) << "not a save"; }
    std::filesystem::remove(dir / "save-info.json.bak");
    std::filesystem::create_symlink(outside, dir / "save-info.json.bak");
    changeLevel(21);
    ASSERT_TRUE(g.saves.flushSaves()) << g.saves.lastWriteError();
    // Opening the backup path for writing would follow the link and replace this text.
    EXPECT_EQ(slurp(outside), "not a save");
    EXPECT_EQ(restart()->ggInfo.playerData.dj, 21);
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace xiyou
