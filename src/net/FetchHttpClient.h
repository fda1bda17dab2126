#pragma once
// FetchHttpClient: the game's HTTP transport in the browser, on Emscripten's fetch (the
// page's XMLHttpRequest). The browser runs the transfers; their ends are kept and handed
// to the callbacks from `poll` (once per frame), so a reply reaches the game at the same
// point of the frame as on the desktop. One request per channel, a total time-out and a
// cap on the reply's size as in CurlHttpClient; a reply with any HTTP status is a reply.
// The server must allow the page's origin (xiyou-server --allow-origin).
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "online/HttpClient.h"
#include "online/ProtocolLimits.h"

namespace xiyou {

class FetchHttpClient : public HttpClient {
public:
    struct Limits {
        // A backstop behind the game's own 15-second request time-out.
        unsigned long totalTimeoutMs = 20000;
        std::size_t maxReplyBytes = protocol::kMaxReplyBytes;
    };

    FetchHttpClient();
    explicit FetchHttpClient(Limits limits);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    bool send(HttpChannel channel, HttpRequest request, Done done) override;
    bool busy(HttpChannel channel) const override;
    void cancel(HttpChannel channel) override;
    void poll() override;

    struct Transfer;  // one request under way

private:
    Limits limits_;
    std::array<std::unique_ptr<Transfer>, kHttpChannelCount> channels_;
    std::vector<std::unique_ptr<Transfer>> abandoned_;  // cancelled while under way
};

}  // namespace xiyou
