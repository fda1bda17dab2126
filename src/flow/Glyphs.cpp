/*
 * Walks a text by code point, not by byte, to find the first character the fonts cannot draw.
 */
#include "flow/Glyphs.h"

#include "engine/Utf8.h"

namespace xiyou {

std::size_t firstUndrawable(Glyphs& glyphs, std::string_view text) {
    std::size_t at = 0;
    for (const char32_t c : utf8::decode(text)) {
        // Counted before the skip, so joiners still take a place in the answer.
        ++at;
        if (c == 0x200D || c == 0xFE0E || c == 0xFE0F) continue;
        if (!glyphs.drawable(c)) return at;
    }
    return 0;
}

}  // namespace xiyou
