#pragma once
// FakeHttpClient: a scripted transport for the online tests. Every request
// sent is recorded; a test answers the oldest one of a channel with a body
// (or a failure), or leaves it hanging to see the time-out.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "online/HttpClient.h"

namespace xiyou::testing {

class FakeHttpClient : public HttpClient {
public:
    struct Sent {
        HttpChannel channel;
        HttpRequest request;
    };

    bool send(HttpChannel channel, HttpRequest request, Done done) override {
        if (refuseAll || busy(channel)) return false;
        sent.push_back({channel, request});
        open_[channelIndex(channel)] = Open{std::move(request), std::move(done)};
        return true;
    }
    bool busy(HttpChannel channel) const override {
        return open_[channelIndex(channel)].has_value();
    }
    void cancel(HttpChannel channel) override {
        if (open_[channelIndex(channel)]) ++cancelled;
        open_[channelIndex(channel)].reset();
    }
    void poll() override {}

    // Answers the channel's request with the body (status 200). False when none waits.
    bool answer(HttpChannel channel, const std::string& body,
                HttpReply::Result result = HttpReply::Result::Ok, long status = 200) {
        auto& slot = open_[channelIndex(channel)];
        if (!slot) return false;
        Done done = std::move(slot->done);
        slot.reset();  // the channel is free when the reply is handled
        HttpReply r;
        r.result = result;
        r.status = result == HttpReply::Result::Ok ? status : 0;
        r.body = body;
        done(r);
        return true;
    }
    bool fail(HttpChannel channel) { return answer(channel, "", HttpReply::Result::Failed); }

    // The request waiting on the channel, if any.
    const HttpRequest* waiting(HttpChannel channel) const {
        const auto& slot = open_[channelIndex(channel)];
        return slot ? &slot->request : nullptr;
    }

    std::vector<Sent> sent;
    int cancelled = 0;
    bool refuseAll = false;

private:
    struct Open {
        HttpRequest request;
        Done done;
    };
    std::optional<Open> open_[kHttpChannelCount];
};

}  // namespace xiyou::testing
