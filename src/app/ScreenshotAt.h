#pragma once
// ScreenshotAt: the XIYOU_SCREENSHOT_AT request "SECONDS:PATH": after that many
// seconds of running, the game writes a PNG of its own frame to PATH (used by
// the end-to-end tests; the path may itself contain colons).
#include <filesystem>
#include <optional>
#include <string_view>

namespace xiyou {

struct ScreenshotAt {
    double seconds = 0;
    std::filesystem::path path;

    // Nothing for an empty or malformed request (a bad number, a negative or
    // endless time, no path).
    static std::optional<ScreenshotAt> parse(std::string_view text);
};

}  // namespace xiyou
