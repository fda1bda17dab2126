/*
 * Checks the fishing game, first its scoring and hint rules alone, then the popup, driven by taps
 * and frames inside a city scene. The fixture opens the popup and keeps its tips; tests wait for
 * `step`, which rises while the line is out, and then pull. Pattern and bar are set by hand before
 * a pull, which leaves the roll as the one random part of the quality. Outcomes are read from
 * labels, the player record and the daily counters. The upload tests lend the game a local fake
 * transport and take it back before it is destroyed.
 */
#include <gtest/gtest.h>

#include "online/DiaoYuPopup.h"
#include "online/FakeHttpClient.h"
#include "online/OnlineClient.h"
#include "rules/DiaoYu.h"
#include "support/CityFixture.h"

namespace xiyou::testing {
namespace {

// The rows fit base + bonus + roll. The pattern's own third of the bar has base 700, the others
// 400 or 100, and the bonus grows by 20 per step to 300 in the middle. For pattern 0, strength 1
// with roll 3 gives 700 + 20 + 3 = 723, and strength 31 with roll 1 gives 400 + 20 + 1 = 421.
TEST(DiaoYuRules, QualityByPatternStrengthAndRoll) {
    struct Case {
        int pattern, strength, roll, quality;
    };
    const Case cases[] = {
        {1, 45, 1, 1001}, {1, 45, 20, 1020},  // the middle of the pattern's best third
        {0, 15, 5, 1005}, {0, 30, 1, 701},    // 30 is the first third's end, no bonus
        {0, 31, 1, 421},  {2, 90, 7, 707},   {2, 75, 20, 1020}, {0, 1, 3, 723}, {1, 61, 2, 122},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diaoyu::quality(c.pattern, c.strength, c.roll), c.quality)
            << c.pattern << " " << c.strength;
    }
    EXPECT_EQ(diaoyu::hintLine(2, 5), "鱼钩被什么咬住");
    // Pattern 3 lies past the 0 to 2 used above and yields an empty line.
    EXPECT_EQ(diaoyu::hintLine(3, 1), "");
}

class DiaoYuTest : public CityTest {
protected:
    DiaoYuTest() {
        enter();
        city->openFeature("DiaoYuPopup");
        run(0.05);
        dy = &city->get<DiaoYuPopup>("DiaoYuPopup");
        dy->signalMsg.connect(life.guard(),
                              [this](const std::string& t, double) { tips.push_back(t); });
    }
    // Step 5 is the earliest at which a pull counts. The pattern is overwritten after the hints
    // have run, so the quality no longer depends on the one drawn.
    void cast() {
        EXPECT_TRUE(finger.tap(*city, "btnKSDY"));
        ASSERT_TRUE(runUntil([&] { return dy->step == 5; }, 8));
        dy->pattern = 1;
    }
    // Pulls at strength 45 of pattern 1: quality 1001..1020.
    void pullAt45() {
        // Strength is the bar's value plus one, hence 44 for 45.
        dy->bar().value = 44;
        EXPECT_TRUE(finger.tap(*city, "btnTiGan"));
    }
    std::string hint() { return city->get<Label>("lblTip2").text; }
    bool saw(const std::string& t) const {
        return std::find(tips.begin(), tips.end(), t) != tips.end();
    }

