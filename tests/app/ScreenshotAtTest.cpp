/*
 * Checks ScreenshotAt::parse, which splits its text at the first colon into seconds and a path and
 * yields an empty optional for what it rejects.
 */
#include <gtest/gtest.h>

#include "app/ScreenshotAt.h"

namespace xiyou {
namespace {

TEST(ScreenshotAtTest, ParsesSecondsAndAPathThatMayHoldColons) {
    const auto a = ScreenshotAt::parse("2.5:/tmp/shot.png");
    ASSERT_TRUE(a.has_value());
    EXPECT_DOUBLE_EQ(a->seconds, 2.5);
    EXPECT_EQ(a->path, "/tmp/shot.png");
    const auto b = ScreenshotAt::parse("0:/tmp/a:b.png");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->path, "/tmp/a:b.png");
    // A missing half, trailing letters, and negative, infinite, NaN or huge seconds are all
    // refused.
    for (const char* bad : {"", ":", "3", "3:", ":/tmp/x.png", "abc:/x.png", "2s:/x.png",
                            "-1:/x.png", "inf:/x.png", "nan:/x.png", "1e9:/x.png"}) {
        EXPECT_FALSE(ScreenshotAt::parse(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace xiyou
