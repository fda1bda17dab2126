#pragma once
// HttpClient: what the game asks of an HTTP transport. The game server is
// reached on numbered channels (four general ones and the leaderboard's);
// each carries one request at a time. The desktop build drives libcurl from
// the frame loop (src/net); tests script the replies. Nothing here blocks:
// `send` starts a request and returns, the reply comes later from `poll`.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xiyou {

enum class HttpChannel : int { One = 1, Two = 2, Three = 3, Four = 4, Board = 5 };
inline constexpr int kHttpChannelCount = 5;
inline int channelIndex(HttpChannel c) { return static_cast<int>(c) - 1; }

struct HttpRequest {
    bool post = false;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
};

struct HttpReply {
    enum class Result { Ok, Failed, TimedOut };
    Result result = Result::Failed;
    long status = 0;   // the HTTP status, 0 when none came back
    std::string body;  // empty unless a reply came back
};

class HttpClient {
public:
    using Done = std::function<void(const HttpReply&)>;
    virtual ~HttpClient() = default;

    // Starts the request on the channel. False when the channel still carries
    // one or the request cannot be started; `done` is then never called.
    // Otherwise `done` runs exactly once, from a later `poll`, and the channel
    // is free again by the time it runs.
    virtual bool send(HttpChannel channel, HttpRequest request, Done done) = 0;
    virtual bool busy(HttpChannel channel) const = 0;
    // Abandons the channel's request: its `done` is never called.
    virtual void cancel(HttpChannel channel) = 0;
    // Moves the transfers on and delivers finished replies; once per frame.
    virtual void poll() = 0;
};

// --- query strings ---
// Every byte outside A-Z a-z 0-9 - . _ ~ becomes %XX.
std::string percentEncode(std::string_view value);
// "?k1=v1&k2=v2" with each value percent-encoded, keys in the order given;
// "" for no keys.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace xiyou
