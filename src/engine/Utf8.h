#pragma once
// UTF-8 helpers: the game's texts are Chinese, so lengths count characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xiyou::utf8 {

// Number of characters (code points) in a UTF-8 text; invalid bytes count as one each.
std::size_t length(std::string_view text);
// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps);
// The first `count` characters.
std::string left(std::string_view text, std::size_t count);
// Removes the last character (the backspace of a text field).
std::string dropLast(std::string_view text);
bool valid(std::string_view text);

}  // namespace xiyou::utf8
