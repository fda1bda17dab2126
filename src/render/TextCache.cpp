/*
 * Turns styled UTF-8 text into textures and keeps them for later frames, so a string is laid out
 * and rendered again only after its entry has gone. On a miss, get cleans the code points, layout
 * breaks them into lines, renderLine draws each line face by face, and renderBlock stacks the
 * lines into one surface for upload. Layout and emoji placement share a table of advances, which
 * is emptied with the textures when the font library's generation changes. The owner calls
 * endFrame once per frame, because eviction measures age in frames.
 */
#include "render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Utf8.h"
#include "render/EmojiAtlas.h"
#include "render/FontLibrary.h"
#include "render/PixelOps.h"

namespace xiyou {

namespace {
// Punctuation that may not start a line: it hangs at the end of the line before.
bool closing(char32_t c) {
    static constexpr char32_t kList[] = U"，。、！？；：”’）》」』】〕…—,.!?;:)]}%";
    for (char32_t k : kList) {
        // The array also holds the literal's terminating zero; testing k first keeps a zero code
        // point from matching it.
        if (k && k == c) return true;
    }
    return false;
}

// Punctuation that may not end a line: it moves down with what follows.
bool opening(char32_t c) {
    static constexpr char32_t kList[] = U"“‘（《「『【〔([{";
    for (char32_t k : kList) {
        if (k && k == c) return true;
    }
    return false;
}

// Characters that layout moves down together as one word. Digits, apostrophes and hyphens count,
// as do accented Latin letters up to U+024F, so "don't" is not split when a space before it offers
// a break.
bool latinWordChar(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           c == '\'' || c == '-' || c == '_' || (c >= 0xC0 && c < 0x250);
}

// Code points that draw nothing and only steer emoji shaping.
bool invisible(char32_t c) {
    return c == 0xFE0E || c == 0xFE0F || c == 0x200D || c == 0x200B || c == '\r';
}

std::string toUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += utf8::encode(c);
    return out;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, EmojiAtlas& emoji)
    : renderer_(renderer), fonts_(fonts), emoji_(emoji), fontGeneration_(fonts.generation()) {}

// Textures and advances both depend on the loaded faces, so a new generation makes all of them
// stale. It has to run before a cache lookup, and it ends the life of images that get returned
// earlier.
void TextCache::followFonts() {
    if (fonts_.generation() == fontGeneration_) return;
    fontGeneration_ = fonts_.generation();
    clear();
    advances_.clear();
}

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
    for (auto& [key, e] : entries_) {
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    }
    entries_.clear();
    bytes_ = 0;
}

// The key holds the style fields the rendering depends on, so two styles cannot share a picture by
// mistake. For example, 20 px opaque white, not bold, with no outline starts "20|ffffffff|0|0|".
// The text comes last, so a '|' inside it cannot be taken for a field separator.
std::string TextCache::keyOf(const std::string& text, const TextStyle& s) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d|%02x%02x%02x%02x|%d|%d|%02x%02x%02x%02x|%d|%d|%.3f|", s.px,
                  s.color.r, s.color.g, s.color.b, s.color.a, s.bold ? 1 : 0, s.outlinePx,
                  s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, s.outlineColor.a, s.wrapPx,
                  static_cast<int>(s.align), s.lineSpacing);
    return std::string(buf) + text;
}

// Emoji are drawn slightly taller than the font size: 20 px gives 22.4, rounded to 22. The floor
// of 1 keeps tiny sizes from asking for an empty picture.
int TextCache::emojiHeight(int px) const {
    return std::max(1, static_cast<int>(std::lround(px * 1.12)));
}

// Text fonts win over the atlas, and ASCII is text whatever the atlas holds, so digits are not
// drawn as pictures.
bool TextCache::useEmoji(char32_t cp) {
    if (cp < 0x80) return false;
    return !fonts_.textHas(cp) && emoji_.has(cp);
}