    DiaoYuPopup* dy = nullptr;
    std::vector<std::string> tips;
};

TEST_F(DiaoYuTest, HintsRunInOrderAndStepFifteenLosesTheFish) {
    EXPECT_TRUE(finger.tap(*city, "btnKSDY"));
    EXPECT_TRUE(city->get<Button>("btnKSDY").disabled);
    ASSERT_TRUE(runUntil([&] { return dy->step == 0; }, 2));
    EXPECT_EQ(hint(), "你优雅的抛出了鱼竿");
    // Read once the cast has begun, because the expected hint lines depend on the pattern drawn
    // for it.
    const int p = dy->pattern;
    ASSERT_TRUE(runUntil([&] { return dy->step == 5; }, 6));
    std::string expect = "你优雅的抛出了鱼竿";
    for (int line = 1; line <= 5; ++line) expect += "\n" + std::string(diaoyu::hintLine(p, line));
    EXPECT_EQ(hint(), expect);
    ASSERT_TRUE(runUntil([&] { return dy->step == 7; }, 3));
    // Steps 6 and 7 each add the pull prompt, without a line break.
    EXPECT_EQ(hint(), expect + "可以提杆了可以提杆了");
    EXPECT_GT(dy->bar().value + 1, 0);
    EXPECT_LT(dy->bar().value, diaoyu::kBarWrap);
    ASSERT_TRUE(runUntil([&] { return !dy->fishing(); }, 9));
    EXPECT_EQ(hint(), "鱼脱钩走了");
    EXPECT_FALSE(city->get<Button>("btnKSDY").disabled);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼任务"), 0);
}

TEST_F(DiaoYuTest, PullAtStepFourLosesAndAtStepFiveCounts) {
    EXPECT_TRUE(finger.tap(*city, "btnKSDY"));
    ASSERT_TRUE(runUntil([&] { return dy->step == 4; }, 6));
    // The bar is at its best value, so the loss here is due to the step alone.
    pullAt45();
    EXPECT_EQ(hint(), "鱼脱钩走了");
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼任务"), 0);

    const double jy = record().jy;
    const double maps = game.ggInfo.GetWuPinCountNum("dj-bt");
    cast();
    pullAt45();
    const double q = game.ggInfo.GetRenWu("每日钓鱼品质");
    EXPECT_GE(q, 1001);
    EXPECT_LE(q, 1020);
    EXPECT_EQ(hint(), "恭喜：钓到了品质为" + std::to_string(static_cast<int>(q)) + "的鱼！");
    EXPECT_EQ(city->get<Label>("lblZGPZ").text, "最高品质:" + std::to_string(static_cast<int>(q)));
    EXPECT_TRUE(saw("真厉害，刷新了今日钓鱼最高品质记录！"));
    // A catch pays twenty times GetShouLingJingYan().
    EXPECT_EQ(record().jy, jy + game.ggInfo.GetShouLingJingYan() * 20);
    EXPECT_EQ(record().dlsl, 1);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼任务"), 1);
    EXPECT_EQ(game.ggInfo.GetWuPinCountNum("dj-bt"), maps + 1);
    // The map is already counted, but its tip comes a moment later.
    run(0.6);
    EXPECT_TRUE(saw("今日第1条鱼！兑换藏宝图*1！"));
    EXPECT_FALSE(city->get<Button>("btnKSDY").disabled);
}

TEST_F(DiaoYuTest, EleventhCatchBringsNoMapAndAnEqualBestStays) {
    game.ggInfo.SetRenWu("每日钓鱼任务", 10);
    // 1020 is the highest a pull at 45 can reach (1000 + roll 20), so no roll beats it and an
    // equal one must not raise the record tip.
    game.ggInfo.SetRenWu("每日钓鱼品质", 1020);
    game.loop.handlerReturned();
    const double maps = game.ggInfo.GetWuPinCountNum("dj-bt");
    const double jy = record().jy;
    cast();
    pullAt45();  // at most 1020: never above the best
    run(0.6);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼品质"), 1020);
    EXPECT_FALSE(saw("真厉害，刷新了今日钓鱼最高品质记录！"));
    EXPECT_EQ(game.ggInfo.GetWuPinCountNum("dj-bt"), maps);
    EXPECT_GT(record().jy, jy);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼任务"), 11);
}

TEST_F(DiaoYuTest, ClosingStopsTheLineAndUploadWithoutAnAccountStillSends) {
    FakeHttpClient http;
    game.http = &http;
    EXPECT_TRUE(finger.tap(*dy, "btnKSDY"));
    // Long enough for the line to be out, so closing has a cast to stop.
    run(2.5);
    EXPECT_TRUE(finger.tap(*dy, "btnCloseDY"));
    EXPECT_FALSE(dy->fishing());
    EXPECT_FALSE(city->get<Button>("btnKSDY").disabled);
    city->openFeature("DiaoYuPopup");
    run(0.05);
    ASSERT_TRUE(record().uid.empty());
    EXPECT_TRUE(finger.tap(*dy, "btnDYSC"));
    EXPECT_TRUE(saw("钓鱼积分上传..."));
    const HttpRequest* r = http.waiting(HttpChannel::Board);
    ASSERT_NE(r, nullptr) << "sent without an account, as typed: empty";
    EXPECT_NE(r->url.find("api/phb/dy2?inpa="), std::string::npos);
    http.answer(HttpChannel::Board, "dyscsb");
    EXPECT_TRUE(saw("钓鱼积分上传失败，服务器错误！"));
    // The fake is local to the test and the game outlives it, so the pointer must not stay.
    game.http = nullptr;
}

// A pull with no line out ends like a lost fish: no catch is counted and the cast button stays
// usable.
TEST_F(DiaoYuTest, PullingBeforeTheCastLosesTheFish) {
    EXPECT_TRUE(finger.tap(*dy, "btnTiGan"));
    EXPECT_EQ(hint(), "鱼脱钩走了");
    EXPECT_FALSE(dy->fishing());
    EXPECT_FALSE(city->get<Button>("btnKSDY").disabled);
    EXPECT_EQ(game.ggInfo.GetRenWu("每日钓鱼任务"), 0);
}

TEST_F(DiaoYuTest, UploadSendsTodaysBestAndShowsTheReply) {
    FakeHttpClient http;
    game.http = &http;
    record().uid = "abc123";
    record().upwd = "pw9";
    game.ggInfo.SetRenWu("每日钓鱼品质", 1017);
    game.loop.handlerReturned();
    EXPECT_TRUE(finger.tap(*city, "btnDYSC"));
    EXPECT_TRUE(saw("钓鱼积分上传..."));
    const HttpRequest* r = http.waiting(HttpChannel::Board);
    ASSERT_NE(r, nullptr);
    // The score itself is Base64 inside `inpa`, so just the address is checked here.
    EXPECT_NE(r->url.find("api/phb/dy2?inpa="), std::string::npos);
    http.answer(HttpChannel::Board, "dysccg");
    EXPECT_TRUE(saw("钓鱼积分上传成功，期待你的名次！"));
    game.http = nullptr;
}

}  // namespace
}  // namespace xiyou::testing
