#include "save/SaveStore.h"

#include <cerrno>
#include <system_error>

#include "save/SaveText.h"

namespace xiyou {

SaveStore::SaveStore(std::filesystem::path dir, std::string passphrase)
    : dir_(std::move(dir)), container_(std::move(passphrase)) {}

SaveStore::Loaded SaveStore::load(const std::filesystem::path& path) {
    Loaded r;
    std::string bytes;
    bool haveBytes = false;
    if (readOnly_) {
        if (!overlayLoaded_) {
            overlay_ = pendingJournal();
            overlayLoaded_ = true;
        }
        if (overlay_ && path.parent_path() == dir_) {
            for (const auto& e : *overlay_) {
                if (e.name == path.filename().string()) {
                    bytes = e.bytes;
                    haveBytes = true;
                    r.fromJournal = true;
                }
            }
        }
    }
    if (!haveBytes) {
        std::string err;
        switch (AtomicFile::readAll(path, bytes, &err)) {
            case AtomicFile::ReadStatus::Missing:
                r.kind = Loaded::Kind::Missing;
                return r;
            case AtomicFile::ReadStatus::Ok:
                break;
            default:
                r.kind = Loaded::Kind::Unreadable;
                r.problem = err;
                return r;
        }
    }
    if (bytes.empty()) {
        r.kind = Loaded::Kind::Unreadable;
        r.problem = "empty file";
        return r;
    }
    if (SaveContainer::looksLikeContainer(bytes)) {
        std::string plain;
        const auto e = container_.open(bytes, plain);
        if (e != SaveContainer::OpenError::None) {
            r.kind = Loaded::Kind::Unreadable;
            r.problem = SaveContainer::describe(e);
            return r;
        }
        r.value = SaveText::deserialise(plain);
        if (!r.value) {
            r.kind = Loaded::Kind::Unreadable;
            r.problem = "container holds no serialised value";
            return r;
        }
        r.kind = Loaded::Kind::Ok;
        return r;
    }
    // No container: the plain-text fallback.
    r.plain = true;
    r.value = SaveText::deserialise(bytes);
    if (!r.value) {
        r.kind = Loaded::Kind::Unreadable;
        r.problem = "neither an encrypted save nor plain JSON";
        return r;
    }
    r.kind = Loaded::Kind::Ok;
    return r;
}

bool SaveStore::commit(const std::vector<FileWrite>& files, std::string* error) {
    IoError e;
    const bool ok = commit(files, &e);
    if (!ok && error) *error = e.text;
    return ok;
}

bool SaveStore::clearWays(const std::vector<FileWrite>& files, IoError* error) {
    bool clear = AtomicFile::clearWay(journalPath(), error) &&
                 AtomicFile::clearWay(AtomicFile::tmpPath(journalPath()), error);
    for (const auto& f : files) {
        clear = clear && AtomicFile::clearWay(f.path, error) &&
                AtomicFile::clearWay(AtomicFile::bakPath(f.path), error) &&
                AtomicFile::clearWay(AtomicFile::tmpPath(f.path), error);
    }
    return clear;
}

bool SaveStore::commit(const std::vector<FileWrite>& files, IoError* error) {
    if (readOnly_) {
        if (error) *error = {"read-only", EROFS};
        return false;
    }
    if (files.empty()) return true;
    std::error_code ec;
    // A data directory removed under a running game is made again.
    if (!dir_.empty() && !std::filesystem::exists(dir_, ec)) {
        std::filesystem::create_directories(dir_, ec);
    }
    if (!clearWays(files, error)) return false;
    recover();
    bool sameDir = true;
    for (const auto& f : files) sameDir = sameDir && f.path.parent_path() == dir_;
    // A journal left behind (its removal failed) must be superseded, never
    // replayed over newer single-file commits.
    const bool staleJournal = std::filesystem::exists(journalPath(), ec);
    if (sameDir && (files.size() > 1 || staleJournal)) return commitJournaled(files, error);
    for (const auto& f : files) {
        // Files outside the save directory cannot share its journal.
        if (!commitOne(f, error)) return false;
    }
    return true;
}

bool SaveStore::commitOne(const FileWrite& f, IoError* error) {
    AtomicFile::Staged staged;
    if (!AtomicFile::stage(f.path, f.bytes, canExchange_, staged, error, fault)) return false;
    AtomicFile::Swap how{};
    if (!AtomicFile::swapIn(staged, canExchange_, how, error, fault)) return false;
    if (!AtomicFile::fsyncDir(f.path.parent_path(), error, fault)) {
        AtomicFile::undoSwap(f.path, how);
        return false;
    }
    return true;
}

bool SaveStore::commitJournaled(const std::vector<FileWrite>& files, IoError* error) {
    // 1. Every new content staged and synced. Nothing has changed yet.
    std::vector<AtomicFile::Staged> staged(files.size());
    auto dropStaged = [&](std::size_t from) {
        for (std::size_t j = from; j < files.size(); ++j) {
            if (!staged[j].file.empty()) AtomicFile::dropStaged(staged[j]);
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!AtomicFile::stage(files[i].path, files[i].bytes, canExchange_, staged[i], error,
                               fault)) {
            staged[i] = {};
            dropStaged(0);
            return false;
        }
    }
    // 2. The journal: from the moment it is in place the commit is decided.
    std::vector<SaveJournal::Entry> entries;
    entries.reserve(files.size());
    for (const auto& f : files) entries.push_back({f.path.filename().string(), f.bytes});
    if (!AtomicFile::replace(journalPath(), SaveJournal::encode(entries), error, fault) ||
        !AtomicFile::fsyncDir(dir_, error, fault)) {
        AtomicFile::removeFile(journalPath());
        dropStaged(0);
        return false;
    }
    // 3. Swap the files in. Should one refuse, the ones already swapped go
    //    back and the journal goes, so the commit did not happen.
    std::vector<AtomicFile::Swap> how(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!AtomicFile::swapIn(staged[i], canExchange_, how[i], error, fault)) {
            bool undone = true;
            for (std::size_t j = 0; j < i; ++j) {
                undone = AtomicFile::undoSwap(files[j].path, how[j]) && undone;
            }
            dropStaged(i + 1);
            // If the undo failed too, the complete journal stays: the next start
            // rolls forward to the new state, which is still one whole commit.
            if (undone) AtomicFile::removeFile(journalPath());
            AtomicFile::fsyncDir(dir_);
            return false;
        }
    }
    // 4. Make the swaps durable, then drop the journal. Its removal is made
    //    durable by the next commit's directory sync; replaying it meanwhile
    //    writes the same contents again.
    if (!AtomicFile::fsyncDir(dir_, error, fault)) {
        // The files are replaced and the journal says so: a restart finishes
        // the same commit. Report the failure so the caller keeps its marks.
        return false;
    }
    AtomicFile::removeFile(journalPath());
    return true;
}