// This value decides where a run begins and ends. A negative answer from textFace becomes face 0,
// which also keeps it a usable index.
int TextCache::faceOf(char32_t cp) {
    if (useEmoji(cp)) return kEmojiFace;
    return std::max(0, fonts_.textFace(cp));
}

// Swaps a code point that neither the fonts nor the atlas can draw for a mark that can be drawn.
// It happens before layout, so widths are those of the substitute.
char32_t TextCache::drawn(char32_t cp) {
    if (cp < 0x80 || fonts_.textHas(cp) || emoji_.has(cp)) return cp;
    return fonts_.textHas(kMissingMark) ? kMissingMark : U'?';
}

int TextCache::advance(char32_t cp, const TextStyle& s) {
    // Bit 0 holds bold, bits 1 to 23 the size, and the code point starts at bit 24. 'A' (0x41) at
    // 20 px bold gives 0x41000029. The outline is left out because it adds a margin around the
    // line and does not change the advance.
    const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 24) |
                              (static_cast<std::uint64_t>(s.px & 0x7FFFFF) << 1) | (s.bold ? 1 : 0);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int adv = 0;
    const int face = faceOf(cp);
    if (face == kEmojiFace) {
        adv = static_cast<int>(std::lround(emojiHeight(s.px) * emoji_.aspect(cp)));
    } else if (TTF_Font* f = fonts_.text(s.px, s.bold, 0, face)) {
        int minx, maxx, miny, maxy;
        // Without metrics the glyph is taken to be as wide as the font size, so wrapping still
        // moves forward.
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = s.px;
    }
    advances_.emplace(key, adv);
    return adv;
}

// Fills lines greedily by summed advances. A wrapPx of 0 or less breaks only at newlines. The
// result has at least one line, even for empty text, and a trailing newline adds an empty one.
std::vector<std::u32string> TextCache::layout(const std::u32string& text, const TextStyle& s) {
    std::vector<std::u32string> lines;
    std::u32string line;
    int width = 0;
    std::size_t lastSpace = std::u32string::npos;
    auto widthOf = [&](const std::u32string& t) {
        int w = 0;
        for (char32_t c : t) w += advance(c, s);
        return w;
    };
    for (char32_t c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            width = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        const int a = advance(c, s);
        // With 20 px glyphs and a wrapPx of 60, "一二三。" becomes "一二" and "三。". If the line already
        // ends in a closing mark, neither wrap branch applies and the new mark hangs past the box
        // instead.
        if (s.wrapPx > 0 && line.size() > 1 && width + a > s.wrapPx && closing(c) &&
            !closing(line.back()) && !latinWordChar(c)) {
            // A closing mark may not start a line, nor hang past the box:
            // the character before it goes down with it.
            std::u32string carry = line.substr(line.size() - 1);
            line.pop_back();
            // Otherwise the line would end in an opening mark: "一二「三" followed by "。" carries "「三"
            // down. The size test keeps at least one character on the upper line.
            if (line.size() > 1 && opening(line.back())) {
                carry.insert(carry.begin(), line.back());
                line.pop_back();
            }
            lines.push_back(line);
            line = carry;
            width = widthOf(line);
            lastSpace = std::u32string::npos;
            line += c;
            width += a;
            continue;
        }
        // The test for an empty line lets a glyph wider than the box stand alone instead of
        // pushing empty lines.
        if (s.wrapPx > 0 && !line.empty() && width + a > s.wrapPx && !closing(c)) {
            if (c == ' ') {  // a space at the break is dropped
                lines.push_back(line);
                line.clear();
                width = 0;
                lastSpace = std::u32string::npos;
                continue;
            }
            std::u32string carry;
            // The word moves down whole and the space before it is dropped. With 10 px glyphs and
            // a wrapPx of 70, "go homes" overflows at the "s": "go" is pushed and "home" is
            // carried. A word with no space before it on the line is cut where it overflows.
            if (latinWordChar(c) && lastSpace != std::u32string::npos) {
                carry = line.substr(lastSpace + 1);
                line.resize(lastSpace);
            } else if (line.size() > 1 && opening(line.back())) {
                carry = line.substr(line.size() - 1);
                line.pop_back();
            }
            lines.push_back(line);
            line = carry;
            width = widthOf(line);
            lastSpace = std::u32string::npos;
        }
        // Stored before the append, so it is the index of the space itself.
        if (c == ' ') lastSpace = line.size();
        line += c;
        width += a;
    }
    lines.push_back(line);
    return lines;
}

