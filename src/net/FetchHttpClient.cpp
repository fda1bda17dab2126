#include "net/FetchHttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>

namespace xiyou {

struct FetchHttpClient::Transfer {
    Done done;
    HttpRequest request;
    std::vector<std::string> headerParts;  // name, value, name, value...
    std::vector<const char*> headerPointers;
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    bool abandoned = false;  // cancelled: the reply, when it comes, is dropped
    HttpReply reply;
    double startedMs = 0;
    unsigned long timeoutMs = 0;
    std::size_t cap = 0;
};

namespace {

void takeReply(emscripten_fetch_t* fetch) {
    auto* t = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
    if (t->abandoned) {
        t->finished = true;
        t->fetch = nullptr;
        emscripten_fetch_close(fetch);
        return;
    }
    HttpReply r;
    r.status = fetch->status;
    if (fetch->status != 0 && static_cast<std::size_t>(fetch->numBytes) <= t->cap) {
        r.result = HttpReply::Result::Ok;
        if (fetch->data && fetch->numBytes > 0)
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    } else if (fetch->status == 0 &&
               emscripten_get_now() - t->startedMs >= static_cast<double>(t->timeoutMs) * 0.95) {
        r.result = HttpReply::Result::TimedOut;
    } else {
        r.result = HttpReply::Result::Failed;
    }
    t->reply = std::move(r);
    t->finished = true;
    t->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

}  // namespace

FetchHttpClient::FetchHttpClient() : FetchHttpClient(Limits{}) {}
FetchHttpClient::FetchHttpClient(Limits limits) : limits_(limits) {}

FetchHttpClient::~FetchHttpClient() {
    // A transfer still under way is left to the browser: its end comes after this client,
    // so it must find its record still there (a few bytes, once, as the page closes).
    for (auto& slot : channels_) {
        if (slot && slot->fetch) slot.release()->abandoned = true;
    }
    for (auto& t : abandoned_) {
        if (t->fetch) t.release();
    }
}

bool FetchHttpClient::send(HttpChannel channel, HttpRequest request, Done done) {
    const int i = channelIndex(channel);
    if (i < 0 || i >= kHttpChannelCount || channels_[i]) return false;
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) return false;
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->request = std::move(request);
    t->cap = limits_.maxReplyBytes;
    t->timeoutMs = limits_.totalTimeoutMs;
    for (const std::string& h : t->request.headers) {
        const auto colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::string value = h.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        t->headerParts.push_back(h.substr(0, colon));
        t->headerParts.push_back(std::move(value));
    }
    for (const std::string& part : t->headerParts) t->headerPointers.push_back(part.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t->request.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = t->timeoutMs;
    attr.requestHeaders = t->headerPointers.size() > 1 ? t->headerPointers.data() : nullptr;
    if (t->request.post) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.userData = t.get();
    attr.onsuccess = takeReply;
    attr.onerror = takeReply;
    t->startedMs = emscripten_get_now();
    Transfer* raw = t.get();
    channels_[i] = std::move(t);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, raw->request.url.c_str());
    if (raw->finished) return true;  // ended at once (closed already): poll answers it
    if (!fetch) {
        channels_[i].reset();
        return false;
    }
    raw->fetch = fetch;
    return true;
}

bool FetchHttpClient::busy(HttpChannel channel) const {
    const int i = channelIndex(channel);
    return i >= 0 && i < kHttpChannelCount && channels_[i] != nullptr;
}

void FetchHttpClient::cancel(HttpChannel channel) {
    const int i = channelIndex(channel);
    if (i < 0 || i >= kHttpChannelCount || !channels_[i]) return;
    // A transfer under way is not closed here (closing it may call its error callback at
    // once): it is set aside, and its reply is dropped when it comes.
    std::unique_ptr<Transfer> t = std::move(channels_[i]);
    if (t->fetch && !t->finished) {
        t->abandoned = true;
        abandoned_.push_back(std::move(t));
    }
}

void FetchHttpClient::poll() {
    std::erase_if(abandoned_, [](const std::unique_ptr<Transfer>& t) { return t->finished; });
    // Finished transfers are taken off first and answered after, so a callback may send
    // again on its channel.
    std::vector<std::pair<Done, HttpReply>> finished;
    for (auto& slot : channels_) {
        if (!slot || !slot->finished) continue;
        finished.emplace_back(std::move(slot->done), std::move(slot->reply));
        slot.reset();
    }
    for (auto& [done, reply] : finished) {
        if (done) done(reply);
    }
}

}  // namespace xiyou
