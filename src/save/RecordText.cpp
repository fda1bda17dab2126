#include "save/RecordText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "rules/Numbers.h"
#include "save/SaveText.h"

namespace xiyou {

namespace {

using Json = nlohmann::ordered_json;

// Length of the well-formed UTF-8 sequence at `i` (RFC 3629: no overlong
// forms, no surrogates, nothing past U+10FFFF), 0 when it is not one.
std::size_t wellFormedLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    }
    return n;
}

void appendInt(std::string& out, std::int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A record number as numberToJson writes it.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out.push_back('0');
    } else if (v == std::trunc(v) && std::fabs(v) < 9.0e15) {
        appendInt(out, static_cast<std::int64_t>(v));
    } else {
        // A real is rare in a record: the JSON writer's own digits.
        out += SaveText::toJsonText(Json(v));
    }
}

void appendValue(std::string& out, const std::string& v) { appendJsonString(out, v); }
void appendValue(std::string& out, double v) { appendNumber(out, v); }
void appendValue(std::string& out, const std::vector<double>& v) {
    out.push_back('[');
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out.push_back(',');
        appendNumber(out, v[i]);
    }
    out.push_back(']');
}
void appendValue(std::string& out, const std::vector<std::string>& v) {
    out.push_back('[');
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out.push_back(',');
        appendJsonString(out, v[i]);
    }
    out.push_back(']');
}

void appendKey(std::string& out, std::string_view key) {
    appendJsonString(out, key);
    out.push_back(':');
}

constexpr std::array<std::string_view, 9> kPetKeys{"name", "sname", "tlzz", "gjzz", "fyzz",
                                                   "jn",   "dh",    "cz",   "c"};

void appendPet(std::string& out, const PetRecord& p) {
    for (auto it = p.extra.begin(); it != p.extra.end(); ++it) {
        for (std::string_view k : kPetKeys) {
            // An extra key that is also a known one replaces the known value
            // in place: the JSON value's own writing keeps that order.
            if (it.key() == k) {
                out += SaveText::toJsonText(p.toJson());
                return;
            }
        }
    }
    out.push_back('[');
    appendJsonString(out, p.tag);
    out += ",{";
    // The known fields in kPetKeys' order, the first without a comma.
    auto field = [&out](std::string_view key, const auto& value) {
        if (key != kPetKeys.front()) out.push_back(',');
        appendKey(out, key);
        appendValue(out, value);
    };
    field("name", p.name);
    field("sname", p.sname);
    field("tlzz", p.tlzz);
    field("gjzz", p.gjzz);
    field("fyzz", p.fyzz);
    field("jn", p.jn);
    field("dh", p.dh);
    field("cz", p.cz);
    field("c", p.c);
    for (auto it = p.extra.begin(); it != p.extra.end(); ++it) {
        out.push_back(',');
        appendKey(out, it.key());
        out += SaveText::toJsonText(it.value());
    }
    out += "}]";
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        // Most of a record is plain or well-formed text: copy runs of it in
        // one go.
        std::size_t run = i;
        while (run < s.size()) {
            const auto c = static_cast<unsigned char>(s[run]);
            if (c < 0x80) {
                if (c < 0x20 || c == '"' || c == '\\') break;
                ++run;
                continue;
            }
            const std::size_t n = wellFormedLength(s, run);
            if (n == 0) {
                // Broken UTF-8: the JSON writer's own replacement rules.
                out.resize(start);
                out += SaveText::toJsonText(Json(std::string(s)));
                return;
            }
            run += n;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i == s.size()) break;
        const auto b = static_cast<unsigned char>(s[i]);
        switch (b) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (b < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(kHex[b >> 4]);
                    out.push_back(kHex[b & 15]);
                } else {
                    out.push_back(static_cast<char>(b));
                }
        }
        ++i;
    }
    out.push_back('"');
}

namespace {

// The attribute map, then the pets each by `pet(out, i)`.
template <class AppendPet>
std::string writeRecord(const PlayerRecord& r, AppendPet&& pet) {
    std::string out;
    out.reserve(4096);
    out += "[[\"ShuXing\",{";
    bool first = true;
    for (const PlayerRecord::FieldInfo& f : PlayerRecord::fields()) {
        if (!first) out.push_back(',');
        first = false;
        appendKey(out, f.key);
        std::visit([&](auto member) { appendValue(out, r.*member); }, f.field);
    }
    out += "}],[\"Pet\",[";
    for (std::size_t i = 0; i < r.pets.size(); ++i) {
        if (i) out.push_back(',');
        pet(out, i);
    }
    out += "]]]";
    return out;
}

// Whether two pets are written as the same text. Equal numbers are (0 and
// -0 both read as the whole number 0); the extra keys must match as text.
bool sameText(const PetRecord& a, const PetRecord& b) {
    return a.tlzz == b.tlzz && a.gjzz == b.gjzz && a.fyzz == b.fyzz && a.dh == b.dh &&
           a.cz == b.cz && a.name == b.name && a.jn == b.jn && a.tag == b.tag &&
           a.sname == b.sname && a.c == b.c && SaveText::sameText(a.extra, b.extra);
}

}  // namespace

std::string recordJsonText(const PlayerRecord& r) {
    return writeRecord(r, [&r](std::string& out, std::size_t i) { appendPet(out, r.pets[i]); });
}

std::string RecordTextWriter::write(const PlayerRecord& r) {
    if (pets_.size() > r.pets.size()) pets_.resize(r.pets.size());
    return writeRecord(r, [&](std::string& out, std::size_t i) {
        const PetRecord& pet = r.pets[i];
        if (i < pets_.size() && sameText(pets_[i].pet, pet)) {
            out += pets_[i].text;
            return;
        }
        std::string text;
        appendPet(text, pet);
        out += text;
        if (i < pets_.size()) {
            pets_[i] = {pet, std::move(text)};
        } else {
            pets_.push_back({pet, std::move(text)});
        }
    });
}

}  // namespace xiyou
