#pragma once
// UTF-8 helpers: the game's texts are Chinese, so lengths count characters.
// The one UTF-8 decoder of the game and its server, a thin layer over utfcpp.
// Nothing here throws: an invalid byte (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a value past U+10FFFF) is one character
// U+FFFD, and decoding carries on at the next byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xiyou::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Length in bytes of the valid sequence that starts at text[at], or 0 when the
// bytes there are not valid UTF-8 (or `at` is past the end).
std::size_t sequenceLength(std::string_view text, std::size_t at);
// Number of characters (code points) in a UTF-8 text; invalid bytes count as one each.
std::size_t length(std::string_view text);
// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::vector<char32_t> decode(std::string_view text);
// UTF-8 of code points; a surrogate or a value past U+10FFFF is written as U+FFFD.
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps);
// The first `count` characters.
std::string left(std::string_view text, std::size_t count);
// Removes the last character (the backspace of a text field).
std::string dropLast(std::string_view text);
bool valid(std::string_view text);

}  // namespace xiyou::utf8
