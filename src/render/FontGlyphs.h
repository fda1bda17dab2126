#pragma once
// FontGlyphs: the game's Glyphs answered by the renderer's fonts (the text
// font, else the colour emoji font), the same two a text is drawn with.
#include "flow/Glyphs.h"
#include "render/FontLibrary.h"

namespace xiyou {

class FontGlyphs final : public Glyphs {
public:
    explicit FontGlyphs(FontLibrary& fonts) : fonts_(fonts) {}
    bool drawable(char32_t cp) override {
        return cp < 0x80 || fonts_.textHas(cp) || fonts_.emojiHas(cp);
    }

private:
    FontLibrary& fonts_;
};

}  // namespace xiyou
