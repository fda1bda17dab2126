#include "render/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>

namespace xiyou {

namespace {
bool sameFamily(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Text fonts are opened no smaller or larger than this (pixels).
constexpr int kMinPx = 4;
constexpr int kMaxPx = 400;

// The size a face is first opened at (any: it is set again for each use).
constexpr int kOpenPx = 16;
}  // namespace

FontLibrary::~FontLibrary() {
    if (moreFace_.font) TTF_CloseFont(moreFace_.font);
    if (boldFace_.font) TTF_CloseFont(boldFace_.font);
    if (regularFace_.font) TTF_CloseFont(regularFace_.font);
    if (emoji_) TTF_CloseFont(emoji_);
}

#ifdef __EMSCRIPTEN__
// The browser has no fontconfig: the page's data file carries the two fonts, cut down to
// the game's characters, at fixed paths. Bold is synthesised from the regular face.
std::optional<FontFile> FontLibrary::find(const std::string& family, bool bold) {
    FontFile f;
    f.family = family;
    if (sameFamily(family, kTextFamily)) {
        f.path = "/fonts/text.otf";
    } else if (sameFamily(family, kEmojiFamily)) {
        f.path = "/fonts/emoji.ttf";
    } else {
        return std::nullopt;
    }
    return f;
}
#else
std::optional<FontFile> FontLibrary::find(const std::string& family, bool bold) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FontFile> out;
    bool familyMatches = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (sameFamily(reinterpret_cast<const char*>(name), family)) familyMatches = true;
    }
    FcChar8* file = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FontFile f;
        f.path = reinterpret_cast<const char*>(file);
        f.family = family;
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
        int weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
            f.bold = weight >= FC_WEIGHT_DEMIBOLD;
        }
        out = f;
    }
    FcPatternDestroy(match);
    return out;
}
#endif

std::string FontLibrary::open() {
    if (ready()) return {};
    std::optional<FontFile> text = find(kTextFamily);
    std::optional<FontFile> bold;
    if (text) {
        bold = find(kTextFamily, true);
    } else {
        text = find(kTextFallbackFamily);
        if (text) bold = find(kTextFallbackFamily, true);
    }
    if (!text) {
        return std::string("xiyou: the Chinese font \"") + kTextFamily + "\" (or \"" +
               kTextFallbackFamily + "\") is not installed; install the Debian package " +
               kTextPackage;
    }
    const std::optional<FontFile> emoji = find(kEmojiFamily);
    if (!emoji) {
        return std::string("xiyou: the emoji font \"") + kEmojiFamily +
               "\" is not installed; install the Debian package " + kEmojiPackage;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return std::string("xiyou: the font library could not start: ") + TTF_GetError();
    }
    regular_ = *text;
    if (bold && bold->bold && (bold->path != text->path || bold->index != text->index)) {
        bold_ = bold;
    }
    if (!openFace(regular_, regularFace_)) {
        return "xiyou: the font file " + regular_.path + " could not be opened (" + TTF_GetError() +
               "); reinstall the Debian package " + kTextPackage;
    }
    emoji_ = TTF_OpenFontIndex(emoji->path.c_str(), 109, emoji->index);
    if (!emoji_) {
        return "xiyou: the font file " + emoji->path + " could not be opened (" + TTF_GetError() +
               "); reinstall the Debian package " + kEmojiPackage;
    }
    return {};
}

TTF_Font* FontLibrary::openFace(const FontFile& file, Face& face) {
    face.font = TTF_OpenFontIndex(file.path.c_str(), kOpenPx, file.index);
    if (!face.font) return nullptr;
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    face.px = kOpenPx;
    face.style = TTF_STYLE_NORMAL;
    face.outline = 0;
    return face.font;
}

// Each setting changed only when it differs (each change empties the face's glyph cache).
bool FontLibrary::setUp(Face& face, int px, int style, int outline) {
    if (face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) return false;
        face.px = px;
    }
    if (face.style != style) {
        TTF_SetFontStyle(face.font, style);
        face.style = style;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return true;
}

TTF_Font* FontLibrary::text(int px, bool bold, int outline, int face) {
    if (!regularFace_.font) return nullptr;
    if (face != 0 && !moreFace_.font) face = 0;
    px = std::clamp(px, kMinPx, kMaxPx);
    outline = std::clamp(outline, 0, px / 2 + 1);
    Face* f = &regularFace_;
    // The added file has no bold file of its own: its bold is synthesised.
    const bool boldFile = bold && bold_ && face == 0;
    if (face != 0) {
        f = &moreFace_;
    } else if (boldFile) {
        if (!boldFace_.font && !openFace(*bold_, boldFace_)) return nullptr;
        f = &boldFace_;
    }
    const int style = bold && !boldFile ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    return setUp(*f, px, style, outline) ? f->font : nullptr;
}

int FontLibrary::facesOpen() const {
    return (regularFace_.font ? 1 : 0) + (boldFace_.font ? 1 : 0) + (moreFace_.font ? 1 : 0) +
           (emoji_ ? 1 : 0);
}

int FontLibrary::textFace(char32_t cp) {
    if (!regularFace_.font) return -1;
    if (auto it = coverage_.find(cp); it != coverage_.end()) return it->second;
    int face = -1;
    if (TTF_GlyphIsProvided32(regularFace_.font, cp) != 0) {
        face = 0;
    } else if (moreFace_.font && TTF_GlyphIsProvided32(moreFace_.font, cp) != 0) {
        face = 1;
    }
    coverage_.emplace(cp, face);
    return face;
}

bool FontLibrary::addTextFont(const std::string& path) {
    if (!regularFace_.font || more_) return false;
    FontFile f;
    f.path = path;
    f.family = regular_.family;
    if (!openFace(f, moreFace_)) return false;
    more_ = f;
    coverage_.clear();  // what had no face may have one now
    ++generation_;
    return true;
}

bool FontLibrary::emojiHas(char32_t cp) const {
    return emoji_ && TTF_GlyphIsProvided32(emoji_, cp) != 0;
}

}  // namespace xiyou

// fontconfig keeps part of its configuration for the life of the process and
// never frees it (even FcFini leaves a block), and so does the D-Bus client
// SDL opens on a desktop: not leaks of ours. The sanitizer builds read these
// hooks; other builds ignore them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
