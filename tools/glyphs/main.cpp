// xiyou_glyph_list: the code points the art table draws, one "U+XXXX" a line, for the
// font subsetter (the browser build's fonts keep every glyph the game can draw, not only
// the ones its sources spell out: the head portraits are ranges).
//   node xiyou_glyph_list.js OUT_FILE
#include <cstdio>
#include <set>

#include "render/ArtTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xiyou_glyph_list OUT_FILE\n");
        return 2;
    }
    const xiyou::ArtTable art;
    std::set<char32_t> glyphs;
    for (const xiyou::ArtEntry& e : art.entries()) {
        if (e.glyph != 0) glyphs.insert(e.glyph);
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "xiyou_glyph_list: cannot write %s\n", argv[1]);
        return 1;
    }
    for (const char32_t c : glyphs) std::fprintf(out, "U+%04X\n", static_cast<unsigned>(c));
    const bool ok = std::fclose(out) == 0;
    if (!ok) std::fprintf(stderr, "xiyou_glyph_list: cannot write %s\n", argv[1]);
    return ok ? 0 : 1;
}
