#pragma once
// The bookkeeping of cloud-copy versions shared by both stores.
//
// The client uploads the four parts of a save at once, as four requests. The
// game names its upload (the query key `u`): the parts of one named upload are
// held aside until all four arrived and then become the next version together,
// so two devices uploading at once never mix. A part without a name (another
// client) joins the zone's newest version when that version does not hold this
// part yet and began less than a minute ago; otherwise it starts the next
// version. Each part keeps its current copy and the five before it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store.h"

namespace xiyou::saveversions {

inline constexpr std::string_view kParts[] = {"info", "djl", "zbl", "rw"};
inline constexpr int kKeptPerPart = 6;  // the current copy and five earlier ones
inline constexpr std::int64_t kGroupSeconds = 60;
// Parts of a named upload still short of four after this long are given up.
inline constexpr std::int64_t kPendingSeconds = 600;
inline constexpr int kAllParts = 15;

bool isPart(std::string_view part);
// 1, 2, 4, 8 in the order of kParts; 0 for an unknown code.
int partBit(std::string_view part);

// The newest version of one account's zone.
struct ZoneHead {
    std::int64_t version = 0;
    std::int64_t startedAt = 0;
    int parts = 0;  // bits of the parts it holds
};

// The head after an upload of `part` at `now`.
ZoneHead advance(const std::optional<ZoneHead>& head, std::string_view part, std::int64_t now);

// One kept row, without its text.
struct PartRow {
    std::string zone;
    std::string part;
    std::int64_t version = 0;
    std::int64_t bytes = 0;
    std::string level;
    std::int64_t storedAt = 0;
};

// Groups rows (any order) into versions, oldest first per zone, zones in text order.
std::vector<VersionSummary> summarize(std::vector<PartRow> rows);

}  // namespace xiyou::saveversions
