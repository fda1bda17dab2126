#pragma once
// SaveStore: the save directory as the game sees it. Reads a file's stored
// value (the encrypted container, else the plain-text fallback), commits
// several files as one step through the roll-forward journal, finishes a
// journal a crash left behind, and moves unreadable files aside.
//
// Read-only mode (the save checker) changes nothing on disk: no journal is
// finished, nothing is moved or written; a complete journal's contents are
// read in place of the files it would replace.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/AtomicFile.h"
#include "save/SaveContainer.h"
#include "save/SaveJournal.h"

namespace xiyou {

class SaveStore {
public:
    using Json = nlohmann::ordered_json;

    struct FileWrite {
        std::filesystem::path path;
        std::string bytes;  // the file's complete content
    };

    struct Loaded {
        enum class Kind { Missing, Ok, Unreadable };
        Kind kind = Kind::Missing;
        std::optional<Json> value;  // the stored value (usually the JSON text)
        bool plain = false;         // read by the plain-text fallback
        bool fromJournal = false;   // read-only mode: taken from a pending journal
        std::string problem;        // why it is unreadable
    };

    enum class Recovery { None, Finished, IgnoredIncomplete, Failed };

    SaveStore(std::filesystem::path dir, std::string passphrase);

    const std::filesystem::path& dir() const { return dir_; }
    SaveContainer& container() { return container_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }
    bool readOnly() const { return readOnly_; }

    Loaded load(const std::filesystem::path& path);

    // Encrypted container of a serialised text; nothing when no key.
    std::optional<std::string> seal(std::string_view serialised) {
        return container_.seal(serialised);
    }

    // Replaces every file, all or none: with two or more files the journal
    // makes them one step. On failure every file is as it was. Anything but
    // a regular file where a file, its backup, its staging file or the
    // journal goes (a directory, a link) is moved aside first.
    bool commit(const std::vector<FileWrite>& files, IoError* error);
    bool commit(const std::vector<FileWrite>& files, std::string* error = nullptr);

    // Finishes a complete journal (idempotent; runs once per store unless forced).
    Recovery recover(bool force = false);
    // The entries of a complete journal waiting in the directory, if any.
    std::optional<std::vector<SaveJournal::Entry>> pendingJournal() const;

    // Moves an unreadable file to NAME.corrupt-<unixtime> (a free name);
    // the new path, or empty when it could not be moved.
    std::filesystem::path moveAside(const std::filesystem::path& path, std::int64_t unixTime);

    // Test seam: makes chosen steps of a commit fail.
    AtomicFile::FaultHook fault;

private:
    bool commitOne(const FileWrite& f, IoError* error);
    bool commitJournaled(const std::vector<FileWrite>& files, IoError* error);
    bool clearWays(const std::vector<FileWrite>& files, IoError* error);
    std::filesystem::path journalPath() const { return dir_ / SaveJournal::kFileName; }

    std::filesystem::path dir_;
    SaveContainer container_;
    bool readOnly_ = false;
    bool canExchange_ = true;  // cleared when the file system cannot exchange names
    bool recovered_ = false;
    bool overlayLoaded_ = false;
    std::optional<std::vector<SaveJournal::Entry>> overlay_;
};

}  // namespace xiyou
