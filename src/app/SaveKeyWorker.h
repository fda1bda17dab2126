#pragma once
// SaveKeyWorker: derives the key of the save files on a worker thread as the
// game starts, so that picking a zone (the first read of a save) never waits
// for the derivation on the frame. The salt is that of the first save file
// of the data directory (every file of a run shares one), else a new one
// that the first save then uses. The container takes the key when it first
// needs it; the worker's scratch memory is given back as soon as it is done.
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

private:
    std::shared_future<std::optional<SaveContainer::Key>> key_;
};

}  // namespace xiyou
