#pragma once
// CurlHttpClient: the game's HTTP transport on libcurl's multi interface.
// `poll` (once per frame) moves every transfer on without waiting and hands
// finished replies to their callbacks, so the network never holds up a
// frame. One easy handle per channel; each request has a connect and a total
// time-out and a cap on the reply's size. http and https only; certificates
// are verified. Nothing is logged: request addresses carry the password.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "online/HttpClient.h"
#include "online/ProtocolLimits.h"

namespace xiyou {

class CurlHttpClient : public HttpClient {
public:
    struct Limits {
        long connectTimeoutMs = 5000;
        // A backstop behind the game's own 15-second request time-out.
        long totalTimeoutMs = 20000;
        std::size_t maxReplyBytes = protocol::kMaxReplyBytes;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Limits limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // False when libcurl could not start (every send then fails).
    bool ok() const { return multi_ != nullptr; }

    bool send(HttpChannel channel, HttpRequest request, Done done) override;
    bool busy(HttpChannel channel) const override;
    void cancel(HttpChannel channel) override;
    void poll() override;

    struct Transfer;  // one request under way

private:
    void release(Transfer& t);

    Limits limits_;
    void* multi_ = nullptr;  // CURLM*
    std::array<std::unique_ptr<Transfer>, kHttpChannelCount> channels_;
};

}  // namespace xiyou
