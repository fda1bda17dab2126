#include "engine/Utf8.h"

namespace xiyou::utf8 {

namespace {
// Decodes one code point at text[i]; returns its byte length (1 for an invalid byte).
std::size_t next(std::string_view text, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto cont = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]) & 0x3F; };
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
        out = ((b0 & 0x1F) << 6) | at(1);
        return 2;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        out = ((b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
        if (out >= 0x800 && (out < 0xD800 || out > 0xDFFF)) return 3;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        out = ((b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        if (out >= 0x10000 && out <= 0x10FFFF) return 4;
    }
    out = 0xFFFD;
    return 1;
}
}  // namespace

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < text.size(); i += next(text, i, cp)) ++n;
    return n;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        i += next(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string s;
    for (char32_t c : cps) s += encode(c);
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

bool valid(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = next(text, i, cp);
        if (cp == 0xFFFD && len == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
        i += len;
    }
    return true;
}

}  // namespace xiyou::utf8
