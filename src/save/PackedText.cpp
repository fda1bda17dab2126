/*
 * Packs a text as a 4-byte big-endian length followed by its zlib stream, and unpacks it by
 * checking the result against that length. The checksum is independent of both.
 */
#include "save/PackedText.h"

#include <fmt/format.h>
#include <zlib.h>

#include <cstdint>

namespace xiyou::packed {

std::optional<std::string> deflateText(const std::string& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    // Sized for zlib's worst case; compress2 then sets `size` to the real stream length and the
    // rest is cut off.
    std::string out(4 + size, '\0');
    const auto n = static_cast<std::uint32_t>(plain.size());
    // High byte first: a 300-byte text starts 00 00 01 2C.
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(n >> (24 - 8 * i));
    if (compress2(reinterpret_cast<Bytef*>(out.data() + 4), &size,
                  reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return std::nullopt;
    }
    out.resize(4 + size);
    return out;
}

std::optional<std::string> inflateText(const std::string& packed, std::size_t maxPlain) {
    if (packed.size() < 4) return std::nullopt;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(packed[static_cast<std::size_t>(i)]);
    // Tested before the allocation, since this length comes from the packed data itself.
    if (n > maxPlain) return std::nullopt;
    std::string out(n, '\0');
    // uncompress overwrites this with the bytes it produced, so a stream shorter than its stated
    // length is refused.
    uLongf size = n;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data() + 4),
                   static_cast<uLong>(packed.size() - 4)) != Z_OK ||
        size != n) {
        return std::nullopt;
    }
    return out;
}

std::string crcHex(std::string_view text) {
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    return fmt::format("{:08x}", static_cast<unsigned long>(c));
}

}  // namespace xiyou::packed
