#pragma once
// ValueBounds: the one set of bounds every value read from a save file, a
// cloud download or an import text passes before the game takes it. A value
// outside them costs only itself, as a value of the wrong type does: a key
// is removed (it keeps its default), a slot reads empty, entries past the
// game's own sizes are left off; each is named in `dropped`.
//
// - every number is finite and at most 2^53 either way (what a double counts
//   exactly);
// - counts and amounts (level, ascensions, experience, jade, fragments,
//   stages, skill and treasure levels, item counts, task progress) are not
//   negative;
// - the level is a whole number no higher than the ascension level its
//   ascensions allow;
// - lists stay within the game's sizes: the bag kMaxBagSlots, the equipment
//   bar Daojvlan::kBarSize, the pets kMaxPets, the tasks kMaxTaskEntries.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace xiyou::bounds {

using Json = nlohmann::ordered_json;

inline constexpr double kMaxAmount = 9007199254740992.0;  // 2^53
inline constexpr std::size_t kMaxBagSlots = 1000;
inline constexpr std::size_t kMaxPets = 1000;
inline constexpr std::size_t kMaxTaskEntries = 100000;

// A finite number no larger than kMaxAmount either way.
bool amount(const Json& v);

// The player record's file value ([["ShuXing", {...}], ["Pet", [...]]]).
void record(Json& file, std::vector<std::string>* dropped = nullptr);
// A slot list (the bag or the bar) of at most `maxSlots` entries.
void slots(Json& list, std::size_t maxSlots, std::vector<std::string>* dropped = nullptr);
// The task progress list.
void tasks(Json& list, std::vector<std::string>* dropped = nullptr);

}  // namespace xiyou::bounds
