// The daily fishing leaderboard: score uploads and the rows, on both backends.
#include "engine/Base64.h"
#include "engine/Utf8.h"
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

class LeaderboardTest : public ServerFixture {};

TEST_P(LeaderboardTest, RowsGoHighestFirstAndTiesToTheEarlierScore) {
    for (const char* a : {"fisha", "fishb", "fishc"}) makeAccount(a, "pw");
    EXPECT_EQ(board().body, "infody2|");
    EXPECT_EQ(postFish("fisha", "pw", "阿大", "700", "1").body, "dysccg");
    clock_.advance(1);
    EXPECT_EQ(postFish("fishb", "pw", "阿二", "900", "2").body, "dysccg");
    // Same quality in the same second as the next one: still ranked by arrival.
    EXPECT_EQ(postFish("fishc", "pw", "阿三", "700", "").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|阿二=900=2|阿大=700=1|阿三=700=");
}

TEST_P(LeaderboardTest, EachAccountShowsTodaysBestOnce) {
    makeAccount("besta", "pw");
    makeAccount("bestb", "pw");
    ASSERT_EQ(postFish("besta", "pw", "甲", "800").body, "dysccg");
    clock_.advance(10);
    ASSERT_EQ(postFish("bestb", "pw", "乙", "800").body, "dysccg");
    clock_.advance(10);
    // A lower score later the same day does not replace the best, and an equal
    // one keeps the time of the first.
    ASSERT_EQ(postFish("besta", "pw", "甲", "600").body, "dysccg");
    ASSERT_EQ(postFish("besta", "pw", "甲", "800").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|甲=800=3|乙=800=3");
    ASSERT_EQ(postFish("bestb", "pw", "乙", "801").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|乙=801=3|甲=800=3");
}

TEST_P(LeaderboardTest, AtMostTenRows) {
    for (int i = 0; i < 12; ++i) {
        const std::string a = "many" + std::to_string(i);
        makeAccount(a, "pw");
        ASSERT_EQ(postFish(a, "pw", "n" + std::to_string(i), std::to_string(100 + i * 10)).body,
                  "dysccg");
    }
    std::string expected = "infody2|";
    for (int i = 11; i >= 2; --i) {
        expected += "n" + std::to_string(i) + "=" + std::to_string(100 + i * 10) + "=3";
        if (i > 2) expected += "|";
    }
    EXPECT_EQ(board().body, expected);
}

TEST_P(LeaderboardTest, YesterdaysScoresAreNotShownToday) {
    makeAccount("early1", "pw");
    ASSERT_EQ(postFish("early1", "pw", "昨天", "1000").body, "dysccg");
    clock_.advance(24 * 3600);
    EXPECT_EQ(board().body, "infody2|");
    makeAccount("today1", "pw");
    ASSERT_EQ(postFish("today1", "pw", "今天", "300").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|今天=300=3");
}

TEST_P(LeaderboardTest, AWrongPasswordOrUnknownAccountStoresNothing) {
    makeAccount("honest1", "pw");
    EXPECT_EQ(postFish("honest1", "nope", "坏人", "1000").body, "dyscsb");
    EXPECT_EQ(postFish("ghost1", "pw", "坏人", "1000").body, "dyscsb");
    EXPECT_EQ(board().body, "infody2|");
}

TEST_P(LeaderboardTest, APlusThatArrivedAsABlankStillDecodes) {
    makeAccount("plus1", "pw");
    // A name whose Base64 text has '+' in it.
    std::string inpa;
    std::string name;
    for (int i = 0; inpa.find('+') == std::string::npos; ++i) {
        name = "鱼" + utf8::encode(static_cast<char32_t>(0x4E00 + i));
        inpa = base64Encode(inpaText("plus1", name, "pw", "500", "20260101080000", "4"));
        ASSERT_LT(i, 1000);
    }
    std::string blanks = inpa;
    std::string::size_type at;
    while ((at = blanks.find('+')) != std::string::npos) blanks.replace(at, 1, "%20");
    EXPECT_EQ(get("/api/phb/dy2?inpa=" + blanks + "&q=").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|" + name + "=500=4");
    // Sent raw, as the client does, the '+' and the '=' padding arrive as they are.
    EXPECT_EQ(get("/api/phb/dy2?inpa=" + inpa + "&q=").body, "dysccg");
}

TEST_P(LeaderboardTest, MalformedScoresAreRefusedWithErr) {
    makeAccount("fmt1", "pw");
    const auto send = [&](const std::string& text) {
        return get("/api/phb/dy2?inpa=" + base64Encode(text) + "&q=").body;
    };
    EXPECT_EQ(get("/api/phb/dy2?q=").body, "err");
    EXPECT_EQ(get("/api/phb/dy2?inpa=&q=").body, "err");
    EXPECT_EQ(get("/api/phb/dy2?inpa=!!notbase64!!&q=").body, "err");
    EXPECT_EQ(send("hello"), "err");
    EXPECT_EQ(send("uid=fmt1&uname=a&upwd=pw&jf=abc&dt=20260101080000&uh=1"), "err");
    EXPECT_EQ(send("uid=fmt1&uname=a&upwd=pw&jf=-5&dt=20260101080000&uh=1"), "err");
    // More than the best catch there is.
    EXPECT_EQ(send("uid=fmt1&uname=a&upwd=pw&jf=1021&dt=20260101080000&uh=1"), "err");
    EXPECT_EQ(send("uid=FMT1&uname=a&upwd=pw&jf=500&dt=20260101080000&uh=1"), "err");
    EXPECT_EQ(send("uid=fmt1&uname=a&jf=500&dt=20260101080000&uh=1"), "err");
    EXPECT_EQ(board().body, "infody2|");
    // The best catch itself is fine, written as a real number too.
    EXPECT_EQ(send("uid=fmt1&uname=a&upwd=pw&jf=1020.0&dt=20260101080000&uh=1"), "dysccg");
}

TEST_P(LeaderboardTest, NamesAndPortraitsAreMadeSafeForTheRowFormat) {
    makeAccount("safe1", "pw");
    makeAccount("safe2", "pw");
    makeAccount("safe3", "pw");
    // '|' and '=' would split the row; a name may hold '&' or "&upwd=" and
    // still not shift the fields after it.
    ASSERT_EQ(postFish("safe1", "pw", "a|b=c&upwd=x", "900", "89").body, "dysccg");
    ASSERT_EQ(postFish("safe2", "pw", "", "800", "90").body, "dysccg");
    ASSERT_EQ(postFish("safe3", "pw", "一二三四五六七八九十十一", "700", "x").body, "dysccg");
    EXPECT_EQ(board().body, "infody2|abc&upwdx=900=89|=800=|一二三四五六七八九十=700=");
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
