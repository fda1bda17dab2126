#pragma once
// AtomicFile: whole-file reads and crash-safe replacement of files.
//
// Replacing NAME happens in two steps. `stage` writes the new content and
// fsyncs it: into NAME.bak when NAME exists (the older backup is given up for
// it), else into NAME.tmp. `swapIn` then makes it NAME in one atomic step:
// NAME.bak and NAME trade places (rename exchange), so NAME is new and
// NAME.bak holds the version it replaced, the last good copy. Where the file
// system cannot exchange, the staged file is renamed over NAME instead, and
// later writes stage in NAME.tmp and move the old NAME to NAME.bak first;
// between those two renames NAME is missing, and readers treat a missing
// NAME beside a present NAME.bak as that copy. The caller fsyncs the
// directory once for all files of a commit.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace xiyou {

// Why a step failed: the message and the system's error number (0: not a
// system error), which the game turns into plain words for the player.
struct IoError {
    std::string text;
    int code = 0;
};

class AtomicFile {
public:
    // Larger files are refused as damaged: a save is a few hundred kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // A test seam: called before each step ("open", "write", "fsync",
    // "swap", "dirsync"); returning true makes that step fail, with the
    // error number the hook left in errno (EIO when it left none).
    using FaultHook = std::function<bool(std::string_view step)>;

    enum class ReadStatus { Ok, Missing, Error, TooLarge };
    static ReadStatus readAll(const std::filesystem::path& path, std::string& out,
                              std::string* error = nullptr);

    // Writes and fsyncs `path` itself.
    static bool writeSynced(const std::filesystem::path& path, std::string_view bytes,
                            IoError* error = nullptr, const FaultHook& fault = {});

    // Where the new content of NAME waits for its swap.
    struct Staged {
        std::filesystem::path target;  // NAME
        std::filesystem::path file;    // NAME.bak or NAME.tmp
        bool inBackupSlot = false;
    };
    // How a swap was done, so that it can be undone.
    enum class Swap { Exchanged, Rotated, Created, Overwrote };

    // Writes the new content (see above). `canExchange` false: always NAME.tmp.
    static bool stage(const std::filesystem::path& path, std::string_view bytes, bool canExchange,
                      Staged& staged, IoError* error = nullptr, const FaultHook& fault = {});
    // Makes the staged content NAME. Clears `canExchange` when the file
    // system turned out not to exchange. On failure NAME is as it was.
    static bool swapIn(const Staged& staged, bool& canExchange, Swap& how, IoError* error = nullptr,
                       const FaultHook& fault = {});
    // Puts the old NAME back after a successful swap; false when that is not
    // possible (an overwrite) or failed.
    static bool undoSwap(const std::filesystem::path& path, Swap how);
    // Removes what a stage left when its commit is abandoned.
    static void dropStaged(const Staged& staged);

    // Writes NAME.tmp and renames it over NAME (no backup): the journal's
    // roll-forward, where the old content is not worth keeping.
    static bool replace(const std::filesystem::path& path, std::string_view bytes,
                        IoError* error = nullptr, const FaultHook& fault = {});
    static bool fsyncDir(const std::filesystem::path& dir, IoError* error = nullptr,
                         const FaultHook& fault = {});
    static bool removeFile(const std::filesystem::path& path);
    // Whatever is not a regular file at `path` (a directory, a link, a
    // device) is moved aside to a free `path.in-the-way[-N]`, so that a
    // stale thing never blocks a write there. True when the way is clear.
    static bool clearWay(const std::filesystem::path& path, IoError* error = nullptr);
    static bool exists(const std::filesystem::path& path);

    static std::filesystem::path tmpPath(const std::filesystem::path& path);
    static std::filesystem::path bakPath(const std::filesystem::path& path);
};

}  // namespace xiyou
