/*
 * Drives HTTP load against game servers on this machine and checks that acknowledged saves can be
 * read back. Each simulated player gets its own thread, connection and result slot, and the slots
 * are merged once the threads have joined. A Session times calls and judges replies, while the
 * Player records which save texts were acknowledged and which are still in doubt. Accounts are
 * created by registerAll, then run applies a chosen mix, and verifyAcked reads the saves back
 * afterwards. The acked and pending texts outlive a run, so these calls share state and must not
 * overlap.
 */
#include "LoadDriver.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/Base64.h"

namespace xiyou::bench {

namespace {

// Indexed by the part number that partJson switches on, so the order here and the cases there must
// change together.
constexpr const char* kPartCodes[] = {"info", "djl", "zbl", "rw"};

using Clock = std::chrono::steady_clock;

// Wraps JSON text as one JSON string literal, so a[" becomes "a[\"" on the wire. Only backslash
// and double quote are escaped, which is enough because partJson emits no control characters. The
// reserve is an estimate, and the string still grows if more escapes turn up.
std::string literal(const std::string& json) {
    std::string out = "\"";
    out.reserve(json.size() + json.size() / 8 + 2);
    for (char c : json) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One player's connection and the bookkeeping of one run.
class Session {
public:
    // Keeps a reference to the result, which must outlive the session. With keep-alive, connection
    // setup normally shows up only in the first latency, and no-delay keeps small writes from
    // being held back and inflating the figures.
    Session(int port, LoadResult& out) : client_("127.0.0.1", port), out_(out) {
        client_.set_url_encode(false);  // the game sends its query as typed
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_connection_timeout(5, 0);
        client_.set_read_timeout(10, 0);
        client_.set_write_timeout(10, 0);
    }

    // The reply body, or nothing when no reply came. Counts the latency and,
    // when the body is not `expected` (a prefix when it ends with '|'), an error.
    std::optional<std::string> call(Kind kind, const std::string& target, const std::string* body,
                                    const std::string& expected, bool crashExpected) {
        const auto t0 = Clock::now();
        auto r = body ? client_.Post(target.c_str(), *body, "application/json")
                      : client_.Get(target.c_str());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        KindStats& k = out_.kinds[static_cast<std::size_t>(kind)];
        // A call without a reply adds no latency sample, so it is missing from requests() though
        // it may count in errors(). The session is marked failed even when a crash is expected,
        // which is what ends the player's loop.
        if (!r) {
            if (!crashExpected) ++k.errors;
            failed_ = true;
            return std::nullopt;
        }
        k.latencyMs.push_back(ms);
        // With "ddinfo|" the body only has to start with that text, while "cdcg" must match the
        // whole body. The check for an empty string comes first because back() on one is
        // undefined.
        const bool prefix = !expected.empty() && expected.back() == '|';
        const bool ok =
            r->status == 200 && (prefix ? r->body.rfind(expected, 0) == 0 : r->body == expected);
        // A wrong reply counts as an error whatever crashExpected says; that flag excuses missing
        // replies only.
        if (!ok) ++k.errors;
        return r->body;
    }

    bool failed() const { return failed_; }

private:
    httplib::Client client_;
    LoadResult& out_;
    // Sticky: once set it is not cleared, so a player whose connection broke stays stopped for the
    // rest of that run.
    bool failed_ = false;
};

}  // namespace

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Register:
            return "register";
        case Kind::Login:
            return "login";
        case Kind::Level:
            return "level";
        case Kind::Upload:
            return "upload";
        case Kind::Download:
            return "download";
        case Kind::FishScore:
            return "fish_score";
        case Kind::BoardRows:
            return "board_rows";
        case Kind::Empty:
            return "empty";
        case Kind::EmptyPost:
            return "empty_post";
        // Count is the number of kinds rather than a request, so it falls through to the "?"
        // below. Leaving out a default label lets compilers warn when a new kind has no name.
        case Kind::Count:
            break;
    }
    return "?";
}

std::int64_t LoadResult::requests() const {
    std::int64_t n = 0;
    for (const auto& k : kinds) n += static_cast<std::int64_t>(k.latencyMs.size());
    return n;
}

