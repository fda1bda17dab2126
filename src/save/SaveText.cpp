/*
 * Turns JSON values into the doubly encoded text of a save and back. Writing goes through
 * toJsonText and then serialise, or through Writer, which walks the value once and puts both
 * layers of escaping straight into one buffer. Reading takes one parse per layer: deserialise
 * undoes the literal, and parse on the text it yields gives the structure. Each layer passes the
 * depth check before the parser sees it.
 */
#include "save/SaveText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/Utf8.h"

namespace xiyou {

std::string SaveText::toJsonText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool SaveText::sameText(const Json& a, const Json& b) {
    // Kinds are compared first because the library's == converts between number kinds and would
    // call 1 and 1.0 equal.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::object: {
            // The loop below tests only a's end, so without equal sizes k could run past the end
            // of b.
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k) {
                if (i.key() != k.key() || !sameText(*i, *k)) return false;
            }
            return true;
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!sameText(a[i], b[i])) return false;
            }
            return true;
        }
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            // Comparing bits tells 0.0 from -0.0 and lets a NaN match itself, neither of which ==
            // does.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            // Texts, integers, booleans, null and binary: equal values, equal text.
            return a == b;
    }
}

std::string SaveText::serialise(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveText::Json> SaveText::deserialise(std::string_view text) { return parse(text); }

std::optional<SaveText::Json> SaveText::parse(std::string_view text) {
    if (!depthOk(text)) return std::nullopt;
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested next.
    Json v = Json::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

// Counts open brackets without matching their kinds, which is left to the parser. With the default
// limit the 64th open bracket passes and the 65th fails. The brackets of a serialised literal all
// lie inside its string, so they count only when the inner text is parsed in turn.
bool SaveText::depthOk(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string, while
                // in \\" the second backslash is skipped and the quote does.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// ---------------------------------------------------------------- Writer
//
// Two levels of escaping at once: the JSON text's own escapes, then the
// escapes of the literal that holds it. A quote of the structure becomes \",
// a quote inside a text \\\", a line break inside a text \\n.

SaveText::Writer::Writer(std::size_t expectedBytes) {
    // Room for the text and the literal's two quotes. The size is only a hint, as the buffer grows
    // when needed.
    out_.reserve(expectedBytes + 2);
    out_.push_back('"');
}

// Adds the literal's layer of escaping only, so "a" becomes \"a\". The argument must already be
// valid JSON text without raw line breaks, since control characters pass through unchanged.
void SaveText::Writer::raw(std::string_view jsonText) {
    for (char c : jsonText) {
        if (c == '"' || c == '\\') out_.push_back('\\');
        out_.push_back(c);
    }
}

void SaveText::Writer::number(double v) {
    if (!std::isfinite(v)) {
        out_ += "null";  // as the JSON writer does
        return;
    }
    char buf[32];
    // Whole values below the limit print all their digits: 1e15 gives 1000000000000000, not 1e+15.
    // The limit also keeps the cast within the range of int64.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(v));
        out_.append(buf, r.ptr);
        return;
    }
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
    // This standard library (the browser build's) has no shortest form of a double:
    // fmt's is the same round trip.
    fmt::format_to(std::back_inserter(out_), "{}", v);
#else
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
#endif
}

// Writes a text or key with its quotes, both layers at once: a"b comes out as \"a\\\"b\". Each
// turn of the loop copies a plain run, then deals with one special character or sequence.
void SaveText::Writer::string(std::string_view s) {
    out_.append("\\\"", 2);
    std::size_t i = 0;
    while (i < s.size()) {
        // Most of a save is plain text: copy runs of it in one go.
        std::size_t run = i;
        while (run < s.size()) {
            const auto b = static_cast<unsigned char>(s[run]);
            if (b < 0x20 || b == '"' || b == '\\' || b >= 0x80) break;
            ++run;
        }
        if (run > i) {
            out_.append(s.data() + i, run - i);
            i = run;
            // The run reached the end, so there is no s[i] left to read.
            if (i == s.size()) break;
        }
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t n = utf8::sequenceLength(s, i);
            if (n == 0) {
                // One U+FFFD for the broken sequence: its lead byte and the
                // continuation bytes that still fit it.
                out_ += "\xEF\xBF\xBD";
                // The lead byte tells how long the sequence should have been. For a broken E4 B8
                // followed by a quote, want is 3 but k stops at 2, so the quote is not swallowed
                // and gets its own escape on the next turn. Since k starts at 1, the loop always
                // moves on.
                const std::size_t want = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
                std::size_t k = 1;
                while (k < want && i + k < s.size() &&
                       (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) {
                    ++k;
                }
                i += k;
            } else {
                out_.append(s.data() + i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            // Text quote and backslash: escaped once for the JSON text, then
            // both characters of that escape once more for the literal.
            case '"':
                out_ += "\\\\\\\"";
                break;
            case '\\':
                out_ += "\\\\\\\\";
                break;
            case '\n':
                out_ += "\\\\n";
                break;
            case '\r':
                out_ += "\\\\r";
                break;
            case '\t':
                out_ += "\\\\t";
                break;
            case '\b':
                out_ += "\\\\b";
                break;
            case '\f':
                out_ += "\\\\f";
                break;
            default:
                if (u < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out_ += "\\\\u00";
                    out_.push_back(hex[u >> 4]);
                    out_.push_back(hex[u & 15]);
                } else {
                    out_.push_back(c);
                }
        }
        ++i;
    }
    out_.append("\\\"", 2);
}

// Recurses through lists and maps without checking depth, so callers must stay within kMaxDepth,
// beyond which parse refuses the text.
void SaveText::Writer::value(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            out_ += "null";
            break;
        case Json::value_t::boolean:
            out_ += v.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer: {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
            out_.append(buf, r.ptr);
            break;
        }
        // Kept apart from the signed case because values above the int64 maximum would not survive
        // that conversion.
        case Json::value_t::number_unsigned: {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>());
            out_.append(buf, r.ptr);
            break;
        }
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            // number() writes 7.0 as 7, and the suffix is added after it. The condition for the
            // suffix must not be wider than number()'s own whole-number test: 1e+16 followed by .0
            // would not be JSON.
            number(d);
            // Keep a real a real ("7.0"), as the JSON writer does.
            if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) out_ += ".0";
            break;
        }
        case Json::value_t::string:
            string(v.get_ref<const std::string&>());
            break;
        case Json::value_t::array: {
            out_.push_back('[');
            bool first = true;
            for (const Json& e : v) {
                if (!first) out_.push_back(',');
                first = false;
                value(e);
            }
            out_.push_back(']');
            break;
        }
        case Json::value_t::object: {
            out_.push_back('{');
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out_.push_back(',');
                first = false;
                // Keys can hold quotes and line breaks too, so they get the same escaping as
                // texts.
                string(it.key());
                out_.push_back(':');
                value(*it);
            }
            out_.push_back('}');
            break;
        }
        default:
            out_ += "null";
            break;  // binary and discarded values are never saved
    }
}

std::string SaveText::Writer::finish() {
    out_.push_back('"');
    // The buffer is moved out, so a Writer serves for one text and finish() ends its use.
    return std::move(out_);
}

std::string SaveText::serialiseValue(const Json& value) {
    Writer w;
    w.value(value);
    return w.finish();
}

}  // namespace xiyou
