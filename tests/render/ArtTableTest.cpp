/*
 * Checks the table that turns an art key into what is drawn: one code point of the emoji font, or
 * a procedural picture with glyph 0. has() answers for exact keys, find() falls back along a key's
 * family and ends at the placeholder entry, and known() tells real art from that placeholder.
 * Since find() has an answer even for an empty key, the tests ask has() first where a key must
 * have its own entry. Pet, partner and skill keys come from the game's own tables, so a row added
 * there without art fails here.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/CombatantTemplate.h"
#include "render/ArtTable.h"
#include "render/FontLibrary.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Magic.h"

namespace xiyou {
namespace {

TEST(ArtTableTest, EveryGlyphIsOneCodePointTheEmojiFontHas) {
    FontLibrary fonts;
    ASSERT_EQ(fonts.open(), "");
    ArtTable art;
    int glyphs = 0;
    for (const ArtEntry& e : art.entries()) {
        // Glyph and picture exclude each other: an entry with a picture keeps glyph 0 and skips
        // the font and size checks below.
        if (e.picture != Procedural::None) {
            EXPECT_EQ(e.glyph, 0u) << e.key;
            continue;
        }
        ++glyphs;
        EXPECT_TRUE(fonts.emojiHas(e.glyph))
            << e.key << " U+" << std::hex << static_cast<std::uint32_t>(e.glyph);
        EXPECT_GT(e.size, 0.2) << e.key;
        EXPECT_LE(e.size, 1.0) << e.key;
    }
    // Keeps the loop from passing on an empty or badly shortened table, where few or no glyphs
    // would have been checked.
    EXPECT_GT(glyphs, 60);
}

TEST(ArtTableTest, TheGameNamedKeysAreThere) {
    ArtTable art;
    const struct {
        const char* key;
        char32_t glyph;
        Procedural picture;
    } cases[] = {
        {"hero", U'\U0001F412', Procedural::None},
        {"pet-caojingling", U'\U0001F331', Procedural::None},
        {"pet-qiannianshejing", U'\U0001F40D', Procedural::None},
        {"pet-zhangyuzhuzai", U'\U0001F419', Procedural::None},
        {"pet-hongyilong", U'\U0001F409', Procedural::None},
        {"fx-liefengjuan", U'\U0001F32A', Procedural::None},
        {"fx-diyuhuo", U'\U0001F525', Procedural::None},
        {"fx-cloud", U'\U00002601', Procedural::None},
        {"dj-bt", U'\U0001F5FA', Procedural::None},
        {"dj-jzxd", U'\U0001F48A', Procedural::None},
        {"icon-pause", 0, Procedural::IconPause},
        {"bg-start", 0, Procedural::Start},
        {"bg-city", 0, Procedural::City},
        {"cover-cloud", 0, Procedural::Cover},
        {"bg-donghai", 0, Procedural::DongHai},
        {"bg-huaguoshan", 0, Procedural::HuaGuoShan},
        {"bg-yincao", 0, Procedural::YinCao},
        {"bg-nantianmen", 0, Procedural::NanTianMen},
        {"bg-tianhe", 0, Procedural::TianHe},
        {"bg-pantaoyuan", 0, Procedural::PanTaoYuan},
        // The city panels' portraits and decorations.
        {"rs-hero", U'\U0001F412', Procedural::None},
        {"rs-cw3", U'\U0001F479', Procedural::None},
        {"deco-star", U'\U00002B50', Procedural::None},
        {"deco-cloud", U'\U00002601', Procedural::None},
        {"deco-sparkle", U'\U00002728', Procedural::None},
    };
    for (const auto& c : cases) {
        // Asserted before the lookups: for a missing key find() would return another entry, and
        // the mismatch below would hide the real cause.
        ASSERT_TRUE(art.has(c.key)) << c.key;
        EXPECT_EQ(art.find(c.key).glyph, c.glyph) << c.key;
        EXPECT_EQ(art.find(c.key).picture, c.picture) << c.key;
    }
    EXPECT_EQ(art.find("hero").motion, ArtMotion::Creature);
    EXPECT_EQ(art.find("fx-liefengjuan").motion, ArtMotion::Effect);
    EXPECT_EQ(art.find("fx-liefengjuan").effect, EffectStyle::Spin);
}

TEST(ArtTableTest, EveryPetAndPartnerIsADistinctGlyph) {
    // 28 pets and 10 partners (the hero among them): 38 figures a player can
    // tell apart in the rosters, the followers and the battle.
    ArtTable art;
    // Both loops share this set, so a partner that repeats a pet's glyph fails just like two pets
    // that look alike; insert() gives second == false for a duplicate.
    std::set<char32_t> glyphs;
    for (int i = 0; i < static_cast<int>(cwdata.size()); ++i) {
        const std::string key(petTemplateOfRow(i)->art);
        EXPECT_TRUE(art.has(key)) << key;
        EXPECT_TRUE(glyphs.insert(art.find(key).glyph).second) << key;
    }
    for (int i = 0; i < static_cast<int>(hbdata.size()); ++i) {
        const std::string key(partnerTemplateOfRow(i)->art);
        EXPECT_TRUE(art.has(key)) << key;
        EXPECT_TRUE(glyphs.insert(art.find(key).glyph).second) << key;
    }
    // Ties the test to the row counts, 28 + 10: adding a pet or partner means changing this number
    // as well.
    EXPECT_EQ(glyphs.size(), 38u);
    // The pet skill icons of the pet screen's skill bar.
    for (const PetSkillRow& skill : cwjnData) EXPECT_TRUE(art.has(skill.icon)) << skill.icon;
}

TEST(ArtTableTest, UnknownKeysFallBackAlongTheirFamilyThenToThePlaceholder) {
    ArtTable art;
    // Trailing digits go first (zb-wuqi40 gives zb-wuqi), or the last dashed part (dj-lsyj-dmj
    // gives dj-lsyj). A variant with its own entry, such as the -du one, is found as itself, while
    // -lei has none and takes the base pet.
    const struct {
        const char* key;
        const char* drawnAs;
    } cases[] = {
        {"zb-wuqi40", "zb-wuqi"},
        {"zb-toukui150", "zb-toukui"},
        {"1005001", "zb-toukui"},  // equipment icon numbers: the last digit is the kind
        {"1016003", "zb-shenti"},
        {"1003000", "zb-wuqi"},
        {"dj-lsyj-dmj", "dj-lsyj"},
        {"pet-qiannianshejing-du", "pet-qiannianshejing-du"},
        {"pet-qiannianshejing-lei", "pet-qiannianshejing"},
        {"hero2", "hero"},
        {"nothing-like-this", "placeholder"},
        {"", "placeholder"},
        {"-", "placeholder"},
        {"12345678", "placeholder"},
        {"bg-", "placeholder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(art.find(c.key).key, c.drawnAs) << c.key;
        // Known: real art, its own or its family's; the placeholder itself is none.
        EXPECT_EQ(art.known(c.key), std::string(c.drawnAs) != "placeholder") << c.key;
    }
    EXPECT_FALSE(art.known("placeholder"));
    EXPECT_EQ(art.find("nothing").picture, Procedural::Placeholder);
    // has() does not follow the fallback: this key is drawn as zb-wuqi and counts as known, yet
    // has no entry of its own.
    EXPECT_FALSE(art.has("zb-wuqi40"));
}

}  // namespace
}  // namespace xiyou
