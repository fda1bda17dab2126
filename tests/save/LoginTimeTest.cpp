// The stored time of presence after a clock that was once set forward.
#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

using LoginTimeTest = CityTest;

TEST_F(LoginTimeTest, AfterAClockSetForwardAndPutRightTheNextEntryPaysFromThisPlay) {
    const auto now = [&] { return static_cast<double>(tg.clock.unixSeconds()); };
    // The last run's clock was five hours ahead; this one's is right.
    record().lastlogintime = now() + 5 * 3600;
    game.saves.baocunshujv_info();
    game.loop.handlerReturned();
    enter();
    const double jy = record().jy;
    run(2);
    EXPECT_DOUBLE_EQ(record().jy, jy) << "the time ahead pays nothing";
    tg.clock.advance(10 * 60);
    game.saves.saveAtExit();
    EXPECT_DOUBLE_EQ(reloadRecord().lastlogintime, now()) << "the true last play";
}

}  // namespace
}  // namespace xiyou::testing
