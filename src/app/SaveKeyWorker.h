#pragma once
// SaveKeyWorker: derives the key of the save files on a worker thread as the
// game starts, so that picking a zone (the first read of a save) never waits
// for the derivation on the frame. The salt is that of the first save file
// of the data directory (every file of a run shares one), else a new one
// that the first save then uses. The container takes the key when it first
// needs it; the worker's scratch memory is given back as soon as it is done.
// Without threads (the browser build) the derivation is deferred: it runs on
// the caller's thread at deriveNow() (the shell calls it once the first frame
// is shown), or when the container first needs the key, whichever comes first.
#include <future>
#include <optional>

#include "save/SaveContainer.h"

namespace xiyou {

class GameSaves;

class SaveKeyWorker {
public:
    // Starts the derivation for the saves' pass phrase and directory.
    explicit SaveKeyWorker(GameSaves& saves);
    // Waits for a derivation still running (never longer than one derivation).
    ~SaveKeyWorker();
    SaveKeyWorker(const SaveKeyWorker&) = delete;
    SaveKeyWorker& operator=(const SaveKeyWorker&) = delete;

    // Waits for the key: without threads, derives it now (once).
    void deriveNow();
    // Whether the key is there, so that reading a save does not wait for the
    // worker. A deferred derivation (no threads) counts as ready: nothing
    // would come of waiting for it.
    bool ready() const;

private:
    std::shared_future<std::optional<SaveContainer::Key>> key_;
};

}  // namespace xiyou
