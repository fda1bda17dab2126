/*
 * Checks the small engine helpers that other code builds on: random numbers, the clock, UTF-8 text
 * and the settings text. The random tests use fixed seeds and the clock is set by hand, so each
 * run gives the same result. The UTF-8 tests concentrate on broken input, which must be replaced
 * or cut without an error, and the settings tests on which values override the defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "engine/Settings.h"
#include "engine/Utf8.h"

namespace xiyou {
namespace {

TEST(RngTest, WholeNumbersStayInRangeAndCoverIt) {
    Rng rng(42);
    std::set<int> seen;
    // With five possible values, 2000 draws make a missing one practically impossible. Both ends
    // of the range are included.
    for (int i = 0; i < 2000; ++i) {
        const int v = rng.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(rng.range(5, 5), 5);
    const double r = rng.real(0.5, 0.75);
    EXPECT_GE(r, 0.5);
    EXPECT_LE(r, 0.75);
}

TEST(RngTest, DrawsOfOneSeedDoNotRepeatEachOther) {
    // Seeded once: two draws in a row are independent (the old reseed-per-draw
    // from a seconds clock made every draw of one second equal).
    Rng rng(1767225600);
    int same = 0;
    int prev = rng.range(0, 99);
    for (int i = 0; i < 200; ++i) {
        const int v = rng.range(0, 99);
        // Counts draws equal to the one before. Among 100 values about 2 in 200 are expected, so a
        // limit of 10 leaves room for chance.
        same += v == prev;
        prev = v;
    }
    EXPECT_LT(same, 10);
    Rng a(9), b(9);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

TEST(RngTest, ASeedDrawsTheSameNumbersWhateverStandardLibraryBuiltTheGame) {
    // The browser build's library has distributions of its own; these are the
    // desktop's draws for this seed, which both must make.
    Rng rng(20260101);
    struct Draw {
        int a, b, expected;
    };
    const Draw draws[] = {
        {0, 99, 18},
        {-5, 5, -2},
        {1, 6, 5},
        {0, 1, 1},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1726951191},
        {0, 9999, 5889},
        {3, 3000000, 812549}};
    // All draws come from one generator in this order, the reals below included. Adding or moving
    // a row shifts every number after it. The full int range spans 2^32 values, more than an int
    // can count.
    for (const Draw& d : draws) EXPECT_EQ(rng.range(d.a, d.b), d.expected) << d.a << ".." << d.b;
    EXPECT_DOUBLE_EQ(rng.real(-2.5, 7.0), 6.7223940966859104);
    EXPECT_DOUBLE_EQ(rng.real(-2.5, 7.0), 5.2295003626855543);
    EXPECT_DOUBLE_EQ(rng.real(-2.5, 7.0), 2.8068999039783371);
}

TEST(ClockTest, SettableClockGivesLocalCalendarInItsZone) {
    // Second 0 of 1970 in a zone eight hours ahead of UTC is 08:00 on the same day.
    SettableClock clock(0, 8 * 3600);
    LocalDateTime t = clock.local();
    EXPECT_EQ(t.year, 1970);
    EXPECT_EQ(t.hour, 8);
    clock.setLocal({2024, 2, 29, 23, 59, 30});
    t = clock.local();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.second, 30);
    // Thirty seconds after 23:59:30 is midnight. As 2024 is a leap year, 29 February is followed
    // by 1 March.
    clock.advance(30);
    t = clock.local();
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
}

TEST(Utf8Test, LengthCountsCharacters) {
    struct Case {
        const char* text;
        std::size_t length;
    };
    const Case cases[] = {{"", 0}, {"abc", 3}, {"小虾米", 3}, {"a西b游", 4}, {"🐒", 1}, {"\xff", 1}};
    for (const auto& c : cases) EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
    EXPECT_EQ(utf8::left("花果山水帘洞", 3), "花果山");
    EXPECT_EQ(utf8::dropLast("悟空"), "悟");
    // These are two bytes of a three-byte character.
    EXPECT_FALSE(utf8::valid("\xe4\xb8"));
    EXPECT_TRUE(utf8::valid("齐天大圣"));
}

TEST(Utf8Test, InvalidBytesBecomeOneReplacementEach) {
    constexpr char32_t R = utf8::kReplacement;
    struct Case {
        const char* what;
        std::string text;
        std::vector<char32_t> cps;
    };
    const Case cases[] = {
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"cut sequence", "\xe4\xb8z", {R, R, U'z'}},
        {"cut at the end", "西\xe6\xb8", {U'西', R, R}},
        {"overlong slash", "\xc0\xaf", {R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"bad lead", "\xff\xfe", {R, R}},
        {"NUL kept", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
        {"four bytes", "🐒!", {U'\U0001F412', U'!'}},
    };
    for (const auto& c : cases) {
        // Decoding, length and validity must agree on every case. The last check takes a
        // replacement character as proof of bad bytes, so it would not suit a case whose text
        // holds a genuine U+FFFD.
        EXPECT_EQ(utf8::decode(c.text), c.cps) << c.what;
        EXPECT_EQ(utf8::length(c.text), c.cps.size()) << c.what;
        EXPECT_EQ(utf8::valid(c.text), std::count(c.cps.begin(), c.cps.end(), R) == 0) << c.what;
    }
    // A text field's backspace and cut never split a character or throw.
    EXPECT_EQ(utf8::dropLast("悟\xe6\xb8"), "悟\xe6");
    EXPECT_EQ(utf8::left("\xff悟空", 2), "\xff悟");
}

TEST(Utf8Test, SequenceLengthAndEncodeOfWhatIsNotAScalarValue) {
    // The result is the byte count of the character starting at that index, or 0 when no whole
    // character starts there.
    EXPECT_EQ(utf8::sequenceLength("a", 0), 1u);
    EXPECT_EQ(utf8::sequenceLength("x西", 1), 3u);
    EXPECT_EQ(utf8::sequenceLength("🐒", 0), 4u);
    EXPECT_EQ(utf8::sequenceLength("🐒", 1), 0u);  // inside the character
    EXPECT_EQ(utf8::sequenceLength("\xe6\xb8", 0), 0u);
    EXPECT_EQ(utf8::sequenceLength("a", 1), 0u);  // past the end
    EXPECT_EQ(utf8::encode(U'西'), "西");
    // EF BF BD is U+FFFD in UTF-8. Surrogates and values past U+10FFFF are encoded as it.
    EXPECT_EQ(utf8::encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::encode(std::vector<char32_t>{U'猴', 0xDFFF, U'王'}), "猴\xEF\xBF\xBD王");
}

TEST(SettingsTest, IniFileSetsBothValuesAndUrlGainsItsSlash) {
    Settings s;
    Settings::parseInto(s,
                        "# comment\n"
                        "server_url = http://example.test:9000\n"
                        "save_passphrase=abcdefg\n"
                        "unknown = 1\n");
    // Spaces around the equals sign are dropped, the comment and the unknown key do no harm, and
    // the missing final slash is added.
    EXPECT_EQ(s.serverUrl, "http://example.test:9000/");
    EXPECT_EQ(s.savePassphrase, "abcdefg");
    Settings d;
    Settings::parseInto(d, "garbage without equals\nserver_url=\n");
    // An empty value does not wipe the default address.
    EXPECT_EQ(d.serverUrl, Settings::kDefaultServerUrl);
    EXPECT_FALSE(d.devControls);
}

TEST(SettingsTest, DevControlsAreOffUnlessTurnedOn) {
    for (const char* on : {"1", "true", "on", "yes"}) {
        // A new object for each word, so that an earlier "on" cannot carry over.
        Settings s;
        Settings::parseInto(s, std::string("dev_controls = ") + on + "\n");
        EXPECT_TRUE(s.devControls) << on;
    }
    Settings s;
    Settings::parseInto(s, "dev_controls = 0\n");
    EXPECT_FALSE(s.devControls);
}

}  // namespace
}  // namespace xiyou
