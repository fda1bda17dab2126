/*
 * Cuts the request at its first colon, so later colons stay in the path.
 */
#include "app/ScreenshotAt.h"

#include <cmath>
#include <string>

namespace xiyou {

std::optional<ScreenshotAt> ScreenshotAt::parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) {
        return std::nullopt;
    }
    const std::string number(text.substr(0, colon));
    std::size_t used = 0;
    double seconds = 0;
    try {
        seconds = std::stod(number, &used);
    } catch (...) {
        return std::nullopt;
    }
    // stod stops at the first character it cannot use: "5s" uses 1 of 2 and is refused. It also
    // accepts "nan", hence isfinite.
    if (used != number.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 86400) {
        return std::nullopt;
    }
    return ScreenshotAt{seconds, std::filesystem::path(std::string(text.substr(colon + 1)))};
}

}  // namespace xiyou
