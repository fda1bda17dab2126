#pragma once
// PackedText: how a text the player carries around (an exported save, a shared
// replay) is packed: the length (4 bytes, big-endian) and the zlib stream, and
// the checksum of the Base64 body the text shows. One way for every such text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xiyou::packed {

// The packed form of `plain`; nothing when zlib refused.
std::optional<std::string> deflateText(const std::string& plain);
// The plain text again; nothing for a damaged stream or one that would
// unpack to more than `maxPlain` bytes.
std::optional<std::string> inflateText(const std::string& packed, std::size_t maxPlain);
// The CRC-32 of a text as eight lower-case hex digits.
std::string crcHex(std::string_view text);

}  // namespace xiyou::packed
