#pragma once
// JsonText: JSON read without building it, for the upload path. A part's
// text is checked and the client's string literal taken apart here, accepting
// and refusing exactly what the JSON library's strict parser does, at a
// fraction of its cost: plain runs are scanned sixteen bytes at a time, the
// output is written in place, and no value is made.
//
// What the library allows beyond the grammar is allowed here too: a leading
// UTF-8 byte-order mark, and a NUL byte ending the text after its value. A
// number whose value is too large for a double is refused, as it refuses it.
#include <cstddef>
#include <string>
#include <string_view>

namespace xiyou::jsontext {

// True when `text` is one JSON value with blanks around it, nesting arrays
// and objects no deeper than `maxDepth`.
bool isValid(std::string_view text, int maxDepth);

// Control characters (below U+0020) written raw inside a string literal.
enum class RawControls {
    Refused,  // strict JSON
    // Kept byte for byte, as if each were its \u00XX escape. A backslash
    // before one escapes the backslash of that escape, so it stays as the
    // six characters "\u00xx".
    Kept,
};

// Decodes the string literal whose opening quote is text[pos] and appends its
// contents to `out` (UTF-8). Returns the position after the closing quote, or
// npos when the literal is malformed (`out` then holds part of it).
std::size_t decodeString(std::string_view text, std::size_t pos, RawControls controls,
                         std::string& out);

}  // namespace xiyou::jsontext