// Cleans and breaks text the same way get does, but draws nothing. Tabs become one space, and
// dropping '\r' makes "\r\n" a single break.
std::vector<std::string> TextCache::layoutLines(const std::string& text, const TextStyle& style) {
    followFonts();
    std::u32string cps;
    for (char32_t c : utf8::decode(text)) {
        if (!invisible(c)) cps += c == '\t' ? U' ' : drawn(c);
    }
    std::vector<std::string> out;
    for (const auto& l : layout(cps, style)) out.push_back(toUtf8(l));
    return out;
}

int TextCache::lineSkip(int px, bool bold) {
    TTF_Font* f = fonts_.text(px, bold);
    return f ? TTF_FontLineSkip(f) : px;
}

// Splits the line into runs of one face, measures them, then draws in two passes, outlines and
// fills. The caller owns the surface, which is larger than the text by the outline on all four
// sides. Null means no font, no width or no surface.
SDL_Surface* TextCache::renderLine(const std::u32string& line, const TextStyle& s, int lineHeight) {
    // One face serves the fill and the outline: it is asked for again before each.
    TTF_Font* font = fonts_.text(s.px, s.bold);
    if (!font) return nullptr;
    const int o = s.outlinePx > 0 ? s.outlinePx : 0;

    // Neighbours in the same face are rendered as one string, which lets SDL_ttf apply kerning
    // between them.
    std::vector<Run> runs;
    for (char32_t c : line) {
        const int face = faceOf(c);
        if (runs.empty() || runs.back().face != face) runs.push_back(Run{face, {}});
        runs.back().cps += c;
    }
    // Widths first, then the surface.
    std::vector<int> widths;
    int total = 0;
    for (const Run& r : runs) {
        int w = 0;
        if (r.face == kEmojiFace) {
            for (char32_t c : r.cps) w += advance(c, s);
        } else if (TTF_Font* f = fonts_.text(s.px, s.bold, 0, r.face)) {
            int h = 0;
            TTF_SizeUTF8(f, toUtf8(r.cps).c_str(), &w, &h);
        }
        widths.push_back(w);
        total += w;
    }
    if (total <= 0) return nullptr;
    SDL_Surface* out = PixelOps::makeSurface(total + 2 * o, lineHeight + 2 * o);
    if (!out) return nullptr;

    const SDL_Color fg{s.color.r, s.color.g, s.color.b, 255};
    const SDL_Color oc{s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, 255};
    // Outlines of every run first, so no outline covers a neighbour's fill.
    if (o > 0) {
        int x = o;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            TTF_Font* outlineFont = runs[i].face == kEmojiFace
                                        ? nullptr
                                        : fonts_.text(s.px, s.bold, s.outlinePx, runs[i].face);
            if (outlineFont) {
                SDL_Surface* g =
                    TTF_RenderUTF8_Blended(outlineFont, toUtf8(runs[i].cps).c_str(), oc);
                if (g && s.outlineColor.a < 255 && g->format->format == SDL_PIXELFORMAT_ARGB8888) {
                    // Fold the outline's own alpha into its pixels.
                    SDL_LockSurface(g);
                    for (int y = 0; y < g->h; ++y) {
                        auto* px = reinterpret_cast<std::uint32_t*>(
                            static_cast<std::uint8_t*>(g->pixels) +
                            static_cast<std::ptrdiff_t>(y) * g->pitch);
                        for (int k = 0; k < g->w; ++k) {
                            // Scales the glyph's edge coverage by the outline's alpha: 200 with an
                            // outline alpha of 128 gives 100. The shifts assume alpha in the top
                            // byte, hence the format test above.
                            const std::uint32_t al = (px[k] >> 24) * s.outlineColor.a / 255;
                            px[k] = (px[k] & 0xFFFFFF) | (al << 24);
                        }
                    }
                    SDL_UnlockSurface(g);
                }
                if (g) {
                    // An outlined run is larger by o on each side, so it starts o further left and
                    // higher than its fill. With o = 2 the first outline lands at 0,0 and the fill
                    // at 2,2.
                    PixelOps::blendOver(out, g, x - o, 0);
                    SDL_FreeSurface(g);
                }
            }
            x += widths[i];
        }
    }
    // The outline pass may have left the shared face with an outline set, so the font is asked for
    // again before its ascent is read.
    font = fonts_.text(s.px, s.bold);
    if (!font) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    int x = o;
    const int ascent = TTF_FontAscent(font);
    const int eh = emojiHeight(s.px);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TTF_Font* runFont =
            runs[i].face == kEmojiFace ? nullptr : fonts_.text(s.px, s.bold, 0, runs[i].face);
        if (runs[i].face == kEmojiFace) {
            int ex = x;
            for (char32_t c : runs[i].cps) {
                if (SDL_Surface* g = emoji_.scaled(c, eh)) {
                    // Centred on the middle of the ideographs (0.38 em above the baseline).
                    const int cy = o + ascent - static_cast<int>(std::lround(s.px * 0.38));
                    PixelOps::blendOver(out, g, ex, std::max(0, cy - eh / 2));
                    SDL_FreeSurface(g);
                }
                // Moves on even when no picture came back, so later emoji keep the places their
                // widths reserved.
                ex += advance(c, s);
            }
        } else if (SDL_Surface* g =
                       runFont ? TTF_RenderUTF8_Blended(runFont, toUtf8(runs[i].cps).c_str(), fg)
                               : nullptr) {
            PixelOps::blendOver(out, g, x, o);
            SDL_FreeSurface(g);
        }
        x += widths[i];
    }
    return out;
}