std::int64_t LoadResult::errors() const {
    std::int64_t n = 0;
    for (const auto& k : kinds) n += k.errors;
    return n;
}

double LoadResult::rate(Kind k) const {
    return seconds > 0 ? kinds[static_cast<std::size_t>(k)].latencyMs.size() / seconds : 0;
}

// Leaves seconds alone on purpose: the merged players ran side by side, so adding their times
// would be wrong. The caller sets the wall time afterwards, and rate() gives 0 until then.
void LoadResult::merge(const LoadResult& o) {
    for (std::size_t i = 0; i < kKinds; ++i) {
        kinds[i].latencyMs.insert(kinds[i].latencyMs.end(), o.kinds[i].latencyMs.begin(),
                                  o.kinds[i].latencyMs.end());
        kinds[i].errors += o.kinds[i].errors;
    }
    lostParts += o.lostParts;
}

// Picks the nearest rank without interpolating, and sorts its own copy so the caller's order
// survives. For five samples and p = 95 the rank is 0.95 * 4 = 3.8, which rounds to index 4, the
// largest. p must lie within 0 to 100 or the index leaves the vector.
double percentile(std::vector<double> sample, double p) {
    if (sample.empty()) return 0;
    std::sort(sample.begin(), sample.end());
    const double rank = p / 100.0 * static_cast<double>(sample.size() - 1);
    return sample[static_cast<std::size_t>(std::lround(rank))];
}

LoadDriver::LoadDriver(int players) {
    // Account names unique to this run, so a reused database never collides.
    tag_ = std::to_string(static_cast<long>(std::time(nullptr)) % 100000) +
           std::to_string(::getpid() % 1000);
    for (int i = 0; i < players; ++i) {
        Player p;
        p.index = i;
        p.uid = "bench" + tag_ + "p" + std::to_string(i);
        p.pwd = "pw" + std::to_string(1000000 + i * 7919);
        players_.push_back(std::move(p));
    }
}

// Save parts of about the game's sizes: the player record, the 192-slot
// inventory, the 4-slot equipment bar and the task list, with Chinese texts.
std::string LoadDriver::partJson(const Player& p, int part, int round) const {
    // The stamp ties every text to one player and one round, so a stale save or another player's
    // save differs from the expected text.
    const std::string stamp = "\"" + p.uid + "-" + std::to_string(round) + "\"";
    switch (part) {
        case 0: {
            std::string s = "[[\"ShuXing\",{\"stamp\":" + stamp +
                            ",\"dj\":" + std::to_string(30 + round % 50) +
                            ",\"uname\":\"齐天大圣\"";
            for (int i = 0; i < 60; ++i)
                s += ",\"k" + std::to_string(i) + "\":" + std::to_string(i * 13.5);
            return s +
                   "}],[\"Pet\",[{\"name\":\"草精灵\",\"dj\":5},{\"name\":\"千年蛇精\",\"dj\":9}]]"
                   "]";
        }
        case 1: {
            std::string s = "[" + stamp;
            // The stamp takes the first slot, so 191 more make 192. Every third one is null,
            // starting with i = 0, which leaves 64 empty and 127 filled.
            for (int i = 0; i < 191; ++i) {
                s += i % 3 == 0 ? ",null"
                                : ",[" + std::to_string(i) +
                                      ",{\"daojvname\":\"zb-wuqi40\",\"daojvmiaoshu\":\"一把好刀\","
                                      "\"pz\":\"zi\",\"gj\":" +
                                      std::to_string(100 + i) + "}]";
            }
            return s + "]";
        }
        case 2:
            return "[" + stamp + ",[0,{\"daojvname\":\"zb-toukui30\",\"fy\":55}],null,null]";
        default: {
            std::string s = "[" + stamp;
            for (int i = 0; i < 40; ++i) {
                s += ",{\"name\":\"每日任务" + std::to_string(i) +
                     "\",\"num\":" + std::to_string(round) +
                     ",\"cnum\":10,\"sd\":1,\"rq\":\"20260101\"}";
            }
            return s + "]";
        }
    }
}

// Measures the raw texts of the first player, before literal() adds its escapes. Like the two
// methods below it needs at least one player, since front() on an empty vector is undefined.
std::size_t LoadDriver::partBytes() const {
    std::size_t n = 0;
    for (int part = 0; part < 4; ++part) n += partJson(players_.front(), part, 0).size();
    return n;
}

