#pragma once
// ReplayStore: the last ten replays of each kind (stage boss, tower, world
// boss) of a zone, in a file of their own in the data directory
// ("replays.json", the second zone's "replays1.json"), apart from the four
// save files, which stay what the cloud keeps.
//
// The file is replaced as a save file is (staged, synced, swapped in, the old
// one kept as NAME.bak), but on its own: it has no part in the saves' commits
// and journal, so a replay that cannot be written never holds up, fails or
// delays a save. A failed write keeps the replays in memory and is tried again
// with the next one. A file that cannot be read costs what cannot be read:
// its readable replays are kept, the rest skipped, and the backup stands in
// for a file that is missing or not JSON.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "save/Replay.h"

namespace xiyou {

class ReplayStore {
public:
    static constexpr std::size_t kKeep = 10;

    // No directory: replays are kept in memory only (a game nobody saves).
    explicit ReplayStore(std::filesystem::path dataDir);

    // The zone's replays of a kind, newest first.
    const std::vector<Replay>& list(const std::string& zone, ReplayKind kind);
    // Adds a replay of the zone (the oldest of its kind beyond ten goes) and
    // writes the file. False when the write failed (kept in memory, retried).
    bool add(const std::string& zone, Replay replay);

    std::filesystem::path pathOf(const std::string& zone) const;
    // Why the last write failed ("" after a good one).
    const std::string& lastError() const { return lastError_; }
    bool writePending() const;
    std::uint64_t writeCount() const { return writes_; }

private:
    struct Zone {
        std::array<std::vector<Replay>, kReplayKinds> kinds;
        // Each replay's text in the file, beside it: a replay never changes
        // once kept, so the file is put together from these, not written
        // anew from every replay at each fight.
        std::array<std::vector<std::string>, kReplayKinds> texts;
        bool dirty = false;
    };
    Zone& zone(const std::string& name);
    void load(const std::string& name, Zone& z);
    bool write(const std::string& name, Zone& z);

    std::filesystem::path dir_;
    std::map<std::string, Zone> zones_;
    std::string lastError_;
    std::uint64_t writes_ = 0;
};

}  // namespace xiyou
