#pragma once
// The size limits of the game-server protocol, written once for the client
// and the server. A part stored must come back: its download reply is the
// part's JSON text after a prefix ("ddinfo|", the longest), and the client
// reads at most kMaxReplyBytes of a reply, so a part may hold at most what is
// left of that after the longest prefix.
#include <cstddef>

namespace xiyou::protocol {

inline constexpr std::size_t kMaxReplyBytes = 1024 * 1024;  // what the client reads of one reply
inline constexpr std::size_t kLongestPartPrefix = sizeof("ddinfo|") - 1;
inline constexpr std::size_t kMaxPartBytes = kMaxReplyBytes - kLongestPartPrefix;
// The upload body is the part written as a string literal: escaping can at
// most double it, and the quotes add two.
inline constexpr std::size_t kMaxUploadBodyBytes = 2 * kMaxPartBytes + 2;

}  // namespace xiyou::protocol