std::vector<std::string> LoadDriver::uploadBodies() const {
    std::vector<std::string> out;
    for (int part = 0; part < 4; ++part)
        out.push_back(literal(partJson(players_.front(), part, 1)));
    return out;
}

std::vector<std::string> LoadDriver::partTexts() const {
    std::vector<std::string> out;
    for (int part = 0; part < 4; ++part) out.push_back(partJson(players_.front(), part, 1));
    return out;
}

LoadResult LoadDriver::registerAll(const std::vector<int>& ports) {
    std::vector<LoadResult> results(players_.size());
    std::vector<std::thread> threads;
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < players_.size(); ++i) {
        // The index is captured by value because the loop variable moves on while the thread runs.
        // Each thread touches only its own player and result slot, and both vectors keep their
        // size, so no lock is needed.
        threads.emplace_back([&, i] {
            // Spreads players over the ports in turn: with three ports, player 4 uses ports[1].
            // The list must not be empty, or the modulo divides by zero.
            Session s(ports[i % ports.size()], results[i]);
            const Player& p = players_[i];
            const std::string acc = "uid=" + p.uid + "&uname=" + p.uid + "&upwd=" + p.pwd + "&q=";
            s.call(Kind::Register, "/api/zc/zc?" + acc, nullptr, "zccg", false);
            s.call(Kind::Login, "/api/zc/dl?" + acc, nullptr, "dlcg", false);
        });
    }
    for (auto& t : threads) t.join();
    LoadResult all;
    for (const auto& r : results) all.merge(r);
    all.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return all;
}

