// The upload body read without a JSON tree must accept, refuse and return
// exactly what the library's parser did: every case is compared with that
// reading (testing/UploadBodyByParser.h) as well as with what it should be.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "JsonText.h"
#include "ProtocolText.h"
#include "ServerFixture.h"
#include "testing/UploadBodyByParser.h"

namespace xiyou {
namespace {

using protocol::decodeUploadBody;
using protocol::kMaxJsonDepth;
using testing::decodeUploadBodyByParser;

// The body the client sends for a JSON text (the fixture's literal).
std::string literal(const std::string& json) { return testing::uploadLiteral(json); }

// Renders a body for a failure message: bytes 0x20 to 0x7E stay as they are and the rest become \x
// and two hex digits, so a raw tab shows as \x09. A backslash is not doubled, so a typed \x09 in a
// body looks the same as a real tab.
std::string printable(const std::string& s) {
    std::string out;
    // The loop variable must be unsigned: as a signed char, 0xC3 would be negative and c >> 4
    // would index before kHex. Unsigned, it gives 12 and then 3, printed as \xc3.
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A save part of the game's shape: the record with Chinese texts, numbers of
// every form, nested lists and escapes.
std::string realisticPart() {
    // Returns the bare JSON text, so callers wrap it with literal() before it can serve as a body.
    std::string s = "[[\"ShuXing\",{\"uname\":\"齐天大圣\",\"dj\":35,\"jy\":1.5e3,\"sm\":-12.25";
    for (int i = 0; i < 20; ++i) s += ",\"k" + std::to_string(i) + "\":" + std::to_string(i * 7);
    s += ",\"msg\":\"一把\\\"好\\\"刀\\\\\\n\\u00e9\\ud83d\\ude00\",\"on\":true,\"off\":false,"
         "\"none\":null}],\n\t[\"Pet\",[{\"name\":\"草精灵\",\"dj\":5},[],{}]]]";
    return s;
}

// Compares the whole optionals, so the two readers must agree both on accepting the body and on
// every byte of the decoded text; two refusals count as equal. It states nothing about which
// outcome is right, and a mismatch does not end the test.
void expectAgrees(const std::string& body, const char* what) {
    const auto fast = decodeUploadBody(body);
    const auto slow = decodeUploadBodyByParser(body);
    EXPECT_EQ(fast, slow) << what << ": " << printable(body);
}

TEST(JsonTextTest, EdgeBodiesAreReadAsTheParserReadThem) {
    // The bounds are built from kMaxJsonDepth, so they follow the limit if it changes. With a
    // limit of 4, deep is [[[[]]]] and deeper has a fifth pair around it.
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const std::string deeper = "[" + deep + "]";
    std::string objects;  // {"a":[{"a":[... as deep as allowed
    // Each round opens two levels, an object and the array under its key, hence half the limit.
    // With a limit of 4 the text is {"a":[{"a":[]}]}. An odd limit would leave this one level
    // short of it.
    for (int i = 0; i < kMaxJsonDepth / 2; ++i) objects += "{\"a\":[";
    for (int i = 0; i < kMaxJsonDepth / 2; ++i) objects += "]}";
    // The accepted flag is written by hand, independent of both readers, and what goes into the
    // failure message.
    struct Case {
        std::string body;
        bool accepted;
        const char* what;
    };
    const Case cases[] = {
        // Escapes, in the literal and in the text it carries.
        {literal("[\"\\b\\f\\n\\r\\t\\/\"]"), true, "every simple escape"},
        {"\"\\x41\"", false, "an escape JSON lacks in the literal"},
        {literal("[\"\\q\"]"), false, "an escape JSON lacks in the text"},
        {literal("[\"\\u00G1\"]"), false, "a u-escape that is not hex"},
        {literal("[\"\\u00e\"]"), false, "a short u-escape in the text"},
        {"\"[\\\"\\u00e9\\\"]\"", true, "a u-escape in the literal"},
        {"\"[1]\\", false, "the literal ends inside an escape"},
        // Surrogates.
        {literal("[\"\\ud83d\\ude00\"]"), true, "a pair in the text"},
        {literal("[\"\\ud83d\"]"), false, "a high surrogate alone in the text"},
        {literal("[\"\\ude00\"]"), false, "a low surrogate alone in the text"},
        {literal("[\"\\ud83d\\u0041\"]"), false, "a high surrogate before a plain one"},
        {literal("[\"\\ud83d\\ud83d\"]"), false, "two high surrogates"},
        {"\"[\\\"\\ud83d\\ude00\\\"]\"", true, "a pair in the literal"},
        {"\"[\\\"\\ud83d\\\"]\"", false, "a high surrogate alone in the literal"},
        {"\"[\\\"\\ud83d\\x\\\"]\"", false, "a high surrogate before a bad escape"},
        {"\"\\ud83d\\u", false, "the literal ends inside the low half"},
        // Nesting.
        {literal(deep), true, "arrays as deep as allowed"},
        {literal(deeper), false, "one level deeper"},
        {literal(objects), true, "objects and arrays as deep as allowed"},
        {literal("{[1]}"), false, "an object missing its key"},
        {literal("[" + std::string(100000, '[')), false, "far too deep and unterminated"},
        // Truncation.
        {literal("[1,2"), false, "an unterminated list"},
        {literal("{\"a\":"), false, "an object ending after its colon"},
        {literal("[\"abc"), false, "an unterminated text"},
        {"\"[1,2]", false, "an unterminated literal"},
        {"\"", false, "a lone quote"},
        // Bytes that are not UTF-8, in the text and raw in the literal.
        {"\"[\\\"\xff\\\"]\"", false, "a byte never in UTF-8"},
        {"\"[\\\"\xc3\\\"]\"", false, "a lead byte without its tail"},
        {"\"[\\\"\xc3\xa9\\\"]\"", true, "a two-byte character"},
        {"\"[\\\"\xe0\x9f\xbf\\\"]\"", false, "an overlong three-byte form"},
        {"\"[\\\"\xed\xa0\x80\\\"]\"", false, "a surrogate written as UTF-8"},
        {"\"[\\\"\xf4\x90\x80\x80\\\"]\"", false, "past U+10FFFF"},
        {"\"[\\\"\xf0\x9f\x98\x80\\\"]\"", true, "a four-byte character"},
        {"\"[1]\xc3", false, "a lead byte where the closing quote belongs"},
        {"\"[1]\xe4\xb8", false, "a character cut short at the end"},
        {"\"\x7f[1]\"", false, "DEL is a character of the literal, not JSON's"},
        // Numbers.
        {literal("[1e308,-1.7976931348623157e308]"), true, "the largest doubles"},
        {literal("[1e309]"), false, "past the largest double"},
        {literal("[-1e400]"), false, "past the largest negative double"},
        {literal("[1.7976931348623159e308]"), false, "rounds past the largest double"},
        {literal("[" + std::string(400, '9') + "]"), false, "four hundred digits"},
        {literal("[" + std::string(300, '9') + "]"), true, "three hundred digits"},
        {literal("[99999999999999999999,-9223372036854775809]"), true, "past 64 bits"},
        {literal("[1e-400,0e99999999999,0.0000e400]"), true, "tiny or zero"},
        {literal("[1e99999999999999999999]"), false, "an exponent past any bound"},
        {literal("[01]"), false, "a leading zero"},
        {literal("[1.]"), false, "no digit after the point"},
        {literal("[.5]"), false, "no digit before the point"},
        {literal("[1e]"), false, "no exponent digits"},
        {literal("[-]"), false, "a lone minus"},
        {literal("[+1]"), false, "a plus sign"},
        {literal("[1E+2,1e-2,-0.5E2]"), true, "exponents of every form"},
        // Literals and structure.
        {literal("[true,false,null]"), true, "the three words"},
        {literal("[tru]"), false, "a word cut short"},
        {literal("[nullx]"), false, "a word run on"},
        {literal("[1,]"), false, "a trailing comma"},
        {literal("{\"a\":1,}"), false, "a trailing comma in an object"},
        {literal("{1:2}"), false, "a key that is not a text"},
        {literal("[1] [2]"), false, "two values"},
        {literal(""), false, "an empty text"},
        {literal(" \n "), false, "blanks only"},
        {literal("\"just a text\""), true, "a text alone"},
        {literal("  [1]  "), true, "blanks around the text"},
        // Raw control characters in the literal: kept as they are.
        {"\"[1,\n\t2]\r\n\"", true, "raw blanks between the values"},
        {"\"[\\\"a\x01\\\"]\"", false, "a raw control inside a text of the JSON"},
        {"\"[\\\"\\\t\\\"]\"", true, "a backslash before a raw tab (kept as its escape)"},
        {"\"[1]\"\x01", false, "a control after the literal"},
        {"\x0b\"[1]\"", false, "a vertical tab before the literal"},
        {"\t\r\n \"[1]\" \t\r\n", true, "blanks around the literal"},
        // What the library has always allowed beyond the grammar.
        {"\xef\xbb\xbf  \"[1]\"", true, "a byte-order mark before the literal"},
        {"\xef\xbb\"[1]\"", false, "a broken byte-order mark"},
        {"\xef\xbb\xbf\t\"[1]\"", false, "a raw tab after the mark"},
        {literal("\xef\xbb\xbf[1]"), true, "a byte-order mark leading the text"},
        {literal("\xef\xbb\xbf\xef\xbb\xbf[1]"), false, "two byte-order marks"},
        {"\"[1]\\u0000junk\"", true, "a NUL after the value ends the text"},
        {"\"[1\\u0000]\"", false, "a NUL inside the value"},
        {"\"\\u0000\"", false, "a NUL alone"},
        // Stray quotes and extra literals.
        {"\"[1]\"\"", false, "a stray quote after the literal"},
        {"\"[1]\" \"[2]\"", false, "two literals"},
        {"[1]", false, "no literal at all"},
        {"", false, "an empty body"},
        // A realistic part.
        {literal(realisticPart()), true, "a save part"},
    };
    // Both checks are needed: the flag catches a mistake the two readers share, and expectAgrees
    // catches accepted bodies that decode to different text.
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUploadBody(c.body).has_value(), c.accepted)
            << c.what << ": " << printable(c.body);
        expectAgrees(c.body, c.what);
    }
}

TEST(JsonTextTest, EveryCutOfARealisticBodyIsReadAsTheParserReadsIt) {
    const std::string body = literal(realisticPart());
    // The bound is inclusive, so the run goes from the empty body to the complete one. Cutting by
    // bytes lets a prefix end anywhere, for example inside an escape or a number.
    for (std::size_t n = 0; n <= body.size(); ++n) {
        const std::string cut = body.substr(0, n);
        // An assertion that ends the test at the first differing length, so n in the message is
        // the shortest cut on which the readers disagree.
        ASSERT_EQ(decodeUploadBody(cut), decodeUploadBodyByParser(cut)) << n << ": " << cut;
    }
}

// Plain runs go sixteen bytes at a time (eight near the end), or up to the
// first byte that needs a look of its own: each such byte at every place of
// two blocks, in the literal and in the text inside it.
TEST(JsonTextTest, ASpecialByteAnywhereInARunIsReadAsTheParserReadsIt) {
    // Valid and invalid pieces are mixed, and no outcome is listed because only agreement is
    // checked. Some depend on the letters put after them: the lone backslash joins the following b
    // into the valid escape \b, and the lone \xc3 is a lead byte followed by a letter instead of
    // its tail.
    const char* specials[] = {"\\\"", "\\\\",   "\\n",          "\\u4e2d", "\xe4\xb8\xad", "\t",
                              "\x01", "\\\x01", "\xed\xa0\x80", "\xc3",    "\"",           "\\"};
    for (const char* special : specials) {
        // Leads of 0 to 15 put the special at each place of the first sixteen bytes of the run, 16
        // to 31 at each place of the second sixteen, and 32 just past both.
        for (std::size_t lead = 0; lead < 33; ++lead) {
            const std::string run(lead, 'a');
            // The letters after the special make the reader resume a plain run once it has dealt
            // with it, so a wrong restart position would show in the decoded text.
            const std::string inner = "[\"" + run + special + "bcdefghijklmnop\"]";
            // literal() adds the outer layer of escaping, so the special reaches the reader of the
            // inner text intact.
            expectAgrees(literal(inner), "in the text");
            // Here the special is pasted into the body without literal(), so its backslashes are
            // escapes of the outer layer.
            expectAgrees("\"" + run + special + "bcdefghijklmnopq\"", "in the literal");
        }
    }
}

// Random damage to realistic bodies: bytes replaced, inserted and removed,
// drawn from those that matter to a JSON reader.
TEST(JsonTextTest, DamagedBodiesAreReadAsTheParserReadsThem) {
    // The third base is spelled by hand to hold what the others may not: a raw line break and raw
    // UTF-8 inside the literal, next to a u-escape of the outer layer.
    const std::string bases[] = {
        literal(realisticPart()),
        literal("{\"a\":[1,-2.5e3,\"\\u4e2d\",{\"b\":null}],\"c\":\"\\ud83d\\ude00\"}"),
        "\"[\\\"\\u00e9\\\",\n1e5,\\\"\xe4\xb8\xad\\\"]\"",
    };
    // A plain char array from a brace list, so it has no terminator, sizeof is its element count,
    // and the NUL among the values is a real candidate.
    const char interesting[] = {'"', '\\', 'u', 'd',    '8',    'D',    'e',    'E',
                                '0', '9',  '-', '+',    '.',    '[',    ']',    '{',
                                '}', ',',  ':', ' ',    '\n',   '\t',   '\0',   '\x01',
                                'n', 't',  'f', '\x7f', '\xc3', '\xa9', '\xed', '\xa0',
                                'x', 'b',  '/', '\xef', '\xbb', '\xbf', '\xf4', '\x8f'};
    // The seed is fixed and the standard defines the output of mt19937, so a reported case number
    // leads to the same body on each run. Adding, removing or reordering a draw changes the bodies
    // that come after it.
    std::mt19937 rng(20260101);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string body = bases[rng() % std::size(bases)];
        const int edits = 1 + static_cast<int>(rng() % 3);
        // The emptiness check guards the modulo below: a cut at position 0 leaves an empty body,
        // and a further edit would divide by zero.
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const std::size_t at = rng() % body.size();
            // Drawn even for the edits that do not use it, so every edit consumes the same three
            // random numbers.
            const char c = interesting[rng() % sizeof interesting];
            switch (rng() % 4) {
                case 0:
                    body[at] = c;
                    break;
                case 1:
                    // Inserts before the byte at that position; since at is below the size,
                    // nothing is ever added after the last byte.
                    body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                case 2:
                    body.erase(at, 1);
                    break;
                default:
                    // Drops everything from at onwards. It can only shrink the body, as at is less
                    // than its size.
                    body.resize(at);
                    break;
            }
        }
        const auto fast = decodeUploadBody(body);
        ASSERT_EQ(fast, decodeUploadBodyByParser(body)) << "case " << i << ": " << printable(body);
        // A bool adds 0 or 1, so this counts the accepted bodies.
        accepted += fast.has_value();
    }
    // Both outcomes were exercised often enough to mean something.
    EXPECT_GT(accepted, 500);
    // Out of 20000 bodies the accepted share must lie between 2.5 and 95 percent. The count
    // depends on the seed, the bases and the interesting bytes, so changing those can move it
    // towards either bound.
    EXPECT_LT(accepted, 19000);
}

}  // namespace
}  // namespace xiyou
