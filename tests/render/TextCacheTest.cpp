#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "render/EmojiAtlas.h"
#include "render/FontLibrary.h"
#include "render/TextCache.h"

namespace xiyou {
namespace {

using testing::RenderFixture;

class TextCacheTest : public RenderFixture {
protected:
    TextCache& cache() { return renderer->text(); }
    TextStyle style(int px = 20) {
        TextStyle s;
        s.px = px;
        return s;
    }
};

TEST_F(TextCacheTest, SecondDrawOfTheSameTextIsAHit) {
    const TextImage* a = cache().get("一区 · 花果山", style());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache().misses(), 1u);
    EXPECT_EQ(cache().hits(), 0u);
    const TextImage* b = cache().get("一区 · 花果山", style());
    EXPECT_EQ(b, a);
    EXPECT_EQ(cache().hits(), 1u);
    EXPECT_EQ(cache().misses(), 1u);
}

TEST_F(TextCacheTest, EveryPartOfTheKeyMakesItsOwnEntry) {
    TextStyle base = style();
    ASSERT_NE(cache().get("西游", base), nullptr);
    TextStyle other[6] = {base, base, base, base, base, base};
    other[0].px = 21;
    other[1].color = {255, 0, 0, 255};
    other[2].bold = true;
    other[3].outlinePx = 2;
    other[4].wrapPx = 100;
    other[5].align = Align::Center;
    for (const TextStyle& s : other) ASSERT_NE(cache().get("西游", s), nullptr);
    EXPECT_EQ(cache().size(), 7u);
    EXPECT_EQ(cache().misses(), 7u);
    ASSERT_NE(cache().get("西游记", base), nullptr);
    EXPECT_EQ(cache().misses(), 8u);
}

TEST_F(TextCacheTest, EntriesNobodyDrawsAreDroppedAndOnesInUseStay) {
    ASSERT_NE(cache().get("旧的", style()), nullptr);
    for (std::uint64_t f = 0; f < TextCache::kKeepFrames + 120; ++f) {
        ASSERT_NE(cache().get("常用", style()), nullptr);
        cache().endFrame();
    }
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_GT(cache().bytes(), 0u);
    cache().clear();
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(cache().bytes(), 0u);
}

TEST_F(TextCacheTest, EmptyTextDrawsNothingAndCostsNothing) {
    EXPECT_EQ(cache().get("", style()), nullptr);
    EXPECT_EQ(cache().misses(), 0u);
    // Only spaces: rendered once like any text, then taken from the cache.
    const TextImage* spaces = cache().get("   ", style());
    EXPECT_EQ(cache().get("   ", style()), spaces);
    EXPECT_EQ(cache().misses(), 1u);
}

TEST_F(TextCacheTest, WrapsChineseByCharacterLatinByWordAndPunctuationNeverStartsALine) {
    TextStyle s = style(20);
    const int one = cache().measure("西", 20);
    ASSERT_GT(one, 10);
    s.wrapPx = one * 3 + one / 2;  // three characters and a half
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"一二三四五六七", {"一二三", "四五六", "七"}},
        // A comma never starts a line nor hangs past the width: the
        // character before it goes down with it.
        {"一二三，四五", {"一二", "三，四", "五"}},
        {"一二，三", {"一二，", "三"}},
        // An opening quote moves down with the word it opens.
        {"一二《三四", {"一二", "《三四"}},
        {"一\n二三", {"一", "二三"}},
    };
    for (const Case& c : cases) EXPECT_EQ(cache().layoutLines(c.text, s), c.lines) << c.text;
    TextStyle w = style(20);
    w.wrapPx = cache().measure("hello world", 20) + 2;
    EXPECT_EQ(cache().layoutLines("hello world again", w),
              (std::vector<std::string>{"hello world", "again"}));
    // No wrap width: only line breaks split.
    EXPECT_EQ(cache().layoutLines("一二三四五六七八九十", style()).size(), 1u);
}

