#pragma once
// TextCache: text laid out and rendered to textures, kept by (text, size,
// colour, style). A label costs one texture copy per frame once drawn; the
// entries nobody drew for a while are dropped.
//
// Layout: lines break at '\n' and, when a wrap width is given, before the
// character that would overflow (at the last space for Latin words; closing
// punctuation never starts a line: the character before it goes down with it). Each line is drawn
// in runs: the text font for the code points it has (its first file, else the file added
// later), the colour emoji font for the others; a character no font has (a name typed
// elsewhere) is drawn as the mark kMissingMark. When a text file joins the fonts, every text
// is laid out and drawn again (a mark may now be a character).
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/Types.h"
#include "scene/Widgets.h"

namespace xiyou {

class FontLibrary;
class EmojiAtlas;

struct TextStyle {
    int px = 16;  // pixel size of the font
    Color color = Color::white();
    bool bold = false;
    int outlinePx = 0;  // 0: no outline
    Color outlineColor{40, 22, 10, 230};
    int wrapPx = 0;             // 0: break at '\n' only
    Align align = Align::Left;  // of the lines within the block
    double lineSpacing = 1.0;   // times the font's line skip
};

struct TextImage {
    SDL_Texture* texture = nullptr;
    int w = 0;  // pixels, outline included
    int h = 0;
    int lines = 0;
    int padding = 0;  // the outline's margin on each side
};

class TextCache {
public:
    // Entries not drawn for this many frames are dropped.
    static constexpr std::uint64_t kKeepFrames = 600;
    static constexpr std::size_t kMaxBytes = 96u << 20;
    static constexpr char32_t kMissingMark = 0x25A1;  // □

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, EmojiAtlas& emoji);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text (null for an empty text or when rendering failed).
    const TextImage* get(const std::string& text, const TextStyle& style);
    // Width in pixels of one line of text (no outline): carets, fitting.
    int measure(const std::string& text, int px, bool bold = false);
    // The lines the layout makes of a text (for tests and scroll sizes).
    std::vector<std::string> layoutLines(const std::string& text, const TextStyle& style);
    int lineSkip(int px, bool bold = false);

    // Called once per frame: ages entries and drops old ones.
    void endFrame();
    void clear();

    std::uint64_t hits() const { return hits_; }
    std::uint64_t misses() const { return misses_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    static constexpr int kEmojiFace = 2;  // after the text files' 0 and 1
    struct Run {
        int face = 0;
        std::u32string cps;
    };

    static std::string keyOf(const std::string& text, const TextStyle& s);
    std::vector<std::u32string> layout(const std::u32string& text, const TextStyle& s);
    int advance(char32_t cp, const TextStyle& s);
    int emojiHeight(int px) const;
    bool useEmoji(char32_t cp);
    // The font a code point is drawn with: a text file's face, or kEmojiFace.
    int faceOf(char32_t cp);
    // Forgets what was drawn when the fonts changed since.
    void followFonts();
    // The character drawn for `cp`: itself, or the mark when no font has it.
    char32_t drawn(char32_t cp);
    SDL_Surface* renderLine(const std::u32string& line, const TextStyle& s, int lineHeight);
    SDL_Surface* renderBlock(const std::u32string& text, const TextStyle& s, int& lines);
    void evict(bool force);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    EmojiAtlas& emoji_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::uint64_t, int> advances_;
    int fontGeneration_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace xiyou
