#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "save/SaveContainer.h"
#include "save/SaveText.h"

namespace xiyou {
namespace {

TEST(SaveContainerTest, SealedTextOpensAgainAndEveryFlippedByteIsRefused) {
    SaveContainer c("abcdefg");
    const std::string text = SaveText::serialise(R"([["ShuXing",{"uname":"小虾米","dj":3}]])");
    const auto sealed = c.seal(text);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(SaveContainer::looksLikeContainer(*sealed));
    EXPECT_EQ(sealed->find("小虾米"), std::string::npos);  // not stored in the clear
    std::string plain;
    ASSERT_EQ(c.open(*sealed, plain), SaveContainer::OpenError::None);
    EXPECT_EQ(plain, text);

    // Header (magic, version, salt, nonce), body and tag: each flip is caught.
    for (std::size_t i = 0; i < sealed->size(); ++i) {
        if (i >= 5 && i < 5 + SaveContainer::kSaltBytes && i != 7)
            continue;  // each salt flip costs a derivation
        std::string bad = *sealed;
        bad[i] = static_cast<char>(bad[i] ^ 0x20);
        EXPECT_NE(c.open(bad, plain), SaveContainer::OpenError::None) << "byte " << i;
    }
    for (std::size_t len : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{20},
                            SaveContainer::kHeaderBytes, sealed->size() - 1}) {
        EXPECT_NE(c.open(sealed->substr(0, len), plain), SaveContainer::OpenError::None) << len;
    }
}

TEST(SaveContainerTest, OneDerivationServesEverySaveAndOpenOfARun) {
    SaveContainer writer("abcdefg");
    std::string last;
    for (int i = 0; i < 20; ++i) last = *writer.seal("\"" + std::to_string(i) + "\"");
    std::string plain;
    EXPECT_EQ(writer.open(last, plain), SaveContainer::OpenError::None);
    EXPECT_EQ(writer.derivations(), 1);

    // A new run reads a file (one derivation) and saves with the same salt.
    SaveContainer reader("abcdefg");
    ASSERT_EQ(reader.open(last, plain), SaveContainer::OpenError::None);
    EXPECT_EQ(plain, "\"19\"");
    for (int i = 0; i < 5; ++i) reader.seal("\"x\"");
    EXPECT_EQ(reader.derivations(), 1);
}

TEST(SaveContainerTest, AWrongPassPhraseIsRefused) {
    SaveContainer a("abcdefg");
    SaveContainer b("gfedcba");
    const auto sealed = a.seal("\"[]\"");
    std::string plain;
    EXPECT_EQ(b.open(*sealed, plain), SaveContainer::OpenError::BadTag);
    EXPECT_TRUE(plain.empty());
    b.setPassphrase("abcdefg");
    EXPECT_EQ(b.open(*sealed, plain), SaveContainer::OpenError::None);
}

TEST(SaveTextTest, SerialisedTextRoundTripsAndHostileInputGivesNothing) {
    const std::string json = "[null,\"a\\\"b\",\"\\r\\n\",\"中文\"]";
    const std::string ser = SaveText::serialise(json);
    EXPECT_EQ(ser.front(), '"');
    auto back = SaveText::deserialise(ser);
    ASSERT_TRUE(back && back->is_string());
    EXPECT_EQ(back->get<std::string>(), json);

    EXPECT_FALSE(SaveText::parse("[1,2"));
    EXPECT_FALSE(SaveText::parse(""));
    EXPECT_FALSE(SaveText::parse(std::string(100000, '[')));  // would overflow the stack
    EXPECT_TRUE(SaveText::parse(
        "[\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"]"));
    // Text that is not UTF-8 is still written (replaced), never an exception.
    EXPECT_FALSE(SaveText::toJsonText(SaveText::Json("\xff\xfe")).empty());
    EXPECT_FALSE(SaveText::serialise("\xc3").empty());
}

TEST(SaveTextTest, TheOnePassWriterSerialisesExactlyLikeTheTwoSteps) {
    using Json = SaveText::Json;
    const Json values[] = {
        Json::parse(R"([null,[7,{"daojvname":"zb-wuqi40","gj":190,"pz":"zi"}],null])"),
        Json::parse(R"({"a":"quote \" backslash \\ tab \t cr \r lf \n ctl \u0001","b":[]})"),
        Json::parse(R"([["ShuXing",{"uname":"齐天大圣🐒","jy":5.5,"dj":12,"neg":-3,"big":1e300}]])"),
        Json::parse(R"([true,false,{},[[]],"",0,-0.25])"),
        Json(7.0),
        Json(std::string("bad \xff\xfe utf8 \xe4\xb8")),
    };
    for (const Json& v : values) {
        const std::string fast = SaveText::serialiseValue(v);
        const std::string slow = SaveText::serialise(SaveText::toJsonText(v));
        EXPECT_EQ(fast, slow) << slow;
        // And it reads back to the same value.
        const auto text = SaveText::deserialise(fast);
        ASSERT_TRUE(text && text->is_string()) << fast;
        const auto back = SaveText::parse(text->get<std::string>());
        ASSERT_TRUE(back) << fast;
        if (!v.is_string()) {
            EXPECT_EQ(*back, v);
        }
    }
}

// The key derived at launch by a worker: the container waits for it at its
// first need, seals with its salt, and never derives again itself.
TEST(SaveContainerTest, AKeyDerivedElsewhereIsTakenAtFirstNeedAndItsSaltIsUsed) {
    const SaveContainer::Salt salt = SaveContainer::freshSalt();
    std::promise<std::optional<SaveContainer::Key>> promise;
    SaveContainer c("abcdefg");
    c.expectKey(salt, promise.get_future().share());
    std::thread worker([&] { promise.set_value(SaveContainer::derive("abcdefg", salt)); });
    const auto sealed = c.seal("文本");  // waits for the worker
    worker.join();
    ASSERT_TRUE(sealed);
    EXPECT_EQ(SaveContainer::saltOf(*sealed), salt);
    EXPECT_EQ(c.derivations(), 1);
    // Another run with the pass phrase opens it: the key is the right one.
    SaveContainer other("abcdefg");
    std::string plain;
    ASSERT_EQ(other.open(*sealed, plain), SaveContainer::OpenError::None);
    EXPECT_EQ(plain, "文本");
    EXPECT_FALSE(SaveContainer::saltOf("XYSV"));
}

TEST(SaveContainerTest, AnExpectedKeyIsDroppedWhenThePassphraseChangesOrItFailed) {
    const SaveContainer::Salt salt = SaveContainer::freshSalt();
    {
        // Derived from the old pass phrase: never used for the new one.
        std::promise<std::optional<SaveContainer::Key>> promise;
        promise.set_value(SaveContainer::derive("old", salt));
        SaveContainer c("old");
        c.expectKey(salt, promise.get_future().share());
        c.setPassphrase("new");
        const auto sealed = c.seal("x");
        ASSERT_TRUE(sealed);
        EXPECT_NE(SaveContainer::saltOf(*sealed), salt);
        std::string plain;
        EXPECT_EQ(SaveContainer("new").open(*sealed, plain), SaveContainer::OpenError::None);
    }
    {
        // The worker found no key (out of memory): the container derives its own.
        std::promise<std::optional<SaveContainer::Key>> promise;
        promise.set_value(std::nullopt);
        SaveContainer c("abc");
        c.expectKey(salt, promise.get_future().share());
        const auto sealed = c.seal("y");
        ASSERT_TRUE(sealed);
        std::string plain;
        EXPECT_EQ(SaveContainer("abc").open(*sealed, plain), SaveContainer::OpenError::None);
        EXPECT_EQ(plain, "y");
    }
}

}  // namespace
}  // namespace xiyou