// Lays the text out and stacks its lines. A single line is returned as rendered, since alignment
// only matters between lines of different widths. The caller owns the result.
SDL_Surface* TextCache::renderBlock(const std::u32string& text, const TextStyle& s, int& lines) {
    TTF_Font* font = fonts_.text(s.px, s.bold);
    if (!font) return nullptr;
    const std::vector<std::u32string> ls = layout(text, s);
    lines = static_cast<int>(ls.size());
    const int height = TTF_FontHeight(font);
    const int skip =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * s.lineSpacing)));
    if (ls.size() == 1) return renderLine(ls[0], s, height);

    std::vector<SDL_Surface*> rendered;
    int maxW = 0;
    for (const auto& l : ls) {
        // An empty line leaves a null in the list, so the lines after it keep their index and a
        // blank row shows.
        SDL_Surface* r = l.empty() ? nullptr : renderLine(l, s, height);
        if (r) maxW = std::max(maxW, r->w);
        rendered.push_back(r);
    }
    const int o = s.outlinePx;
    SDL_Surface* out =
        maxW > 0 ? PixelOps::makeSurface(maxW, (lines - 1) * skip + height + 2 * o) : nullptr;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* r = rendered[i];
        if (!r) continue;
        if (out) {
            int x = 0;
            if (s.align == Align::Center) x = (maxW - r->w) / 2;
            if (s.align == Align::Right) x = maxW - r->w;
            PixelOps::blendOver(out, r, x, static_cast<int>(i) * skip);
        }
        // Freed even when the block's surface could not be made.
        SDL_FreeSurface(r);
    }
    return out;
}

