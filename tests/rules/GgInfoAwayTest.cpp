// The time away: what the city's entry settles and pays.
#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace xiyou::rulestest {
namespace {

using GgInfoAwayTest = RulesTest;

// The time away as the city's entry settles it: what it shows, what it pays
// and the stored time of presence it leaves.
TEST_F(GgInfoAwayTest, TimeAwayAtEntryPaysWholeMinutesOnceAndOnlyFromATimeThatMakesSense) {
    using Show = GgInfo::AwayAtEntry::Show;
    const double now = static_cast<double>(clock.unixSeconds());
    struct Case {
        const char* what;
        double stored;  // lastlogintime before the entry
        Show show;
        std::int64_t minutes;
        double storedAfter;
    };
    const Case cases[] = {
        {"never settled", 0, Show::Nothing, 0, now},
        {"half a minute away", now - 30, Show::Welcome, 0, now},
        {"ten minutes away", now - 600, Show::Reward, 10, now},
        {"a clock set back", now + 600, Show::Welcome, 0, now + 600},
        {"no time at all", 5, Show::Nothing, 0, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gg.thisLogoutTime = 0;
        gg.thisGetLogoutGift = 0;
        gg.awaySettled = false;
        p.lastlogintime = c.stored;
        const double jy = p.jy;
        settle();
        const GgInfo::AwayAtEntry got = gg.settleAwayAtEntry(now);
        EXPECT_EQ(got.show, c.show);
        EXPECT_EQ(got.minutes, c.minutes);
        EXPECT_EQ(p.lastlogintime, c.storedAfter);
        EXPECT_TRUE(gg.awaySettled);
        EXPECT_EQ(p.jy > jy, c.minutes > 0);
        EXPECT_EQ(gg.thisGetLogoutGift, c.minutes > 0 ? 1 : 0);
        EXPECT_EQ(savesAsked(), c.storedAfter != c.stored);
    }
    // The same entry again in this run pays nothing more.
    p.lastlogintime = now - 600;
    gg.thisLogoutTime = 0;
    gg.settleAwayAtEntry(now);
    const double jy = p.jy;
    EXPECT_EQ(gg.settleAwayAtEntry(now).minutes, 10);
    EXPECT_EQ(p.jy, jy);
}

}  // namespace
}  // namespace xiyou::rulestest
