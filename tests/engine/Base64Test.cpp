/*
 * Checks Base64 both ways against known pairs, over all byte values and on malformed text, which
 * must decode to no value.
 */
#include <gtest/gtest.h>

#include "engine/Base64.h"

namespace xiyou {
namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(base64Encode(plain), coded) << plain;
        EXPECT_EQ(base64Decode(coded), std::string(plain)) << coded;
    }
}

TEST(Base64Test, RoundTripsChineseTextAndEveryByte) {
    const std::string name = "齐天大圣";
    EXPECT_EQ(base64Decode(base64Encode(name)), name);
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
    // '+' and '/' both appear in this encoding.
    EXPECT_EQ(base64Encode("\xfb\xff\xbf"), "+/+/");
}

// Padding may be left out altogether, but the next test shows that partial padding, as in "Zg=",
// is refused.
TEST(Base64Test, AcceptsMissingPadding) {
    EXPECT_EQ(base64Decode("Zg"), std::string("f"));
    EXPECT_EQ(base64Decode("Zm8"), std::string("fo"));
}

TEST(Base64Test, RejectsWhatIsNotBase64) {
    // "Zh" and "Zm9=" fail because their last character carries leftover bits that are not zero.
    for (const char* bad : {"Z", "Zg=", "Zm9v=", "Zg===", "Z=g=", "Zm 9v", "Zm9v\n", "Zm-v", "Zm_v",
                            "=", "Zm9vYg=a", "Zh", "Zm9=", "Zg==\n", " Zg=="}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace xiyou
