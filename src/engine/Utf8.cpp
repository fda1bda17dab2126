#include "engine/Utf8.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace xiyou::utf8 {

namespace {

// The valid sequence at text[at]: its length, and its code point in `cp`; 0
// when the bytes there are not UTF-8. A sequence is at most four bytes, so the
// check looks at those only and a long text costs nothing beyond the character.
std::size_t decodeAt(std::string_view text, std::size_t at, char32_t& cp) {
    if (at >= text.size()) return 0;
    const auto first = text.begin() + at;
    const auto last = text.begin() + std::min(text.size(), at + 4);
    if (::utf8::find_invalid(first, last) == first) return 0;
    auto it = first;
    cp = ::utf8::unchecked::next(it);
    return static_cast<std::size_t>(it - first);
}

// Decodes the character at text[i] into `out`; returns its byte length, 1 for
// an invalid byte (then `out` is U+FFFD).
std::size_t next(std::string_view text, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    const std::size_t n = decodeAt(text, i, out);
    if (n == 0) {
        out = kReplacement;
        return 1;
    }
    return n;
}

bool isScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

}  // namespace

std::size_t sequenceLength(std::string_view text, std::size_t at) {
    char32_t cp;
    return decodeAt(text, at, cp);
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < text.size(); i += next(text, i, cp)) ++n;
    return n;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        i += next(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string s;
    ::utf8::unchecked::append(isScalarValue(cp) ? cp : kReplacement, std::back_inserter(s));
    return s;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string s;
    s.reserve(cps.size() * 3);
    for (char32_t c : cps) {
        ::utf8::unchecked::append(isScalarValue(c) ? c : kReplacement, std::back_inserter(s));
    }
    return s;
}

std::string left(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    char32_t cp;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += next(text, i, cp);
    return std::string(text.substr(0, i));
}

std::string dropLast(std::string_view text) {
    const std::size_t n = length(text);
    return n == 0 ? std::string() : left(text, n - 1);
}

bool valid(std::string_view text) { return ::utf8::is_valid(text.begin(), text.end()); }

}  // namespace xiyou::utf8