TEST_F(TextCacheTest, EmojiTheTextFontLacksComeFromTheEmojiFontInColour) {
    const int plain = cache().measure("西游", 24);
    const int withMonkey = cache().measure("西游🐒", 24);
    EXPECT_GT(withMonkey - plain, 18) << "the monkey takes about a character's width";
    // A joined sequence's glue code points draw nothing.
    EXPECT_EQ(cache().measure("\U0001F412\uFE0F", 24), cache().measure("\U0001F412", 24));

    TextStyle s = style(48);
    s.color = Color::white();
    const TextImage* img = cache().get("\U0001F412", s);
    ASSERT_NE(img, nullptr);
    // Drawn on black, a white-only text would be grey levels; the monkey is brown.
    SDL_Renderer* r = target->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    renderer->painter().texture(img->texture, {10, 10, img->w * 1.0, img->h * 1.0});
    int coloured = 0;
    for (int y = 10; y < 10 + img->h; ++y) {
        for (int x = 10; x < 10 + img->w; ++x) {
            const std::uint32_t p = pixel(x, y);
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            coloured += (red - blue > 40 && red > green) ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, 200);
}

TEST_F(TextCacheTest, ACharacterNoFontHasIsDrawnAsTheMarkNotAsNothing) {
    // A private-use code point (a name typed elsewhere): neither font has it.
    const std::string lacking = "\uE123";
    EXPECT_EQ(cache().layoutLines("唐" + lacking + "三", style()),
              (std::vector<std::string>{"唐\u25A1三"}));
    EXPECT_EQ(cache().measure("唐" + lacking + "三", 24), cache().measure("唐\u25A1三", 24));
    EXPECT_GT(cache().measure(lacking, 24), 12) << "the mark takes a character's room";
}

TEST_F(TextCacheTest, AFontAddedLaterDrawsWhatWasAMarkAndEveryTextIsDrawnAgain) {
    // Ą: the CJK text font lacks it, DejaVu Sans has it (a stand-in for the page's font of
    // the rarer characters, which arrives after the first frame).
    const auto added = FontLibrary::find("DejaVu Sans");
    if (!added) GTEST_SKIP() << "DejaVu Sans is not installed";
    FontLibrary& fonts = renderer->fonts();
    const std::string name = "唐Ą三";
    ASSERT_EQ(cache().layoutLines(name, style()), (std::vector<std::string>{"唐□三"}));
    const TextImage* before = cache().get(name, style());
    ASSERT_NE(before, nullptr);
    const int widthBefore = before->w;
    const int generation = fonts.generation();

    EXPECT_FALSE(fonts.addTextFont("/no/such/font.otf"));
    EXPECT_EQ(fonts.generation(), generation) << "a file that cannot be opened changes nothing";
    EXPECT_EQ(cache().get(name, style()), before);

    ASSERT_TRUE(fonts.addTextFont(added->path));
    EXPECT_EQ(fonts.textFace(U'唐'), 0) << "the first file still draws what it has";
    EXPECT_EQ(fonts.textFace(U'Ą'), 1);
    EXPECT_EQ(fonts.textFace(U''), -1);
    EXPECT_FALSE(fonts.addTextFont(added->path)) << "one added file";
    EXPECT_EQ(cache().layoutLines(name, style()), (std::vector<std::string>{name}));
    const std::uint64_t misses = cache().misses();
    const TextImage* after = cache().get(name, style());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(cache().misses(), misses + 1) << "drawn again, not the old picture with its mark";
    EXPECT_LT(after->w, widthBefore) << "a Latin letter is narrower than the mark";
    EXPECT_EQ(cache().measure(name, 20), after->w);
    // Outlined and bold runs of the added file draw too.
    TextStyle outlined = style();
    outlined.outlinePx = 2;
    outlined.bold = true;
    EXPECT_NE(cache().get("ĄĄ", outlined), nullptr);
}

TEST_F(TextCacheTest, OutlineAddsItsMarginAroundTheText) {
    TextStyle s = style(20);
    const TextImage* plain = cache().get("西游", s);
    ASSERT_NE(plain, nullptr);
    const int w = plain->w, h = plain->h;
    s.outlinePx = 2;
    const TextImage* outlined = cache().get("西游", s);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->w, w + 4);
    EXPECT_EQ(outlined->h, h + 4);
    EXPECT_EQ(outlined->padding, 2);
}

