/*
 * Picks a salt, starts one derivation from it and hands the container that salt with a shared
 * future of the key. ready() polls the same future; deriveNow() and the destructor wait on it.
 */
#include "app/SaveKeyWorker.h"

#include <malloc.h>

#include <array>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "save/AtomicFile.h"
#include "save/GameSaves.h"
#include "save/SaveStore.h"

namespace xiyou {

namespace {

// The salt of the first save file found: the first zone's, then the second's.
std::optional<SaveContainer::Salt> saltOnDisk(const GameSaves& saves) {
    for (const char* suffix : {"", "1"}) {
        for (int i = 0; i < kSaveFileCount; ++i) {
            std::filesystem::path p = saves.pathOf(static_cast<SaveFile>(i));
            // The suffix goes between stem and extension: a.b becomes a1.b.
            if (*suffix) p.replace_filename(p.stem().string() + suffix + p.extension().string());
            std::string bytes;
            // A file that cannot be read or yields no salt is passed over, and the search goes on.
            if (AtomicFile::readAll(p, bytes) != AtomicFile::ReadStatus::Ok) continue;
            if (auto salt = SaveContainer::saltOf(bytes)) return salt;
        }
    }
    return std::nullopt;
}

}  // namespace

SaveKeyWorker::SaveKeyWorker(GameSaves& saves) {
    SaveContainer& container = saves.store().container();
    const SaveContainer::Salt salt = saltOnDisk(saves).value_or(SaveContainer::freshSalt());
    auto derive = [passphrase = container.passphrase(), salt] {
        auto key = SaveContainer::derive(passphrase, salt);
#ifndef __EMSCRIPTEN__
        malloc_trim(0);  // the 64 MiB of scratch go back to the system now
#endif
        return key;
    };
#ifdef __EMSCRIPTEN__
    key_ = std::async(std::launch::deferred, std::move(derive)).share();
#else
    // The future is taken before the task moves into the thread. Unlike one from std::async, it
    // does not block when destroyed, so the destructor waits itself.
    std::packaged_task<std::optional<SaveContainer::Key>()> task(std::move(derive));
    key_ = task.get_future().share();
    std::thread(std::move(task)).detach();
#endif
    container.expectKey(salt, key_);
}

void SaveKeyWorker::deriveNow() {
    if (key_.valid()) key_.wait();
}

bool SaveKeyWorker::ready() const {
    // A zero wait only polls; a deferred future answers deferred, not timeout, and so counts as
    // ready.
    return !key_.valid() || key_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

SaveKeyWorker::~SaveKeyWorker() {
#ifndef __EMSCRIPTEN__
    if (key_.valid()) key_.wait();  // a deferred derivation never asked for is not run
#endif
}

}  // namespace xiyou
