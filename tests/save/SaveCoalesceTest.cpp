// Coalesced saves: one commit per loop turn; a write of only a task counter
// or of the same bytes again waits for the next real change, a few seconds,
// or an explicit flush (pause, background, quit).
#include <gtest/gtest.h>

#include "save/GameSaves.h"
#include "save/SaveTestSupport.h"

namespace xiyou {
namespace {

using testing::gameOn;
using testing::TempDir;

class SaveCoalesceTest : public ::testing::Test {
public:
    // Members are built in this order, so the directory and the clock exist before the game that
    // uses them, and they are destroyed after it.
    TempDir dir;
    SettableClock clock;
    std::unique_ptr<Game> game = gameOn(clock, dir.path());
    GameSaves& saves() { return game->saves; }
    // A second game loads from the same directory while the first one lives on. Comparing the two
    // shows what really reached the disk, not what is only held in memory.
    std::unique_ptr<Game> restart() {
        auto g = gameOn(clock, dir.path());
        g->saves.duqvshujv_all();
        return g;
    }
    // Puts all four files on disk first, so that a test starts with nothing outstanding. The
    // baseline is read last, which keeps this first commit out of newCommits().
    void SetUp() override {
        saves().duqvshujv_all();
        saves().baocunshujv_info();
        saves().baocunshujv_daojulan();
        saves().baocunshujv_zhuangbeilan();
        saves().baocunshujv_renwu();
        ASSERT_TRUE(saves().flushSaves());
        commits = saves().commitCount();
    }
    // One handler on the loop, as a timer of the next turn runs it.
    void handler(const std::function<void()>& fn) {
        // The timer is due at once, and the advance runs it inside a loop turn. Whatever it asked
        // to save is decided when that turn ends.
        game->loop.after(0, {}, fn);
        game->loop.advance(0.1);
    }
    std::uint64_t newCommits() const { return game->saves.commitCount() - commits; }
    std::uint64_t commits = 0;
};

TEST_F(SaveCoalesceTest, EveryHandlerOfOneLoopTurnGoesOutInOneCommit) {
    for (int i = 0; i < 3; ++i) {
        // The timers are due at 0, 0.01 and 0.02 seconds, so all three fall inside the single
        // advance of 0.5 below and share its commit.
        game->loop.after(0.01 * i, {}, [this, i] {
            game->ggInfo.playerData.jy += 10;
            saves().baocunshujv_info();
            if (i == 1) {
                game->daojvlan.changeCount("dj-lszzd", 2);  // asks for the inventory itself
            }
        });
    }
    game->loop.advance(0.5);
    EXPECT_EQ(newCommits(), 1u);
    EXPECT_FALSE(saves().savesPending());
    auto next = restart();
    EXPECT_EQ(next->ggInfo.playerData.jy, game->ggInfo.playerData.jy);
    EXPECT_EQ(next->daojvlan.countOf("dj-lszzd"), game->daojvlan.countOf("dj-lszzd"));
}

TEST_F(SaveCoalesceTest, ATaskCounterWaitsForTheNextRealChangeAndGoesOutWithIt) {
    // Twenty turns that each touch only the counter must leave the write waiting, not cause twenty
    // commits.
    for (int i = 0; i < 20; ++i) handler([this] { game->ggInfo.SetRenWuAdd("伤害数", 5); });
    EXPECT_EQ(newCommits(), 0u);
    EXPECT_TRUE(saves().writesDeferred());
    // Experience is a real change. Its commit takes the waiting task file along, so the count
    // rises by one and nothing stays pending.
    handler([this] {
        game->ggInfo.playerData.jy += 1;
        saves().baocunshujv_info();
    });
    EXPECT_EQ(newCommits(), 1u);
    EXPECT_FALSE(saves().savesPending());
    EXPECT_EQ(restart()->ggInfo.GetRenWu("伤害数"), game->ggInfo.GetRenWu("伤害数"));
}

TEST_F(SaveCoalesceTest, AWaitingWriteGoesOutAfterItsDelayOrAtAnExplicitFlush) {
    struct Case {
        const char* name;
        std::function<void(SaveCoalesceTest&)> release;
    };
    const Case cases[] = {
        {"the delay",
         [](SaveCoalesceTest& t) {
             // The clock runs out the wait, but the write goes out only once a loop turn looks at
             // it, hence both calls.
             t.clock.advance(GameSaves::kDeferredWriteSeconds);
             t.game->loop.advance(0.1);
         }},
        {"the clock set back",
         [](SaveCoalesceTest& t) {
             // An hour backwards also ends the wait. Otherwise the write could be held until the
             // clock had caught up again.
             t.clock.advance(-3600);
             t.game->loop.advance(0.1);
         }},
        {"going to the background", [](SaveCoalesceTest& t) { t.saves().saveAtExit(); }},
        {"the pause",
         [](SaveCoalesceTest& t) {
             t.game->loop.setPaused(true);
             t.game->loop.advance(0.1);
             t.game->loop.setPaused(false);
         }},
    };
    for (const Case& c : cases) {
        // The cases share one game, so each counts from its own start. The counter grows by 7
        // every time, which gives each case something new to write.
        const auto before = newCommits();
        handler([this] { game->ggInfo.SetRenWuAdd("伤害数", 7); });
        // One second short of the delay, the write must still be waiting. This proves that the
        // release below is what lets it go.
        clock.advance(GameSaves::kDeferredWriteSeconds - 1);
        game->loop.advance(0.1);
        EXPECT_EQ(newCommits(), before) << c.name;
        c.release(*this);
        EXPECT_EQ(newCommits(), before + 1) << c.name;
        EXPECT_FALSE(saves().savesPending()) << c.name;
        EXPECT_EQ(restart()->ggInfo.GetRenWu("伤害数"), game->ggInfo.GetRenWu("伤害数")) << c.name;
    }
}

TEST_F(SaveCoalesceTest, AskingToSaveWhatIsAlreadyOnDiskWritesNothing) {
    handler([this] {
        saves().baocunshujv_daojulan();
        saves().baocunshujv_zhuangbeilan();
    });
    // Inventory and bar match their files, so the request is dropped altogether and nothing is
    // left waiting.
    EXPECT_EQ(newCommits(), 0u);
    EXPECT_FALSE(saves().savesPending());
    // The unchanged record waits (it refreshes the time of presence later).
    handler([this] { saves().baocunshujv_info(); });
    EXPECT_EQ(newCommits(), 0u);
    // A change undone within the turn is no change either.
    handler([this] {
        // Each call asks for the inventory itself, but the count is back where it was when the
        // turn ends, so the bytes equal those on disk.
        game->daojvlan.changeCount("dj-lszzd", 1);
        game->daojvlan.changeCount("dj-lszzd", -1);
    });
    EXPECT_EQ(newCommits(), 0u);
    // The record from the step before may still be waiting, so pending alone is allowed. Only a
    // pending write that is not deferred fails here.
    EXPECT_FALSE(saves().savesPending() && !saves().writesDeferred());
}

TEST_F(SaveCoalesceTest, AFileFoundUnchangedIsWrittenAtOnceWhenItChangesLater) {
    struct Case {
        const char* name;
        std::function<void(Game&)> ask;     // asks for the file, changing nothing
        std::function<void(Game&)> change;  // a real change, asked for
        std::function<double(Game&)> value;
    };
    const Case cases[] = {
        {"the record", [](Game& g) { g.saves.baocunshujv_info(); },
         [](Game& g) {
             g.ggInfo.playerData.jy += 5;
             g.saves.baocunshujv_info();
         },
         [](Game& g) { return g.ggInfo.playerData.jy; }},
        {"the inventory", [](Game& g) { g.saves.baocunshujv_daojulan(); },
         [](Game& g) { g.daojvlan.changeCount("dj-lszzd", 3); },
         [](Game& g) { return g.daojvlan.countOf("dj-lszzd"); }},
    };
    for (const Case& c : cases) {
        const auto before = newCommits();
        // Asked for twice without a change, so the file has already been found unchanged when the
        // real change comes. That change must not inherit the wait.
        handler([&] { c.ask(*game); });
        handler([&] { c.ask(*game); });
        EXPECT_EQ(newCommits(), before) << c.name;
        handler([&] { c.change(*game); });
        EXPECT_EQ(newCommits(), before + 1) << c.name;
        EXPECT_EQ(c.value(*restart()), c.value(*game)) << c.name;
    }
}

TEST_F(SaveCoalesceTest, APressOutsideALoopTurnIsATurnOfItsOwn) {
    game->ggInfo.playerData.jy += 3;
    saves().baocunshujv_info();
    // No timer ran here, so the test itself reports the end of the handler, and that alone must
    // bring the commit.
    game->loop.handlerReturned();
    EXPECT_EQ(newCommits(), 1u);
    EXPECT_EQ(restart()->ggInfo.playerData.jy, game->ggInfo.playerData.jy);
}

}  // namespace
}  // namespace xiyou
