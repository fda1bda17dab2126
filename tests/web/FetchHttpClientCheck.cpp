// The browser's HTTP transport against the test's own server (tests/e2e-web/fetch.mjs):
// replies of any status, a POST body, one request a channel, a cancel that is never
// answered, a time-out. Runs in the page, one frame at a time; prints one line a case
// ("check NAME ok" or "check NAME FAIL: why") and "checks done, N failed" at the end.
#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/FetchHttpClient.h"

namespace xiyou {
namespace {

// Steps a list of cases from the page's main loop, each made of a function that sends requests and
// a verdict asked on later frames. The two meet in one shared state: request callbacks write
// replies there as text, and the verdict reads that text until it can answer or the case's
// deadline passes. A case begins only after the one before it was decided, which is why cases can
// reuse the same channels. The state has to exist before the list is filled or a frame runs.
struct Check {
    std::string name;
    std::function<void()> start;           // sends what the case needs
    std::function<std::string()> verdict;  // "" when not yet decided, "ok" or why not
    // In milliseconds on the emscripten_get_now() clock; set when the case starts, not when it is
    // listed.
    double deadline = 0;
};

// The body is JavaScript. An origin has no trailing slash, so one is added here and the cases
// append paths such as "check/echo" directly.
EM_JS(void, pageOrigin, (char* out, int size), { stringToUTF8(location.origin + '/', out, size); });

std::string base() {
    char url[512] = {};
    pageOrigin(url, sizeof url);
    return url;
}

struct State {
    FetchHttpClient http{FetchHttpClient::Limits{1500, 64}};
    std::vector<Check> checks;
    std::size_t at = 0;
    int failed = 0;
    bool started = false;
    // Cases also push notes of their own here, such as "channel not held", so an entry need not be
    // a reply.
    std::vector<std::string> got;  // replies of the current case
    int calls = 0;
};
// Global because the main loop calls a plain function that takes no argument.
State* state = nullptr;

// Flattens a reply so a verdict can compare one string: status 404 with body "gone" becomes "ok
// 404 gone".
std::string show(const HttpReply& r) {
    const char* result = r.result == HttpReply::Result::Ok         ? "ok"
                         : r.result == HttpReply::Result::TimedOut ? "timeout"
                                                                   : "failed";
    return std::string(result) + " " + std::to_string(r.status) + " " + r.body;
}

// Captures nothing: a reply is credited to whichever case is running when it arrives.
HttpClient::Done record() {
    return [](const HttpReply& r) {
        ++state->calls;
        state->got.push_back(show(r));
    };
}

// The lambdas copy `url`, since they run from later frames, after this call has returned.
void addChecks(const std::string& url) {
    auto& c = state->checks;
    c.push_back(
        {"a GET gets its reply",
         [url] {
             state->http.send(HttpChannel::One, {false, url + "check/echo?a=1", {}, {}}, record());
         },
         [] {
             if (state->got.empty()) return std::string();
             // The trailing space belongs to the echoed body: "GET " after "ok 200 ".
             return state->got[0] == "ok 200 GET " ? std::string("ok") : state->got[0];
         }});
    c.push_back(
        {"a POST carries its body and headers",
         [url] {
             state->http.send(HttpChannel::Two,
                              {true, url + "check/echo", {"Content-Type: text/plain"}, "齐天大圣"},
                              record());
         },
         [] {
             if (state->got.empty()) return std::string();
             return state->got[0] == "ok 200 POST 齐天大圣" ? std::string("ok") : state->got[0];
         }});
    c.push_back(
        {"any HTTP status is a reply",
         [url] {
             state->http.send(HttpChannel::Three, {false, url + "check/missing", {}, {}}, record());
         },
         [] {
             if (state->got.empty()) return std::string();
             return state->got[0] == "ok 404 gone" ? std::string("ok") : state->got[0];
         }});
    c.push_back(
        {"a reply over the size cap fails",
         [url] {
             state->http.send(HttpChannel::Four, {false, url + "check/big", {}, {}}, record());
         },
         [] {
             if (state->got.empty()) return std::string();
             // Only the leading word is compared; the status and body after it are left open.
             return state->got[0].rfind("failed", 0) == 0 ? std::string("ok") : state->got[0];
         }});
    c.push_back(
        {"one request a channel, free again in its callback",
         [url] {
             bool second = state->http.send(HttpChannel::One, {false, url + "check/echo", {}, {}},
                                            [url](const HttpReply& r) {
                                                ++state->calls;
                                                state->got.push_back(show(r));
                                                // Read inside the callback itself; a channel still
                                                // held adds a second entry, which the verdict's size
                                                // test rejects.
                                                if (state->http.busy(HttpChannel::One))
                                                    state->got.push_back("still busy");
                                            });
             // Sent while the first request is still pending, so it has to be refused.
             bool third =
                 state->http.send(HttpChannel::One, {false, url + "check/echo", {}, {}}, record());
             if (!second || third || !state->http.busy(HttpChannel::One))
                 state->got.push_back("channel not held");
         },
         [] {
             if (state->got.empty()) return std::string();
             return state->got.size() == 1 && state->got[0] == "ok 200 GET " ? std::string("ok")
                                                                             : state->got.back();
         }});
    // frame() compares this name to let silence pass; changed in one place only, the case would
    // end as "no reply".
    c.push_back(
        {"a cancelled request is never answered",
         [url] {
             state->http.send(HttpChannel::Board, {false, url + "check/slow", {}, {}}, record());
             state->http.cancel(HttpChannel::Board);
             if (state->http.busy(HttpChannel::Board)) state->got.push_back("busy after cancel");
         },
         [] {
             // Decided when the slow reply would have come (the case's deadline).
             return std::string();
         }});
    c.push_back(
        {"a request past the time-out times out",
         [url] {
             state->http.send(HttpChannel::Two, {false, url + "check/slow", {}, {}}, record());
         },
         [] {
             if (state->got.empty()) return std::string();
             return state->got[0].rfind("timeout 0", 0) == 0 ? std::string("ok") : state->got[0];
         }});
    c.push_back({"an address that is no web address is refused",
                 [] {
                     // The return value of send() decides here, so `got` has an entry before the
                     // first verdict reads it.
                     if (state->http.send(HttpChannel::Three, {false, "file:///etc/passwd", {}, {}},
                                          record()))
                         state->got.push_back("sent");
                     else
                         state->got.push_back("refused");
                 },
                 [] { return state->got[0] == "refused" ? std::string("ok") : state->got[0]; }});
}

void frame() {
    State& s = *state;
    s.http.poll();
    if (s.at >= s.checks.size()) return;
    Check& c = s.checks[s.at];
    const double now = emscripten_get_now();
    if (!s.started) {
        s.got.clear();
        s.calls = 0;
        s.started = true;
        // Must outlast the client's own time-out, or the time-out case would be reported as "no
        // reply".
        c.deadline = now + 4000;
        c.start();
        return;
    }
    // Asked before the deadline is looked at, so a reply that arrives on the last frame still
    // counts.
    std::string v = c.verdict();
    if (v.empty() && now > c.deadline) {
        // Past the deadline: only the cancelled case passes by hearing nothing.
        v = c.name == "a cancelled request is never answered" && s.got.empty() ? "ok"
            : s.got.empty()                                                    ? "no reply"
                                                                               : s.got.back();
    }
    if (v.empty()) return;
    if (v != "ok") ++s.failed;
    std::printf("check %s %s\n", c.name.c_str(), v == "ok" ? "ok" : ("FAIL: " + v).c_str());
    ++s.at;
    s.started = false;
    // Printed once: from the next frame on, the index check above returns early.
    if (s.at == s.checks.size()) std::printf("checks done, %d failed\n", s.failed);
}

}  // namespace
}  // namespace xiyou

int main() {
    xiyou::state = new xiyou::State;
    xiyou::addChecks(xiyou::base());
    // A rate of 0 follows the browser's animation frames; the last 0 lets main() return while the
    // loop goes on, so the state must outlive main().
    emscripten_set_main_loop(xiyou::frame, 0, 0);
    return 0;
}
