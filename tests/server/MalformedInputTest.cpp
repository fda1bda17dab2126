// Bad input of every kind gets the protocol's failure reply or an HTTP error,
// and changes nothing that is stored.
#include "server/ServerFixture.h"

namespace xiyou::testing {
namespace {

class MalformedInputTest : public ServerFixture {};

// One request and the answer it must get. Targets are given already percent-encoded, and the body
// is ignored for a GET.
struct BadRequest {
    const char* what;
    const char* method;  // "GET" or "POST"
    std::string target;
    std::string body;
    int status;         // the HTTP status wanted
    const char* reply;  // the body wanted, or nullptr for any
};

// The correct credentials of the account the tests create, so a row that uses them is refused for
// the defect it names and not for a wrong password.
const std::string kAcc = "uid=valid1&uname=valid1&upwd=pw1";

// The table is rebuilt on each call. Protocol refusals come back as status 200 with a failure
// word, while the rows wanting 400, 404 or 413 leave the reply body unchecked.
std::vector<BadRequest> badRequests() {
    // Has no level, part or zone yet; each upload row appends its own and leaves out or spoils
    // just the one under test.
    const std::string up = "/api/ycd/ycd?" + kAcc;
    // A hundred levels must stay above the nesting limit for the deep nesting row to be refused.
    // The row for an oversized part works by count as well: 1048576 letters plus two brackets and
    // two quotes decode to 1048580 bytes.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    return {
        {"register without uid", "GET", "/api/zc/zc?upwd=abc&q=", "", 200, "zcsb"},
        {"register without password", "GET", "/api/zc/zc?uid=abc&uname=abc&q=", "", 200, "zcsb"},
        {"register empty password", "GET", "/api/zc/zc?uid=abc&uname=abc&upwd=&q=", "", 200,
         "zcsb"},
        {"register capitals", "GET", "/api/zc/zc?uid=Abc123&uname=Abc123&upwd=x&q=", "", 200,
         "zcsb"},
        {"register quote", "GET", "/api/zc/zc?uid=ab'c&uname=ab'c&upwd=x&q=", "", 200, "zcsb"},
        {"register double quote", "GET", "/api/zc/zc?uid=ab%22c&upwd=x&q=", "", 200, "zcsb"},
        {"register SQL", "GET",
         "/api/zc/zc?uid=x%27%29%3BDROP%20TABLE%20accounts%3B--&upwd=x&q=", "", 200, "zcsb"},
        {"register SQL in password", "GET",
         "/api/zc/zc?uid=sqlpw&upwd=%27%20OR%20%271%27%3D%271&q=", "", 200, "zcsb"},
        {"register Chinese", "GET", "/api/zc/zc?uid=%E5%90%8D%E5%AD%97&upwd=x&q=", "", 200, "zcsb"},
        {"register overlong", "GET", "/api/zc/zc?uid=" + std::string(40, 'a') + "&upwd=x&q=", "",
         200, "zcsb"},
        {"register NUL", "GET", "/api/zc/zc?uid=ab%00c&upwd=x&q=", "", 200, "zcsb"},
        {"login SQL", "GET", "/api/zc/dl?uid=valid1%27%20OR%20%271%27%3D%271&upwd=x&q=", "", 200,
         "dlmmcw"},
        {"login capitals", "GET", "/api/zc/dl?uid=VALID1&upwd=pw1&q=", "", 200, "dlmmcw"},
        {"level without zone", "GET", "/api/ycd/da?" + kAcc, "", 400, nullptr},
        {"level bad zone", "GET", "/api/ycd/da?" + kAcc + "&q=Z%27", "", 400, nullptr},
        {"download without part", "GET", "/api/ycd/dd?" + kAcc + "&q=", "", 400, nullptr},
        {"download bad part", "GET", "/api/ycd/dd?" + kAcc + "&jt=accounts&q=", "", 400, nullptr},
        {"upload without part", "POST", up + "&dj=1&q=", "\"[1]\"", 200, "cdsb"},
        {"upload bad part", "POST", up + "&dj=1&jt=save&q=", "\"[1]\"", 200, "cdsb"},
        {"upload without level", "POST", up + "&jt=info&q=", "\"[1]\"", 200, "cdsb"},
        {"upload bad level", "POST", up + "&dj=3x&jt=info&q=", "\"[1]\"", 200, "cdsb"},
        {"upload without zone", "POST", up + "&dj=1&jt=info", "\"[1]\"", 200, "cdsb"},
        {"upload bad zone", "POST", up + "&dj=1&jt=info&q=%2E%2E", "\"[1]\"", 200, "cdsb"},
        {"upload raw JSON", "POST", up + "&dj=1&jt=info&q=", "[1,2]", 200, "cdsb"},
        {"upload empty body", "POST", up + "&dj=1&jt=info&q=", "", 200, "cdsb"},
        {"upload literal of bad JSON", "POST", up + "&dj=1&jt=info&q=", "\"[1,\"", 200, "cdsb"},
        {"upload unescaped quote", "POST", up + "&dj=1&jt=info&q=", "\"[\"a\"]\"", 200, "cdsb"},
        {"upload two literals", "POST", up + "&dj=1&jt=info&q=", "\"[1]\" \"[2]\"", 200, "cdsb"},
        {"upload bad escape", "POST", up + "&dj=1&jt=info&q=", "\"[\\x]\"", 200, "cdsb"},
        {"upload deep nesting", "POST", up + "&dj=1&jt=info&q=", "\"" + deep + "\"", 200, "cdsb"},
        {"upload part over 1 MiB", "POST", up + "&dj=1&jt=info&q=",
         "\"[\\\"" + std::string(1024 * 1024, 'x') + "\\\"]\"", 200, "cdsb"},
        {"upload body over the cap", "POST",
         up + "&dj=1&jt=info&q=", "\"" + std::string(3 * 1024 * 1024, ' ') + "\"", 413, nullptr},
        {"upload by GET", "GET", up + "&dj=1&jt=info&q=", "", 404, nullptr},
        {"unknown path", "GET", "/api/zc/../../etc/passwd", "", 404, nullptr},
        {"score without inpa", "GET", "/api/phb/dy2?q=", "", 200, "err"},
    };
}

// The account has to exist before the loop, otherwise the rows with valid credentials would fail
// at the login and never reach the check they are meant for.
TEST_P(MalformedInputTest, BadRequestsAreRefusedAndStoreNothing) {
    makeAccount("valid1", "pw1");
    for (const BadRequest& r : badRequests()) {
        const Reply got = std::string(r.method) == "GET" ? get(r.target) : post(r.target, r.body);
        EXPECT_EQ(got.status, r.status) << r.what;
        // A null reply means any body will do; it must be skipped because a string cannot be
        // compared with a null pointer.
        if (r.reply) {
            EXPECT_EQ(got.body, r.reply) << r.what;
        }
    }
    // Nothing was stored, and nothing was dropped.
    const auto acc = store_->findAccount("valid1");
    // Stops here if the account is gone, since the next line reads its id.
    ASSERT_TRUE(acc);
    EXPECT_TRUE(store_->history(acc->id, std::nullopt).empty());
    // These are the decoded names from the register rows, for example %E5%90%8D%E5%AD%97 is 名字, so
    // a name stored after decoding would be found.
    for (const char* name : {"abc", "sqlpw", "Abc123", "ab'c", "名字"}) {
        EXPECT_FALSE(store_->findAccount(name)) << name;
    }
    // A successful login shows that the row carrying DROP TABLE left the accounts in place, and
    // the empty board that no score was kept.
    EXPECT_EQ(login("valid1", "pw1").body, "dlcg");
    EXPECT_EQ(board().body, "infody2|");
}

// Follows one accepted body from upload to download, where the text must come back exactly as
// decoded.
TEST_P(MalformedInputTest, AStringLiteralWithEveryEscapeIsAccepted) {
    makeAccount("valid1", "pw1");
    // Blanks around the literal, \/ \n \t \u escapes and a surrogate pair.
    const std::string body = " \"[\\\"\\u00e9\\/\\ud83d\\ude00\\\",\\n\\t1]\"\n";
    EXPECT_EQ(post("/api/ycd/ycd?" + kAcc + "&dj=1&jt=rw&q=", body).body, "cdcg");
    EXPECT_EQ(download("valid1", "pw1", "rw").body, "ddrw|[\"\xc3\xa9/\xf0\x9f\x98\x80\",\n\t1]");
}

// Runs each test of the suite once per backend, so both stores have to give the same replies.
INSTANTIATE_TEST_SUITE_P(Backends, MalformedInputTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace xiyou::testing
