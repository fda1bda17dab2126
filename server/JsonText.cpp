#include "JsonText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xiyou::jsontext {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The bytes a string literal holds as they are: printable ASCII but the quote
// and the backslash (DEL included, as the library takes it).
constexpr std::array<bool, 256> kPlainTable = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}();

inline unsigned byteAt(const char* d, std::size_t i) { return static_cast<unsigned char>(d[i]); }

// The bytes among the eight at `d` that need a look of their own: a control,
// the quote, the backslash or a byte of a multi-byte character, each marked
// by its high bit. The first marked byte is always right (a borrow in the
// tests only ever runs upwards from it). Eight at a time is what makes the
// long plain runs of a save cheap.
inline std::uint64_t eightSpecial(const char* d) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t x = 0;
    std::memcpy(&x, d, sizeof x);
    const auto hasZero = [&](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const std::uint64_t below20 = (x - kOnes * 0x20) & ~x & kHigh;
    return (x & kHigh) | below20 | hasZero(x ^ (kOnes * '"')) | hasZero(x ^ (kOnes * '\\'));
}
// How many of the eight bytes lead before the first special one (marked as
// eightSpecial marks them); a byte order that is not little-endian counts none.
inline std::size_t plainLead(std::uint64_t special) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(special)) / 8;
    } else {
        return 0;
    }
}
// How many of the sixteen bytes at `d` lead before the first special one (as
// eightSpecial marks them), 16 when none is: one step for the long plain runs.
#if defined(__SSE2__)
inline std::size_t plainLead16(const char* d) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // Compared as signed bytes, those from 0x80 up are below 0x20 too.
    const __m128i special = _mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(0x20)),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(x, _mm_set1_epi8('\\'))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
    return mask == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(mask));
}
#else
inline std::size_t plainLead16(const char* d) {
    if (const std::uint64_t first = eightSpecial(d); first != 0) return plainLead(first);
    const std::uint64_t second = eightSpecial(d + 8);
    return second == 0 ? 16 : 8 + plainLead(second);
}
#endif
inline bool plain(unsigned c) { return kPlainTable[c]; }
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool inRange(unsigned c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

// The length of the well-formed UTF-8 sequence of two to four bytes at d[i],
// 0 when it is not one (overlong forms, surrogates, past U+10FFFF, cut short).
std::size_t utf8Length(const char* d, std::size_t i, std::size_t n) {
    const unsigned c = byteAt(d, i);
    const auto tail = [&](std::size_t k, unsigned lo, unsigned hi) {
        return i + k < n && inRange(byteAt(d, i + k), lo, hi);
    };
    if (inRange(c, 0xC2, 0xDF)) return tail(1, 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return tail(1, 0xA0, 0xBF) && tail(2, 0x80, 0xBF) ? 3 : 0;
    if (inRange(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF) {
        return tail(1, 0x80, 0xBF) && tail(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c == 0xED) return tail(1, 0x80, 0x9F) && tail(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return tail(1, 0x90, 0xBF) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    if (inRange(c, 0xF1, 0xF3)) {
        return tail(1, 0x80, 0xBF) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    }
    if (c == 0xF4) return tail(1, 0x80, 0x8F) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// Four hex digits at d[i], or -1.
int hex4(const char* d, std::size_t i, std::size_t n) {
    if (i + 4 > n) return -1;
    int v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const char c = d[i + k];
        int h = 0;
        if (c >= '0' && c <= '9') {
            h = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            h = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            h = c - 'A' + 10;
        } else {
            return -1;
        }
        v = v * 16 + h;
    }
    return v;
}

// Writes the UTF-8 form of a code point at `w`; returns the end.
char* putUtf8(char* w, std::uint32_t cp) {
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

// The string literal at d[pos] == '"': its end past the closing quote, or
// npos. With `Out`, its contents are appended to `out`.
template <bool Out>
std::size_t scanString(const char* d, std::size_t n, std::size_t pos, RawControls controls,
                       std::string* out) {
    std::size_t p = pos + 1;
    // The contents are never longer than the rest of the input but for the
    // rare six-character control escape, which makes room for itself.
    char* w = nullptr;
    if constexpr (Out) {
        const std::size_t at = out->size();
        out->resize(at + (n - p));
        w = out->data() + at;
    }
    const auto finish = [&](std::size_t end) {
        if constexpr (Out) out->resize(static_cast<std::size_t>(w - out->data()));
        return end;
    };
    while (p < n) {
        if (p + 16 <= n) {
            const std::size_t lead = plainLead16(d + p);
            if (lead > 0) {
                if constexpr (Out) std::memcpy(w, d + p, 16), w += lead;
                p += lead;
                if (lead == 16) continue;
            }
        } else if (p + 8 <= n) {
            const std::uint64_t special = eightSpecial(d + p);
            // The plain bytes before the first special one go at once (all
            // eight when none is): the quotes of a part's own strings come
            // every few bytes, and one at a time each run was slow.
            const std::size_t lead = special == 0 ? 8 : plainLead(special);
            if (lead > 0) {
                if constexpr (Out) std::memcpy(w, d + p, 8), w += lead;
                p += lead;
                // Short of eight, the byte now at p is the special one: it is
                // taken at once, not scanned for again.
                if (lead == 8) continue;
            }
        }
        const unsigned c = byteAt(d, p);
        // The escaped quote first: the client's literal holds one around
        // every key and text of the part.
        if (c == '\\' && p + 1 < n && d[p + 1] == '"') {
            if constexpr (Out) *w++ = '"';
            p += 2;
            continue;
        }
        if (plain(c)) {
            if constexpr (Out) *w++ = static_cast<char>(c);
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t len = utf8Length(d, p, n);
            if (len == 0) return finish(npos);
            if constexpr (Out) std::memcpy(w, d + p, len), w += len;
            p += len;
            continue;
        }
        if (c == '"') return finish(p + 1);
        if (c < 0x20) {
            if (controls == RawControls::Refused) return finish(npos);
            if constexpr (Out) *w++ = static_cast<char>(c);
            ++p;
            continue;
        }
        // A backslash.
        if (p + 1 >= n) return finish(npos);
        const unsigned e = byteAt(d, p + 1);
        char simple = 0;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                simple = static_cast<char>(e);
                break;
            case 'b':
                simple = '\b';
                break;
            case 'f':
                simple = '\f';
                break;
            case 'n':
                simple = '\n';
                break;
            case 'r':
                simple = '\r';
                break;
            case 't':
                simple = '\t';
                break;
            case 'u':
                break;
            default:
                if (e < 0x20 && controls == RawControls::Kept) {
                    // The backslash escapes the one of the control's own escape.
                    static constexpr char kHex[] = "0123456789abcdef";
                    if constexpr (Out) {
                        const auto at = static_cast<std::size_t>(w - out->data());
                        out->resize(out->size() + 4);
                        w = out->data() + at;
                        const char six[] = {'\\', 'u', '0', '0', kHex[e >> 4], kHex[e & 15]};
                        std::memcpy(w, six, sizeof six);
                        w += sizeof six;
                    }
                    p += 2;
                    continue;
                }
                return finish(npos);
        }
        if (simple != 0) {
            if constexpr (Out) *w++ = simple;
            p += 2;
            continue;
        }
        const int first = hex4(d, p + 2, n);
        if (first < 0) return finish(npos);
        std::uint32_t cp = static_cast<std::uint32_t>(first);
        p += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate: its low half must follow as the next escape.
            if (p + 1 >= n || d[p] != '\\' || d[p + 1] != 'u') return finish(npos);
            const int second = hex4(d, p + 2, n);
            if (second < 0xDC00 || second > 0xDFFF) return finish(npos);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(second) - 0xDC00);
            p += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return finish(npos);  // a low surrogate alone
        }
        if constexpr (Out) w = putUtf8(w, cp);
    }
    return finish(npos);
}

// A number at d[p]: its end, or npos when it is malformed or too large for
// a double (the library refuses those as an overflow).
std::size_t scanNumber(const char* d, std::size_t n, std::size_t p) {
    const std::size_t start = p;
    if (d[p] == '-') ++p;
    if (p >= n || !isDigit(d[p])) return npos;
    std::size_t intDigits = 0;
    if (d[p] == '0') {
        ++p;
        intDigits = 1;
    } else {
        while (p < n && isDigit(d[p])) ++p, ++intDigits;
    }
    if (p < n && d[p] == '.') {
        ++p;
        if (p >= n || !isDigit(d[p])) return npos;
        while (p < n && isDigit(d[p])) ++p;
    }
    long exponent = 0;
    if (p < n && (d[p] == 'e' || d[p] == 'E')) {
        ++p;
        bool negative = false;
        if (p < n && (d[p] == '+' || d[p] == '-')) negative = d[p++] == '-';
        if (p >= n || !isDigit(d[p])) return npos;
        while (p < n && isDigit(d[p])) {
            if (exponent < 1000000) exponent = exponent * 10 + (d[p] - '0');
            ++p;
        }
        if (negative) exponent = -exponent;
    }
    // Below 10^308 whatever the digits: finite. Past that the library's own
    // reading decides (rare: only absurd numbers get here).
    if (static_cast<long>(intDigits) + exponent > 308) {
        const auto v = nlohmann::json::parse(std::string_view(d + start, p - start), nullptr,
                                             /*allow_exceptions=*/false);
        if (v.is_discarded()) return npos;
    }
    return p;
}

std::size_t skipBlanks(const char* d, std::size_t n, std::size_t p) {
    while (p < n && isBlank(d[p])) ++p;
    return p;
}

bool matches(const char* d, std::size_t n, std::size_t p, std::string_view word) {
    return n - p >= word.size() && std::string_view(d + p, word.size()) == word;
}

}  // namespace

std::size_t decodeString(std::string_view text, std::size_t pos, RawControls controls,
                         std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return npos;
    return scanString<true>(text.data(), text.size(), pos, controls, &out);
}

bool isValid(std::string_view text, int maxDepth) {
    const char* d = text.data();
    const std::size_t n = text.size();
    std::size_t p = 0;
    if (n > 0 && byteAt(d, 0) == 0xEF) {
        if (n < 3 || byteAt(d, 1) != 0xBB || byteAt(d, 2) != 0xBF) return false;
        p = 3;
    }
    std::string open;  // '[' or '{' for each container entered
    const auto key = [&]() {
        p = skipBlanks(d, n, p);
        if (p >= n || d[p] != '"') return false;
        p = scanString<false>(d, n, p, RawControls::Refused, nullptr);
        if (p == npos) return false;
        p = skipBlanks(d, n, p);
        if (p >= n || d[p] != ':') return false;
        ++p;
        return true;
    };
    for (;;) {
        // A value.
        p = skipBlanks(d, n, p);
        if (p >= n) return false;
        const char c = d[p];
        if (c == '[' || c == '{') {
            if (static_cast<int>(open.size()) >= maxDepth) return false;
            open.push_back(c);
            p = skipBlanks(d, n, p + 1);
            if (p < n && d[p] == (c == '[' ? ']' : '}')) {
                open.pop_back();
                ++p;
            } else {
                if (c == '{' && !key()) return false;
                continue;
            }
        } else if (c == '"') {
            p = scanString<false>(d, n, p, RawControls::Refused, nullptr);
        } else if (c == '-' || isDigit(c)) {
            p = scanNumber(d, n, p);
        } else if (c == 't' && matches(d, n, p, "true")) {
            p += 4;
        } else if (c == 'f' && matches(d, n, p, "false")) {
            p += 5;
        } else if (c == 'n' && matches(d, n, p, "null")) {
            p += 4;
        } else {
            return false;
        }
        if (p == npos) return false;
        // What follows a value: a separator, the end of its container, or the
        // end of the text (a NUL byte ends it too, as the library reads it).
        for (;;) {
            p = skipBlanks(d, n, p);
            if (open.empty()) return p >= n || d[p] == '\0';
            if (p >= n) return false;
            if (d[p] == ',') {
                ++p;
                if (open.back() == '{' && !key()) return false;
                break;
            }
            if (d[p] != (open.back() == '[' ? ']' : '}')) return false;
            open.pop_back();
            ++p;
        }
    }
}

}  // namespace xiyou::jsontext
