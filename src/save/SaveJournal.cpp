/*
 * Turns the files of a commit into one byte string and back, taking a journal whole or not at all.
 * encode appends a hash over everything before it; decode checks length, magic, version and that
 * hash before Reader walks the entries, so a journal cut short is refused before its length fields
 * are used. Both sides must agree on the layout field by field.
 */
#include "save/SaveJournal.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

namespace xiyou {

namespace {

constexpr std::string_view kMagic = "XYJR";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kSumBytes = 32;

// Lowest byte first whatever the machine's own order: 258 is written as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

struct Reader {
    std::string_view s;
    std::size_t at = 0;
    bool take(std::size_t n, std::string_view& out) {
        // Written as a subtraction because at + n could wrap for a huge n. It relies on `at` never
        // passing the end, which this test itself ensures.
        if (s.size() - at < n) return false;
        out = s.substr(at, n);
        at += n;
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::string_view b;
        if (!take(4, b)) return false;
        v = 0;
        // Without the cast to unsigned char, a byte of 0xff could be sign-extended and set all the
        // higher bits.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[i])) << (8 * i);
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::string_view b;
        if (!take(8, b)) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(b[i])) << (8 * i);
        return true;
    }
};

std::string checksum(std::string_view body) {
    std::string sum(kSumBytes, '\0');
    // Without the library no checksum can match: every journal is incomplete.
    if (sodium_init() < 0) return sum;
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), kSumBytes,
                       reinterpret_cast<const unsigned char*>(body.data()), body.size(), nullptr,
                       0);
    return sum;
}

}  // namespace

bool SaveJournal::validName(std::string_view name) {
    // "." and ".." contain no separator, so the loop below would let them through.
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

std::string SaveJournal::encode(const std::vector<Entry>& entries) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kVersion));
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        putU32(out, static_cast<std::uint32_t>(e.name.size()));
        out += e.name;
        putU64(out, e.bytes.size());
        out += e.bytes;
    }
    out += checksum(out);
    return out;
}

std::optional<std::vector<SaveJournal::Entry>> SaveJournal::decode(std::string_view bytes) {
    // The least is 4 + 1 + 4 + 32 = 41 bytes, a journal of no entries. It also keeps the
    // subtractions below from wrapping.
    if (bytes.size() < kMagic.size() + 1 + 4 + kSumBytes) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - kSumBytes);
    const std::string_view sum = bytes.substr(bytes.size() - kSumBytes);
    if (body.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    if (static_cast<std::uint8_t>(body[kMagic.size()]) != kVersion) return std::nullopt;
    const std::string expect = checksum(body);
    if (sodium_memcmp(expect.data(), sum.data(), kSumBytes) != 0) return std::nullopt;

    // Starts at byte 5, after magic and version, and sees only the body, so no entry can reach
    // into the checksum.
    Reader r{body, kMagic.size() + 1};
    std::uint32_t count = 0;
    if (!r.u32(count)) return std::nullopt;
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLen = 0;
        std::uint64_t size = 0;
        std::string_view name, data;
        // size is compared while still 64 bits wide: where size_t has 32 bits, the cast would turn
        // 4294967297 into 1.
        if (!r.u32(nameLen) || !r.take(nameLen, name) || !r.u64(size) || size > body.size() ||
            !r.take(static_cast<std::size_t>(size), data)) {
            return std::nullopt;
        }
        if (!validName(name)) return std::nullopt;
        entries.push_back({std::string(name), std::string(data)});
    }
    // Bytes left after the last entry mean that count and content disagree, so the whole journal
    // is refused.
    if (r.at != body.size()) return std::nullopt;
    return entries;
}

}  // namespace xiyou
