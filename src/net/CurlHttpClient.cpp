/*
 * Runs at most one HTTP request per channel on a libcurl multi handle. A request accepted by send
 * lives in its channel's slot while poll drives it and onData gathers the reply; poll then empties
 * the slot and calls the callback. Callbacks run only inside poll, so without regular polling
 * nothing advances or is answered.
 */
#include "net/CurlHttpClient.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

namespace xiyou {

// libcurl holds a raw pointer to this record and to its header list until release, so the record
// stays on the heap; moving the unique_ptr into the slot does not change its address.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    std::size_t cap = 0;
    bool tooLarge = false;
    Done done;
};

namespace {

// Returning fewer bytes than offered makes libcurl fail the transfer. With a cap of 100 and 90
// bytes held, a block of 20 is refused whole and poll reports Failed.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (t->reply.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->reply.append(data, n);
    return n;
}

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) {
    // On failure multi_ stays null, which makes send return false and poll do nothing.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
    multi_ = curl_multi_init();
}

// Requests still under way are dropped without calling their callbacks. Their easy handles must go
// before the multi handle they are attached to.
CurlHttpClient::~CurlHttpClient() {
    for (auto& t : channels_) {
        if (t) release(*t);
        t.reset();
    }
    if (multi_) {
        curl_multi_cleanup(asMulti(multi_));
        curl_global_cleanup();
    }
}

// The order matters: the easy handle leaves the multi handle before it is cleaned up, and the
// header list is freed only once nothing uses it.
void CurlHttpClient::release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(asMulti(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
}

// On false, done is never called and the channel stays as it was; the slot is filled only after
// the multi handle has accepted the transfer.
bool CurlHttpClient::send(HttpChannel channel, HttpRequest request, Done done) {
    auto& slot = channels_[channelIndex(channel)];
    if (!multi_ || slot) return false;
    auto t = std::make_unique<Transfer>();
    t->cap = limits_.maxReplyBytes;
    t->done = std::move(done);
    t->easy = curl_easy_init();
    if (!t->easy) return false;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Turns down a reply whose announced length is too large; onData enforces the cap when no
    // length is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxReplyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    for (const auto& h : request.headers) {
        // A failed append returns null but leaves the old list intact, so t->headers is
        // overwritten only on success and release can still free it.
        curl_slist* more = curl_slist_append(t->headers, h.c_str());
        if (!more) {
            release(*t);
            return false;
        }
        t->headers = more;
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // otherwise the body would end at its first zero byte. The copy is needed because request
        // ends with this call.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        release(*t);
        return false;
    }
    slot = std::move(t);
    return true;
}

bool CurlHttpClient::busy(HttpChannel channel) const {
    return channels_[channelIndex(channel)] != nullptr;
}

void CurlHttpClient::cancel(HttpChannel channel) {
    auto& slot = channels_[channelIndex(channel)];
    if (!slot) return;
    release(*slot);
    slot.reset();
}

void CurlHttpClient::poll() {
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    // Finished transfers are taken off first and answered after, so a
    // callback may send again on its channel.
    std::vector<std::pair<Done, HttpReply>> finished;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(asMulti(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        for (auto& slot : channels_) {
            if (!slot || slot->easy != m->easy_handle) continue;
            HttpReply r;
            // The message does not outlive the handle's removal from the multi handle, so the
            // result is copied before release. A 404 still counts as Ok with status 404, since
            // only transport errors set code.
            const CURLcode code = m->data.result;
            curl_easy_getinfo(slot->easy, CURLINFO_RESPONSE_CODE, &r.status);
            if (code == CURLE_OK && !slot->tooLarge) {
                r.result = HttpReply::Result::Ok;
                r.body = std::move(slot->reply);
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                r.result = HttpReply::Result::TimedOut;
            } else {
                r.result = HttpReply::Result::Failed;
            }
            Done done = std::move(slot->done);
            release(*slot);
            slot.reset();
            finished.emplace_back(std::move(done), std::move(r));
            break;
        }
    }
    for (auto& [done, reply] : finished) {
        if (done) done(reply);
    }
}

}  // namespace xiyou
