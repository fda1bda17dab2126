/*
 * Builds the query part of a URL; queryString runs values through percentEncode but appends keys
 * raw, so keys must already be URL-safe.
 */
#include "online/HttpClient.h"

namespace xiyou {

std::string percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Unsigned, so a byte above 0x7F cannot give kHex a negative index: 0xE6 becomes %E6.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out;
    for (const auto& [key, value] : keys) {
        // The text is empty only before the first pair, so '?' appears once.
        out += out.empty() ? '?' : '&';
        out += key;
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace xiyou
