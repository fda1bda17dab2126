#pragma once
// HuiShouZhan: the recycle bin of the inventory. Discard and decompose act at
// once; every record they remove is kept here for a day (newest first, at most
// 200) and can be put back. Restoring a decomposed piece takes back the
// fragments it gave, and is refused while the player no longer has them.
// Entries live in the player record (`hsz`, one JSON text each, oldest first)
// and are saved with it, so the bin survives a restart.
#include <optional>
#include <string>
#include <vector>

#include "rules/Daojvlan.h"

namespace xiyou {

struct PlayerRecord;
class RecordChanges;

class HuiShouZhan {
public:
    static constexpr std::size_t kMaxEntries = 200;
    static constexpr double kKeepSeconds = 24 * 60 * 60;

    struct Entry {
        double time = 0;       // Unix seconds it was removed
        int slot = -1;         // the inventory slot it came from
        double fragments = 0;  // equipment fragments its decompose gave, 0 for a discard
        Item item;
    };

    HuiShouZhan(PlayerRecord& record, Daojvlan& daojvlan, RecordChanges& changes);

    // The entries still restorable at `now`, newest first. A clock set back
    // keeps every entry (an entry from the future is not older than a day).
    std::vector<Entry> entries(double now) const;

    void put(double now, Item item, int slot, double fragments);
    // Drops the entries older than a day; true when it dropped any.
    bool prune(double now);

    enum class Restore { Restored, Full, FragmentsSpent, Gone };
    // Puts entry `index` (newest first) back: into its old slot when that is
    // free, else the first free slot.
    Restore restore(double now, int index);

private:
    int storedIndex(double now, int index) const;

    PlayerRecord& record_;
    Daojvlan& daojvlan_;
    RecordChanges& changes_;
};

}  // namespace xiyou
