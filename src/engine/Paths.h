#pragma once
// The user data directory: $XIYOU_DATA_DIR, else $XDG_DATA_HOME/xiyou, else
// ~/.local/share/xiyou. Created on first use.
#include <filesystem>

namespace xiyou {

std::filesystem::path userDataDir();

}  // namespace xiyou
