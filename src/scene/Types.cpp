/*
 * Converts colours from and to hex text. fromHtml() collects byte pairs in a table preset to
 * opaque, then orders them by the text's length, and writes the result only on success. toHtml()
 * leaves alpha out, so a translucent colour comes back opaque.
 */
#include "scene/Types.h"

#include <cstdio>

namespace xiyou {

bool Color::fromHtml(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hex(text[2 * i]);
        const int lo = hex(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Eight digits are alpha first (AARRGGBB), as the pet re-roll writes them.
    if (text.size() == 8) {
        // For "80ff0000" the table holds 128, 255, 0, 0, which becomes red with alpha 128.
        out = {v[1], v[2], v[3], v[0]};
    } else {
        out = {v[0], v[1], v[2], v[3]};
    }
    return true;
}

std::string Color::toHtml() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
    return buf;
}

}  // namespace xiyou
