/*
 * Turns a raw request target into a list of decoded key and value pairs, kept in the order they
 * arrived. The parser cuts out the query, splits it at '&' and '=', and decodes each side only
 * after that, so an escaped separator such as %26 stays inside its value. Lookups walk the list
 * and copy out the first match.
 */
#include "QueryString.h"

namespace xiyou {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX becomes its byte; a '%' that starts no valid escape is kept as it is.
std::string percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it stands; "%41"
        // gives 4 * 16 + 1 = 65, the byte 'A'.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = hexValue(s[i + 1]);
            const int lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

QueryString QueryString::parse(std::string_view target) {
    QueryString q;
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return q;
    std::string_view rest = target.substr(mark + 1);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            // A bare key is kept with an empty value, so has() still finds it.
            q.pairs_.emplace_back(percentDecode(pair), std::string());
        } else {
            q.pairs_.emplace_back(percentDecode(pair.substr(0, eq)),
                                  percentDecode(pair.substr(eq + 1)));
        }
    }
    return q;
}

std::optional<std::string> QueryString::get(std::string_view key) const {
    for (const auto& [k, v] : pairs_) {
        if (k == key) return v;
    }
    return std::nullopt;
}

}  // namespace xiyou
