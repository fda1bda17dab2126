#pragma once
// Clipboard: the platform's clipboard, as the screens use it (save export and
// import). The app hands the game one; headless runs have none.
#include <optional>
#include <string>

namespace xiyou {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The text on the clipboard; nothing when it cannot be read.
    virtual std::optional<std::string> text() = 0;
    virtual bool setText(const std::string& text) = 0;
};

}  // namespace xiyou
