#pragma once
// The character rule of account names and passwords: lower-case letters a to z
// and digits 0 to 9 only. The empty text passes (the caller decides whether an
// empty field is acceptable). The client checks it before sending and the game
// server checks it again on every request.
#include <string_view>

namespace xiyou {

bool isAccountText(std::string_view text);

}  // namespace xiyou
