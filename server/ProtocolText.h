#pragma once
// The texts of the game's server protocol that need more than a comparison:
// the upload body, the numbers the client sends, the fishing score and the
// leaderboard rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store.h"
#include "online/ProtocolLimits.h"

namespace xiyou::protocol {

// One save part's JSON text is at most kMaxPartBytes (online/ProtocolLimits.h),
// so that what is stored always fits the download's reply.

inline constexpr std::size_t kMaxAccountChars = 32;
inline constexpr std::size_t kMaxZoneChars = 8;
inline constexpr int kMaxJsonDepth = 64;
// The best catch there is: the highest base (700) plus the highest bonus (15 x 20 + 20).
inline constexpr std::int64_t kMaxFishQuality = 1020;
inline constexpr int kHeadPortraits = 90;
inline constexpr std::size_t kMaxBoardNameChars = 10;
inline constexpr int kBoardRows = 10;

// An account name or password the server accepts: the account character rule,
// not empty, not longer than kMaxAccountChars.
bool isAccountField(std::string_view text);
// A zone: the same characters, at most kMaxZoneChars, may be empty (the first zone).
bool isZone(std::string_view text);

// The body of an upload is the part's JSON text written as a string literal.
// Returns the JSON text, or nothing when the body is not one string literal,
// the text inside is not valid JSON, nests deeper than kMaxJsonDepth or is
// longer than kMaxPartBytes.
std::optional<std::string> decodeUploadBody(std::string_view body);

// A whole number written by the client: digits, optionally followed by a
// fraction that is dropped ("35", "35.0"). Nothing for anything else or past `max`.
std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t max);

// The fields of a fishing score, from the `inpa` query value.
struct FishUpload {
    std::string uid;
    std::string upwd;
    std::string uname;  // already made safe for a leaderboard row
    std::int64_t quality = 0;
    std::string clientTime;  // the 14 digits, or empty when they were not 14 digits
    std::string head;        // 0..89 as text, or empty
};

// Decodes and checks `inpa`. A '+' of the Base64 that reached us as a blank
// (a client or proxy decoded the query as a form) is read as the '+' it was.
std::optional<FishUpload> parseFishUpload(std::string_view inpa);

// A display name as a row can show it: no '|' or '=' (the row's separators),
// no control characters, invalid UTF-8 replaced, at most kMaxBoardNameChars.
std::string boardName(std::string_view name);

// "infody2|name=quality=head|..."
std::string boardReply(const std::vector<BoardRow>& rows);

}  // namespace xiyou::protocol
