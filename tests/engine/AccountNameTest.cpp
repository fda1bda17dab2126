/*
 * Checks that account text may be empty or hold lower-case letters and digits, and that other
 * characters are refused.
 */
#include <gtest/gtest.h>

#include "engine/AccountName.h"

namespace xiyou {
namespace {

TEST(AccountNameTest, LowerCaseLettersAndDigitsOnly) {
    for (const char* good : {"", "abc", "1234567", "a1b2c3", "zzzz9999"}) {
        EXPECT_TRUE(isAccountText(good)) << good;
    }
    for (const char* bad :
         {"Abc", "ab c", "a_b", "a-b", "名字", "a'b", "a\"b", "a;b", "a%b", "a\nb"}) {
        EXPECT_FALSE(isAccountText(bad)) << bad;
    }
    // The explicit length keeps the NUL and the c in the view.
    EXPECT_FALSE(isAccountText(std::string_view("ab\0c", 4)));
}

}  // namespace
}  // namespace xiyou
