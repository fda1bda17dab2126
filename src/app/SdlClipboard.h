#pragma once
// The SDL clipboard as the game's Clipboard.
#include "flow/Clipboard.h"

namespace xiyou {

class SdlClipboard final : public Clipboard {
public:
    std::optional<std::string> text() override;
    bool setText(const std::string& text) override;
};

}  // namespace xiyou