// The fonts' one face per file is set for each use: a text comes out the same
// whatever was drawn before it (other sizes, the bold weight, outlines).
TEST_F(TextCacheTest, ATextLooksTheSameWhateverWasDrawnBeforeIt) {
    TextStyle outlined = style(22);
    outlined.outlinePx = 2;
    outlined.color = {250, 220, 120, 255};
    TextStyle boldWrapped = style(15);
    boldWrapped.bold = true;
    boldWrapped.wrapPx = 60;
    TextStyle plain = style(18);
    const struct {
        const char* text;
        TextStyle style;
    } texts[] = {
        {"齐天大圣 Lv.9🐒", outlined}, {"花果山水帘洞，美猴王", boldWrapped}, {"经验 +120", plain}};
    // Each text's pixels as it comes out first thing in a renderer of its own.
    auto pixelsOf = [this](const TextImage& img) {
        SDL_Renderer* r = target->renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        renderer->painter().texture(img.texture, {0, 0, img.w * 1.0, img.h * 1.0});
        std::vector<std::uint32_t> out;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) out.push_back(pixel(x, y));
        return out;
    };
    std::vector<std::vector<std::uint32_t>> alone;
    for (const auto& t : texts) {
        cache().clear();
        renderer = std::make_unique<Renderer>(target->renderer());
        ASSERT_EQ(renderer->open(), "");
        const TextImage* img = cache().get(t.text, t.style);
        ASSERT_NE(img, nullptr) << t.text;
        alone.push_back(pixelsOf(*img));
    }
    // The outline lies under the fill: where the text without an outline is
    // solid, the outlined one shows the same fill, moved by the margin.
    {
        TextStyle bare = outlined;
        bare.outlinePx = 0;
        const TextImage* b = cache().get(texts[0].text, bare);
        ASSERT_NE(b, nullptr);
        const std::vector<std::uint32_t> bp = pixelsOf(*b);
        const int bw = b->w, bh = b->h;
        const TextImage* o = cache().get(texts[0].text, outlined);
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->w, bw + 4);
        const std::vector<std::uint32_t> op = pixelsOf(*o);
        const std::uint32_t fill = 0xFADC78;
        int solid = 0, same = 0;
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                if (bp[static_cast<std::size_t>(y * bw + x)] != fill) continue;
                ++solid;
                same += op[static_cast<std::size_t>((y + 2) * o->w + x + 2)] == fill;
            }
        }
        EXPECT_GT(solid, 50);
        EXPECT_EQ(same, solid);
    }
    // Now all in one renderer, each after the others, twice over.
    renderer = std::make_unique<Renderer>(target->renderer());
    ASSERT_EQ(renderer->open(), "");
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            cache().clear();
            cache().measure("测量 wide", 31, true);
            const TextImage* img = cache().get(texts[i].text, texts[i].style);
            ASSERT_NE(img, nullptr) << texts[i].text;
            EXPECT_TRUE(pixelsOf(*img) == alone[i]) << texts[i].text << " round " << round;
        }
    }
}

// Emoji bitmaps are kept while drawn from, then let go; what a glyph is
// (there, its aspect) stays known, and the bitmap comes back the same.
TEST_F(TextCacheTest, AnEmojiBitmapNobodyDrawsFromIsLetGoAndComesBackTheSame) {
    EmojiAtlas& emoji = renderer->emoji();
    const char32_t monkey = U'\U0001F412';
    SDL_Surface* first = emoji.scaled(monkey, 40);
    ASSERT_NE(first, nullptr);
    const double aspect = emoji.aspect(monkey);
    EXPECT_EQ(emoji.bitmapCount(), 1u);
    for (std::uint64_t f = 0; f < EmojiAtlas::kKeepFrames + 61; ++f) emoji.endFrame();
    EXPECT_EQ(emoji.bitmapCount(), 0u);
    EXPECT_TRUE(emoji.has(monkey));
    EXPECT_DOUBLE_EQ(emoji.aspect(monkey), aspect);
    EXPECT_EQ(emoji.bitmapCount(), 0u) << "knowing the glyph needs no bitmap";
    SDL_Surface* again = emoji.scaled(monkey, 40);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->w, first->w);
    ASSERT_EQ(again->h, first->h);
    EXPECT_EQ(differing(first, again, {0, 0, first->w, first->h}), 0);
    // One in use stays.
    for (std::uint64_t f = 0; f < EmojiAtlas::kKeepFrames + 61; ++f) {
        SDL_FreeSurface(emoji.scaled(monkey, 20));
        emoji.endFrame();
    }
    EXPECT_EQ(emoji.bitmapCount(), 1u);
    SDL_FreeSurface(first);
    SDL_FreeSurface(again);
}

}  // namespace
}  // namespace xiyou
