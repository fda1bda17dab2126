/*
 * Checks that a journal decodes to exactly the entries encoded into it, and that a cut, altered or
 * badly named one gives nothing at all.
 */
#include <gtest/gtest.h>

#include "save/SaveJournal.h"

namespace xiyou {
namespace {

TEST(SaveJournalTest, CompleteJournalDecodesAndEveryShorterOrDamagedOneIsIncomplete) {
    const std::vector<SaveJournal::Entry> entries = {
        {"save-info.json", std::string("XYSV\0\x01 binary", 13)},
        {"save-djl.json", std::string(300, 'd')},
        {"save-rw1.json", ""},
    };
    const std::string j = SaveJournal::encode(entries);
    auto back = SaveJournal::decode(j);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*back)[i].name, entries[i].name);
        EXPECT_EQ((*back)[i].bytes, entries[i].bytes);
    }
    for (std::size_t len = 0; len < j.size(); ++len) {
        EXPECT_FALSE(SaveJournal::decode(j.substr(0, len))) << len;
    }
    // Flips the lowest bit of every seventh byte, which samples the whole journal.
    for (std::size_t i = 0; i < j.size(); i += 7) {
        std::string bad = j;
        bad[i] = static_cast<char>(bad[i] ^ 1);
        EXPECT_FALSE(SaveJournal::decode(bad)) << i;
    }
}

TEST(SaveJournalTest, NamesOutsideTheSaveDirectoryMakeTheJournalInvalid) {
    for (const char* name : {"../save-info.json", "/etc/passwd", "a/b", "..", ".", ""}) {
        // The name is tested alone and inside an otherwise good journal, because decoding must
        // apply the same rule.
        EXPECT_FALSE(SaveJournal::validName(name)) << name;
        EXPECT_FALSE(SaveJournal::decode(SaveJournal::encode({{name, "x"}}))) << name;
    }
    EXPECT_TRUE(SaveJournal::validName("save-zbl1.json"));
}

}  // namespace
}  // namespace xiyou
