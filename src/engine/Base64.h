#pragma once
// Standard Base64 (RFC 4648 alphabet with '+' and '/'), used for the fishing
// score the client sends to the game server and for the text helpers of the saves.
// A thin layer over libsodium's codec.
#include <optional>
#include <string>
#include <string_view>

namespace xiyou {

// Encodes the bytes of `bytes` with '=' padding.
std::string base64Encode(std::string_view bytes);

// Decodes Base64 text. Padding may be present or left off (a query string that
// was not percent-encoded can lose it on the way), but present padding must be
// complete. Anything else that is not of the alphabet (blanks and line breaks
// included), a misplaced '=', an impossible length or stray bits in the last
// character yields nothing.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace xiyou
