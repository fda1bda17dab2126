#include <gtest/gtest.h>

#include <filesystem>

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
    // Sizes are opened once and kept; bold and outline faces are their own.
    TTF_Font* a = fonts.text(20);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(fonts.text(20), a);
    EXPECT_NE(fonts.text(20, true), a);
    EXPECT_NE(fonts.text(20, false, 2), a);
    // Out-of-range sizes are clamped, not refused.
    EXPECT_NE(fonts.text(0), nullptr);
    EXPECT_NE(fonts.text(100000), nullptr);
}

TEST(FontLibraryTest, OpeningTwiceIsHarmless) {
    FontLibrary fonts;
    ASSERT_EQ(fonts.open(), "");
    EXPECT_EQ(fonts.open(), "");
    EXPECT_NE(fonts.emoji(), nullptr);
}

}  // namespace
}  // namespace xiyou
