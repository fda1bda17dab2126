#pragma once
// FontLibrary: the game's two fonts, found by family name through fontconfig
// (never by a path): "Noto Sans CJK SC" (or "WenQuanYi Micro Hei") for text
// and "Noto Color Emoji" for the code points the text font lacks and for the
// art glyphs. Each font file is opened once, as one face, whatever the size,
// weight or outline asked of it: the face is set to what a use needs just
// before that use (a CJK face holds megabytes of tables and shaping data, so
// a face per size and style would hold them many times over). Its glyph
// cache is SDL_ttf's own, a fixed number of glyphs, emptied at each change.
// A further text file may join the chain later (addTextFont: the browser's
// rarer characters, fetched after the first frame): the code points the first
// text file lacks are then looked up there before the emoji font. One library
// per renderer.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <optional>
#include <string>

namespace xiyou {

struct FontFile {
    std::string path;
    int index = 0;       // face within a collection (.ttc)
    std::string family;  // the family fontconfig matched
    bool bold = false;   // the file's own weight is bold
};

class FontLibrary {
public:
    static constexpr const char* kTextFamily = "Noto Sans CJK SC";
    static constexpr const char* kTextFallbackFamily = "WenQuanYi Micro Hei";
    static constexpr const char* kEmojiFamily = "Noto Color Emoji";
    static constexpr const char* kTextPackage = "fonts-noto-cjk";
    static constexpr const char* kEmojiPackage = "fonts-noto-color-emoji";

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds a font file whose family is exactly `family` (fontconfig answers
    // every question with some font; a different family counts as missing).
    static std::optional<FontFile> find(const std::string& family, bool bold = false);

    // Finds and opens both fonts. On failure returns one line for the player
    // that names the Debian package to install; empty on success.
    std::string open();
    bool ready() const { return emoji_ != nullptr; }

    // The text font set to a pixel size, weight and outline (`outline` > 0
    // draws only the outline); `face` 1 is the added text file (addTextFont),
    // 0 the first. Every call returns the one face of its file, set for this
    // use: it stays so until the next call, so a caller asks again before each
    // use instead of keeping it for another.
    TTF_Font* text(int px, bool bold = false, int outline = 0, int face = 0);
    // Faces open (tests, benchmarks): one per font file in use.
    int facesOpen() const;
    // The colour emoji font (one bitmap size: glyphs come out about 136x128).
    TTF_Font* emoji() const { return emoji_; }
    bool textHas(char32_t cp) { return textFace(cp) >= 0; }
    // Which text file draws `cp`: 0 the first, 1 the added one, -1 none.
    int textFace(char32_t cp);
    // Adds a text file of the same family behind the first one. False (and
    // nothing changed) when it cannot be opened. Every answer about coverage
    // may change: `generation` counts the additions, for caches of drawn text.
    bool addTextFont(const std::string& path);
    int generation() const { return generation_; }
    bool emojiHas(char32_t cp) const;
    // Bold weight comes from its own file, else from a synthesised style.
    bool hasBoldFile() const { return bold_.has_value(); }
    const FontFile& textFile() const { return regular_; }

private:
    // A face and what it is set to now.
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;
        int style = TTF_STYLE_NORMAL;
        int outline = 0;
    };
    static TTF_Font* openFace(const FontFile& file, Face& face);
    static bool setUp(Face& face, int px, int style, int outline);

    FontFile regular_;
    std::optional<FontFile> bold_;
    TTF_Font* emoji_ = nullptr;
    std::optional<FontFile> more_;
    Face regularFace_;  // also answers the coverage questions
    Face boldFace_;     // opened at the first bold text, when the weight has a file
    Face moreFace_;     // the added file (its bold is synthesised)
    std::map<char32_t, int> coverage_;
    int generation_ = 0;
};

}  // namespace xiyou