// The image belongs to the cache and lasts no longer than its entry, so callers should ask again
// each frame. Asking also stamps the entry with the current frame, which protects it from
// eviction.
const TextImage* TextCache::get(const std::string& text, const TextStyle& style) {
    if (text.empty() || !fonts_.ready()) return nullptr;
    followFonts();
    const std::string key = keyOf(text, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        ++hits_;
        it->second.lastUsed = frame_;
        // Failed renders are stored without a texture, so the same text is not rendered again on
        // every call while the entry lives.
        return it->second.image.texture ? &it->second.image : nullptr;
    }
    ++misses_;
    std::u32string cps;
    for (char32_t c : utf8::decode(text)) {
        if (!invisible(c)) cps += c == '\t' ? U' ' : drawn(c);
    }
    Entry e;
    e.lastUsed = frame_;
    int lines = 0;
    if (SDL_Surface* s = renderBlock(cps, style, lines)) {
        e.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (e.image.texture) {
            SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.image.texture, SDL_ScaleModeLinear);
            e.image.w = s->w;
            e.image.h = s->h;
            e.image.lines = lines;
            e.image.padding = style.outlinePx;
            // Counts four bytes per pixel. evict subtracts the same product, so the two must
            // change together.
            bytes_ += static_cast<std::size_t>(s->w) * s->h * 4;
        }
        SDL_FreeSurface(s);
    }
    auto [it, inserted] = entries_.emplace(key, e);
    if (bytes_ > kMaxBytes) evict(true);
    // Eviction may have erased entries, so the key is looked up again rather than trusting the
    // earlier iterator.
    it = entries_.find(key);
    return it != entries_.end() && it->second.image.texture ? &it->second.image : nullptr;
}

// Width of the text as one line, without wrapping or outline margin. It groups code points by face
// as renderLine does, so kerning inside a run is counted; emoji add their advance.
int TextCache::measure(const std::string& text, int px, bool bold) {
    if (!fonts_.text(px, bold) || text.empty()) return 0;
    followFonts();
    TextStyle s;
    s.px = px;
    s.bold = bold;
    int total = 0;
    std::u32string run;
    int runFace = 0;
    auto flush = [&] {
        if (run.empty()) return;
        int w = 0, h = 0;
        if (TTF_Font* f = fonts_.text(px, bold, 0, runFace))
            TTF_SizeUTF8(f, toUtf8(run).c_str(), &w, &h);
        total += w;
        run.clear();
    };
    for (char32_t raw : utf8::decode(text)) {
        if (invisible(raw)) continue;
        const char32_t c = drawn(raw);
        const int face = faceOf(c);
        if (face == kEmojiFace) {
            flush();
            total += advance(c, s);
            continue;
        }
        // A run is measured before the face changes, because flush uses runFace for the whole of
        // it.
        if (face != runFace) flush();
        runFace = face;
        run += c;
    }
    flush();
    return total;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 == 0) evict(false);
}

// The first pass drops entries unused for more than kKeepFrames. The second runs only when forced
// and still over kMaxBytes.
void TextCache::evict(bool force) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Never drop what this frame drew.
        const bool old = frame_ - it->second.lastUsed > kKeepFrames;
        if (old && it->second.lastUsed != frame_) {
            if (it->second.image.texture) {
                bytes_ -= static_cast<std::size_t>(it->second.image.w) * it->second.image.h * 4;
                SDL_DestroyTexture(it->second.image.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (!force || bytes_ <= kMaxBytes) return;
    // Still too big: drop the least recently drawn until three quarters full.
    std::vector<std::pair<std::uint64_t, std::string>> order;
    for (const auto& [k, e] : entries_) order.emplace_back(e.lastUsed, k);
    std::sort(order.begin(), order.end());
    for (const auto& [used, k] : order) {
        // Stopping at three quarters leaves room, so the next new text does not evict again at
        // once. Entries of the current frame sort last and end the loop, so a frame that draws a
        // great deal can leave the cache above its limit.
        if (bytes_ <= kMaxBytes / 4 * 3 || used == frame_) break;
        auto it = entries_.find(k);
        if (it->second.image.texture) {
            bytes_ -= static_cast<std::size_t>(it->second.image.w) * it->second.image.h * 4;
            SDL_DestroyTexture(it->second.image.texture);
        }
        entries_.erase(it);
    }
}

}  // namespace xiyou
