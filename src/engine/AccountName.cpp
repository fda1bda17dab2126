/*
 * Tests characters one by one and stops at the first outside the allowed ranges.
 */
#include "engine/AccountName.h"

namespace xiyou {

bool isAccountText(std::string_view text) {
    for (char c : text) {
        const bool letter = c >= 'a' && c <= 'z';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) return false;
    }
    return true;
}

}  // namespace xiyou
