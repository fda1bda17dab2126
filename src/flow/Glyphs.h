#pragma once
// Glyphs: which characters the platform's fonts can draw, as the screens ask
// it (a typed name may hold only what every screen can show). The app hands
// the game one; headless runs have none and take every character.
#include <cstddef>
#include <string_view>

namespace xiyou {

class Glyphs {
public:
    virtual ~Glyphs() = default;
    // The fonts draw `cp` (the text font, else the emoji font).
    virtual bool drawable(char32_t cp) = 0;
};

// Where the first character of `text` the fonts cannot draw is: its place
// counted from 1 in characters, or 0 when every character draws. Joiners and
// variation selectors draw nothing and count as drawable.
std::size_t firstUndrawable(Glyphs& glyphs, std::string_view text);

}  // namespace xiyou