// Runs one thread per player until the deadline, the optional stop flag or a lost connection ends
// it. Requests under way at the deadline are allowed to finish, so the measured seconds can exceed
// the requested duration.
LoadResult LoadDriver::run(const std::vector<int>& ports, Mix mix,
                           std::chrono::duration<double> duration, const std::atomic<bool>* stop,
                           bool crashExpected) {
    std::vector<LoadResult> results(players_.size());
    std::vector<std::thread> threads;
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::duration_cast<Clock::duration>(duration);
    for (std::size_t i = 0; i < players_.size(); ++i) {
        threads.emplace_back([&, i] {
            Session s(ports[i % ports.size()], results[i]);
            Player& p = players_[i];
            const std::string acc = "uid=" + p.uid + "&uname=" + p.uid + "&upwd=" + p.pwd;
            const auto going = [&] {
                return Clock::now() < deadline && !(stop && stop->load()) && !s.failed();
            };
            const auto uploadAll = [&] {
                // A new round number changes the stamp, so each upload differs from the one it
                // replaces.
                ++p.round;
                for (int part = 0; part < 4 && going(); ++part) {
                    const std::string json = partJson(p, part, p.round);
                    const std::string body = literal(json);
                    // Noted before sending, because a server that dies in mid-call may or may not
                    // have stored the text. The unescaped form is kept, since that is what
                    // downloads are compared with.
                    p.pending[part] = json;
                    auto r =
                        s.call(Kind::Upload,
                               "/api/ycd/ycd?" + acc + "&dj=" + std::to_string(30 + p.round % 50) +
                                   "&jt=" + kPartCodes[part] + "&q=",
                               &body, "cdcg", crashExpected);
                    if (r && *r == "cdcg") p.acked[part] = json;
                    // Any reply settles the doubt, and only "cdcg" moves the text to acked.
                    // Without a reply pending stays set for verifyAcked to resolve.
                    if (r) p.pending[part].clear();
                }
            };
            const auto downloadAll = [&] {
                for (int part = 0; part < 4 && going(); ++part) {
                    const std::string prefix = std::string("dd") + kPartCodes[part] + "|";
                    auto r =
                        s.call(Kind::Download,
                               "/api/ycd/dd?" + acc + "&jt=" + kPartCodes[part] + "&q=", nullptr,
                               prefix, crashExpected);
                    // Compares only when there is a reply and an acknowledged text. This player's
                    // uploads come from this same thread, so acked cannot change during the
                    // comparison.
                    if (r && !p.acked[part].empty() && *r != prefix + p.acked[part]) {
                        ++results[i].lostParts;
                    }
                }
            };
            // Gives the downloads something to compare with. These uploads fall inside the timed
            // span and appear under their own kind in the result.
            if (mix == Mix::DownloadOnly && p.acked[0].empty()) uploadAll();
            while (going()) {
                switch (mix) {
                    case Mix::Full: {
                        s.call(Kind::Login, "/api/zc/dl?" + acc + "&q=", nullptr, "dlcg",
                               crashExpected);
                        // The expected reply depends on whether part 0 was ever acknowledged:
                        // exactly "ddk" before that, a text starting with "da|" after.
                        s.call(Kind::Level, "/api/ycd/da?" + acc + "&q=", nullptr,
                               p.acked[0].empty() ? "ddk" : "da|", crashExpected);
                        uploadAll();
                        downloadAll();
                        const std::string inpa = base64Encode(
                            "uid=" + p.uid + "&uname=玩家" + std::to_string(p.index) + "&upwd=" +
                            p.pwd + "&jf=" + std::to_string(100 + (p.round * 37 + p.index) % 900) +
                            "&dt=20260101120000&uh=" + std::to_string(p.index % 90));
                        s.call(Kind::FishScore, "/api/phb/dy2?inpa=" + inpa + "&q=", nullptr,
                               "dysccg", crashExpected);
                        s.call(Kind::BoardRows, "/api/phb/infody2", nullptr, "infody2|",
                               crashExpected);
                        break;
                    }
                    case Mix::LoginOnly:
                        s.call(Kind::Login, "/api/zc/dl?" + acc + "&q=", nullptr, "dlcg", false);
                        break;
                    case Mix::DownloadOnly:
                        downloadAll();
                        break;
                    case Mix::BoardOnly:
                        s.call(Kind::BoardRows, "/api/phb/infody2", nullptr, "infody2|", false);
                        break;
                    case Mix::UploadOnly:
                        uploadAll();
                        break;
                    case Mix::EmptyOnly:
                        s.call(Kind::Empty, "/empty", nullptr, "ok", false);
                        break;
                    case Mix::EmptyPostOnly: {
                        // Builds the same query and body as an upload but leaves acked and pending
                        // untouched, since nothing sent here is expected back.
                        ++p.round;
                        for (int part = 0; part < 4 && going(); ++part) {
                            const std::string body = literal(partJson(p, part, p.round));
                            s.call(Kind::EmptyPost,
                                   "/empty?" + acc + "&dj=" + std::to_string(30 + p.round % 50) +
                                       "&jt=" + kPartCodes[part] + "&q=",
                                   &body, "ok", false);
                        }
                        break;
                    }
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    LoadResult all;
    for (const auto& r : results) all.merge(r);
    all.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return all;
}

// Reads back each acknowledged part through one port, one player after another. Latencies and
// errors go to a scratch result and are dropped; a missing reply counts as lost.
LoadDriver::Check LoadDriver::verifyAcked(int port) {
    Check c;
    LoadResult scratch;
    for (Player& p : players_) {
        Session s(port, scratch);
        const std::string acc = "uid=" + p.uid + "&uname=" + p.uid + "&upwd=" + p.pwd;
        for (int part = 0; part < 4; ++part) {
            if (p.acked[part].empty()) continue;
            ++c.acked;
            const std::string prefix = std::string("dd") + kPartCodes[part] + "|";
            auto r = s.call(Kind::Download,
                            "/api/ycd/dd?" + acc + "&jt=" + kPartCodes[part] + "&q=", nullptr,
                            prefix, false);
            const bool asAcked = r && *r == prefix + p.acked[part];
            // An upload cut off before its reply may still have been stored, so the newer text is
            // as valid as the acknowledged one.
            const bool asPending = r && !p.pending[part].empty() && *r == prefix + p.pending[part];
            // Adopts the text the server really holds, so later runs compare downloads with it
            // instead of the older one.
            if (asPending) p.acked[part] = p.pending[part];
            if (!asAcked && !asPending) ++c.lost;
            p.pending[part].clear();
        }
    }
    return c;
}

}  // namespace xiyou::bench