std::optional<std::vector<SaveJournal::Entry>> SaveStore::pendingJournal() const {
    std::string bytes;
    if (AtomicFile::readAll(journalPath(), bytes) != AtomicFile::ReadStatus::Ok) {
        return std::nullopt;
    }
    return SaveJournal::decode(bytes);
}

SaveStore::Recovery SaveStore::recover(bool force) {
    if (readOnly_ || (recovered_ && !force)) return Recovery::None;
    recovered_ = true;
    AtomicFile::removeFile(AtomicFile::tmpPath(journalPath()));  // a journal never finished
    std::string bytes;
    const auto st = AtomicFile::readAll(journalPath(), bytes);
    if (st == AtomicFile::ReadStatus::Missing) return Recovery::None;
    const auto entries =
        st == AtomicFile::ReadStatus::Ok ? SaveJournal::decode(bytes) : std::nullopt;
    if (!entries) {
        AtomicFile::removeFile(journalPath());
        return Recovery::IgnoredIncomplete;
    }
    for (const auto& e : *entries) {
        if (!AtomicFile::replace(dir_ / e.name, e.bytes)) {
            recovered_ = false;  // try again at the next commit
            return Recovery::Failed;
        }
    }
    if (!AtomicFile::fsyncDir(dir_)) {
        recovered_ = false;
        return Recovery::Failed;
    }
    AtomicFile::removeFile(journalPath());
    return Recovery::Finished;
}

std::filesystem::path SaveStore::moveAside(const std::filesystem::path& path,
                                           std::int64_t unixTime) {
    if (readOnly_) return {};
    std::error_code ec;
    std::filesystem::path target;
    for (int i = 0; i < 1000; ++i) {
        target = path;
        target += ".corrupt-" + std::to_string(unixTime) + (i ? "-" + std::to_string(i) : "");
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    AtomicFile::fsyncDir(path.parent_path());
    return target;
}

}  // namespace xiyou
