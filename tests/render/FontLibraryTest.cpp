#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

#include "render/FontLibrary.h"

namespace xiyou {
namespace {

TEST(FontLibraryTest, FindsTheGameFontsByFamilyName) {
    for (const char* family : {FontLibrary::kTextFamily, FontLibrary::kEmojiFamily}) {
        const auto f = FontLibrary::find(family);
        ASSERT_TRUE(f.has_value()) << family;
        EXPECT_TRUE(std::filesystem::exists(f->path)) << f->path;
        EXPECT_EQ(f->family, family);
    }
    // fontconfig answers every question with some font: a stand-in is no match.
    EXPECT_FALSE(FontLibrary::find("Xiyou No Such Family 7").has_value());
}

TEST(FontLibraryTest, TextFontCoversChineseAndLeavesEmojiToTheEmojiFont) {
    FontLibrary fonts;
    ASSERT_EQ(fonts.open(), "");
    EXPECT_TRUE(fonts.ready());
    EXPECT_TRUE(fonts.textHas(U'西'));
    EXPECT_TRUE(fonts.textHas(U'，'));
    EXPECT_FALSE(fonts.textHas(U'\U0001F412'));
    EXPECT_TRUE(fonts.emojiHas(U'\U0001F412'));
    EXPECT_FALSE(fonts.emojiHas(U'西'));
    // Out-of-range sizes are clamped, not refused.
    EXPECT_NE(fonts.text(0), nullptr);
    EXPECT_NE(fonts.text(100000), nullptr);
}

// One face per font file, whatever is asked of it; each use finds the face
// set for it, never left as the previous use set it.
TEST(FontLibraryTest, OneFacePerFileSetForEachUse) {
    FontLibrary fonts;
    ASSERT_EQ(fonts.open(), "");
    // What each configuration measures on a face of its own.
    struct Use {
        int px;
        bool bold;
        int outline;
    };
    const Use uses[] = {{20, false, 0}, {20, false, 2}, {20, true, 0}, {13, true, 1},
                        {31, false, 0}, {20, false, 0}, {13, true, 1}, {8, false, 3}};
    auto widthOf = [](TTF_Font* f) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, "西游 Wukong", &w, &h);
        return std::pair{w, TTF_FontHeight(f)};
    };
    std::vector<std::pair<int, int>> alone;
    for (const Use& u : uses) {
        FontLibrary fresh;
        ASSERT_EQ(fresh.open(), "");
        alone.push_back(widthOf(fresh.text(u.px, u.bold, u.outline)));
    }
    TTF_Font* plain = fonts.text(20);
    for (std::size_t i = 0; i < std::size(uses); ++i) {
        const Use& u = uses[i];
        TTF_Font* f = fonts.text(u.px, u.bold, u.outline);
        ASSERT_NE(f, nullptr);
        if (!u.bold || !fonts.hasBoldFile()) EXPECT_EQ(f, plain) << i;
        EXPECT_EQ(TTF_GetFontOutline(f), u.outline) << i;
        // Bold by its own file or by the style, never left bold for a regular text.
        EXPECT_EQ((TTF_GetFontStyle(f) & TTF_STYLE_BOLD) != 0, u.bold) << i;
        EXPECT_EQ(widthOf(f), alone[i]) << i << ": " << u.px << " " << u.bold << " " << u.outline;
    }
    // The text face (with the bold file's when there is one) and the emoji face.
    EXPECT_EQ(fonts.facesOpen(), fonts.hasBoldFile() ? 3 : 2);
}

TEST(FontLibraryTest, OpeningTwiceIsHarmless) {
    FontLibrary fonts;
    ASSERT_EQ(fonts.open(), "");
    EXPECT_EQ(fonts.open(), "");
    EXPECT_NE(fonts.emoji(), nullptr);
}

}  // namespace
}  // namespace xiyou
