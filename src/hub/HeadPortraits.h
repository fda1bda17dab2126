#pragma once
// The head portraits a player can pick (the city's head panel, the portrait
// popup, the leaderboard rows): index 0..89 shows pet head index + 1.
#include <string>

namespace xiyou {

inline constexpr int kTouXiangCount = 90;

// The art key of portrait `index`; "" for an index that is no portrait.
inline std::string touXiangArtKey(int index) {
    if (index < 0 || index >= kTouXiangCount) return {};
    return "head-" + std::to_string(index + 1);
}

}  // namespace xiyou
