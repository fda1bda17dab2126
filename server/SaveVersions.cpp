/*
 * Decides which version an uploaded part belongs to and folds stored rows into one summary per
 * version. Both jobs use a part's bit, its place in kParts: as a mark of what the head already
 * holds, and as the sort order of part names. Nothing is stored here; the new head goes back to
 * the caller as a value.
 */
#include "SaveVersions.h"

#include <algorithm>
#include <tuple>

namespace xiyou::saveversions {

bool isPart(std::string_view part) { return partBit(part) != 0; }

int partBit(std::string_view part) {
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        if (kParts[i] == part) return 1 << i;
    }
    return 0;
}

ZoneHead advance(const std::optional<ZoneHead>& head, std::string_view part, std::int64_t now) {
    const int bit = partBit(part);
    // With a head of version 3 begun at 1000 and parts 1, "djl" at 1059 joins it and parts becomes
    // 3; at 1060, or before 1000, version 4 begins.
    if (head && head->version > 0 && (head->parts & bit) == 0 &&
        now - head->startedAt < kGroupSeconds && now >= head->startedAt) {
        return {head->version, head->startedAt, head->parts | bit};
    }
    return {head ? head->version + 1 : 1, now, bit};
}

std::vector<VersionSummary> summarize(std::vector<PartRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const PartRow& a, const PartRow& b) {
        return std::tie(a.zone, a.version, a.storedAt) < std::tie(b.zone, b.version, b.storedAt);
    });
    std::vector<VersionSummary> out;
    for (const PartRow& r : rows) {
        // The sort made the rows of a version neighbours, so comparing with the last summary is
        // enough.
        if (out.empty() || out.back().zone != r.zone || out.back().version != r.version) {
            out.push_back({r.zone, r.version, r.storedAt, 0, "", {}});
        }
        VersionSummary& v = out.back();
        v.storedAt = std::min(v.storedAt, r.storedAt);
        v.bytes += r.bytes;
        if (r.part == "info") v.level = r.level;
        v.parts.push_back(r.part);
    }
    for (VersionSummary& v : out) {
        std::sort(v.parts.begin(), v.parts.end(), [](const std::string& a, const std::string& b) {
            return partBit(a) < partBit(b);
        });
    }
    return out;
}

}  // namespace xiyou::saveversions
