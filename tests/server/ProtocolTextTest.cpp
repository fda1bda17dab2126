/*
 * Checks the functions that turn raw request text into values and values into board replies, by
 * direct calls without a server or a store. Upload bodies pass two layers, the outer string
 * literal and the JSON text inside it, and a defect in either must refuse the whole body. Score
 * uploads are Base64 around fields in a fixed order, whose required values refuse the upload when
 * wrong while optional ones are blanked. The query string cases pin how keys and percent escapes
 * are read before any of this.
 */
#include <gtest/gtest.h>

#include "ProtocolText.h"
#include "QueryString.h"
#include "engine/Base64.h"

namespace xiyou::protocol {
namespace {

TEST(ProtocolTextTest, UploadBodyIsTheClientsStringLiteral) {
    // Pairs of a body and the text it must decode to. Only the outer layer is undone: the four
    // backslashes of the second body become two, which the JSON text still holds as its own
    // escape.
    const std::pair<const char*, const char*> good[] = {
        {R"("[1,2]")", "[1,2]"},
        {R"("{\"a\":\"b\\\\c\"}")", R"({"a":"b\\c"})"},
        {" \"null\"\r\n", "null"},
        {"\"[1,\n2]\"", "[1,\n2]"},  // a raw line break inside the literal is kept
        {R"("\"\u00e9\"")", "\"\xc3\xa9\""},
        {"\"[1,\t2]\r\n\"", "[1,\t2]\r\n"},                     // raw tab and CR too
        {R"("[\"\ud83d\ude00\"]")", "[\"\xf0\x9f\x98\x80\"]"},  // a surrogate pair
    };
    for (const auto& [body, json] : good)
        EXPECT_EQ(decodeUploadBody(body), std::string(json)) << body;
    // Some of these are well-formed literals whose content is not JSON, such as [1,] or nothing at
    // all.
    for (const char* bad :
         {"", "\"", "[1]", "'[1]'", "\"[1]", "[1]\"", "\"[\"1\"]\"", "\"[1]\"x", "\"\\q\"",
          "\"\\u12\"", "\"\\ud800\"", "\"\\udc00x\"", "\"\"", "\"[1,]\"", "\"{\\\"a\\\":}\""}) {
        EXPECT_FALSE(decodeUploadBody(bad).has_value()) << bad;
    }
}

TEST(ProtocolTextTest, UploadBodyRefusesMalformedLiterals) {
    const std::pair<const char*, const char*> bad[] = {
        {"\"[1]\\\"", "the closing quote escaped: unterminated"},
        {"\"[1]\\", "ends inside an escape"},
        {"\"[1]\"\"", "a stray quote after the literal"},
        {"\"[1]\"\n\"[2]\"", "two literals across a line break"},
        {R"("\x41")", "an escape JSON does not have"},
        {R"("\u00e")", "a short u-escape"},
        {R"("\u00g1")", "a u-escape that is not hex"},
        {R"("[\"\ud83d\"]")", "a high surrogate alone"},
        {R"("[\"\ud83d\u0041\"]")", "a high surrogate before a plain character"},
        {R"("[\"\ude00\ud83d\"]")", "a pair in the wrong order"},
        {"\"[\\\"\xff\\\"]\"", "a byte that is not UTF-8"},
        {"\"[\\\"\xc0\xaf\\\"]\"", "an overlong UTF-8 form"},
        {"\"[\\\"\xed\xa0\x80\\\"]\"", "a surrogate written as UTF-8"},
        {"\"[\\\"a\nb\\\"]\"", "a raw line break inside a text of the JSON"},
    };
    for (const auto& [body, what] : bad) EXPECT_FALSE(decodeUploadBody(body).has_value()) << what;
}

TEST(ProtocolTextTest, UploadBodyLimitsSizeAndDepth) {
    // ["xxx...x"] of exactly the limit, and one byte more.
    const auto part = [](std::size_t xs) { return "\"[\\\"" + std::string(xs, 'x') + "\\\"]\""; };
    // The limit counts the decoded text, not the body: the x's plus two brackets and two quotes,
    // hence minus 4 for an exact fit and minus 3 for one byte too many.
    EXPECT_EQ(decodeUploadBody(part(kMaxPartBytes - 4))->size(), kMaxPartBytes);
    EXPECT_FALSE(decodeUploadBody(part(kMaxPartBytes - 3)).has_value());
    const auto nested = [](int n) {
        return "\"" + std::string(n, '[') + std::string(n, ']') + "\"";
    };
    EXPECT_TRUE(decodeUploadBody(nested(kMaxJsonDepth)).has_value());
    EXPECT_FALSE(decodeUploadBody(nested(kMaxJsonDepth + 1)).has_value());
}

TEST(ProtocolTextTest, WholeNumbers) {
    // The second argument is an inclusive maximum: 1000 passes and 1001 does not. A point with
    // only a zero or nothing after it is tolerated, so 35.0 and 35. both give 35.
    EXPECT_EQ(parseWholeNumber("35", 1000), 35);
    EXPECT_EQ(parseWholeNumber("35.0", 1000), 35);
    EXPECT_EQ(parseWholeNumber("35.", 1000), 35);
    EXPECT_EQ(parseWholeNumber("1000", 1000), 1000);
    // The last value does not fit a signed 64-bit integer, so it must be refused and not wrap
    // round into the allowed range.
    for (const char* bad : {"", "-1", "+1", "1e3", "0x10", " 1", "1 ", "1.5.5", ".5", "1001",
                            "9999999999999999999"}) {
        EXPECT_FALSE(parseWholeNumber(bad, 1000).has_value()) << bad;
    }
}

TEST(ProtocolTextTest, FishUploadFields) {
    const auto up = parseFishUpload(
        base64Encode("uid=abc1&uname=孙悟空&upwd=pw9&jf=1001&dt=20260101093000&uh=12"));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->uid, "abc1");
    EXPECT_EQ(up->upwd, "pw9");
    EXPECT_EQ(up->uname, "孙悟空");
    EXPECT_EQ(up->quality, 1001);
    EXPECT_EQ(up->clientTime, "20260101093000");
    EXPECT_EQ(up->head, "12");
    // The client's time and portrait are dropped when malformed, not trusted.
    const auto odd = parseFishUpload(base64Encode("uid=a&uname=&upwd=b&jf=0&dt=2026&uh=-1"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->clientTime, "");
    EXPECT_EQ(odd->head, "");
    EXPECT_FALSE(parseFishUpload("uid=a&uname=&upwd=b&jf=0&dt=&uh="));  // not Base64
    // These two hold every field but swap uid with uname, or upwd with jf: the order of the fields
    // is part of the format.
    EXPECT_FALSE(parseFishUpload(base64Encode("uname=x&uid=a&upwd=b&jf=0&dt=&uh=")));
    EXPECT_FALSE(parseFishUpload(base64Encode("uid=a&uname=x&jf=0&upwd=b&dt=&uh=")));
}

TEST(ProtocolTextTest, BoardNamesLoseSeparatorsAndControlCharacters) {
    EXPECT_EQ(boardName("孙悟空"), "孙悟空");
    EXPECT_EQ(boardName("a|b=c\n\td"), "abcd");
    // The cut to ten counts characters, not bytes: eleven characters of three bytes each lose only
    // the last.
    EXPECT_EQ(boardName("一二三四五六七八九十多"), "一二三四五六七八九十");
    EXPECT_EQ(boardName("ok\xff"), "ok\xef\xbf\xbd");  // invalid UTF-8 replaced
    EXPECT_EQ(boardReply({}), "infody2|");
    // A row is name=quality=portrait, and empty names or portraits keep their separators, so the
    // client still finds three fields.
    EXPECT_EQ(boardReply({{"a", 1, "2"}, {"", 3, ""}}), "infody2|a=1=2|=3=");
}

TEST(QueryStringTest, ValuesAreTakenAsTheClientTypedThem) {
    // A plus stays a plus, and a value runs on past its first equals sign, which keeps Base64
    // padding. Valid escapes are decoded, so %41%2B gives A+, while %zz stays as typed.
    const auto q = QueryString::parse("/api/phb/dy2?inpa=ab+c/d==&q=&x=%41%2B%zz&flag&x=2");
    EXPECT_EQ(q.get("inpa"), std::string("ab+c/d=="));
    EXPECT_EQ(q.get("q"), std::string(""));
    EXPECT_EQ(q.get("x"), std::string("A+%zz"));  // the first of a repeated key
    EXPECT_EQ(q.get("flag"), std::string(""));
    EXPECT_FALSE(q.get("missing"));
    EXPECT_FALSE(QueryString::parse("/api/zc/zc").has("uid"));
    // A percent sign at the very end has no digits to read and is kept as it is.
    EXPECT_EQ(QueryString::parse("/p?a=1%").get("a"), std::string("1%"));
}

}  // namespace
}  // namespace xiyou::protocol
