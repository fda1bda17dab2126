/*
 * Reads whole files and replaces them through POSIX calls, keeping no state of its own between
 * calls. A commit runs stage, swapIn and then fsyncDir: stage fills a Staged record, swapIn
 * consumes it and reports a Swap value, and undoSwap needs that value to reverse the step. The
 * caller owns the canExchange flag and carries it from one file to the next, so a refused exchange
 * is not tried again. System errors travel through errno, which must be turned into a message
 * before another call can overwrite it.
 */
#include "save/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xiyou {

namespace {

// Trades the two paths' places in one step where the file system can; the callers fall
// back to a plain rename on ENOSYS (the browser's file system has no exchange).
int exchangePaths(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef __EMSCRIPTEN__
    (void)a;
    (void)b;
    // ENOSYS is among the codes that send swapIn to its plain rename.
    errno = ENOSYS;
    return -1;
#else
    // An exchange needs both names to exist; if either is gone it fails with ENOENT and changes
    // nothing.
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
#endif
}

// The message of a failed step, with the error number it failed with.
struct SysError {
    std::string text;
    int code = 0;
};

// Returns false in every case, so a failing step can report and leave in one statement; a null
// error just drops the message.
bool fail(IoError* error, const SysError& what) {
    if (error) *error = {what.text, what.code};
    return false;
}

// Call this straight after the failed step, before any close or unlink. It copies errno first
// because building the text may change it.
SysError sysError(const char* step, const std::filesystem::path& p) {
    const int code = errno;
    return {std::string(step) + " " + p.filename().string() + ": " + std::strerror(code), code};
}

// On true, errno holds the error to report, so sysError can follow just as after a real failure.
// An empty hook never fails a step.
bool injected(const AtomicFile::FaultHook& fault, std::string_view step) {
    // The hook may name the error (errno) the step fails with; else EIO.
    errno = 0;
    if (fault && fault(step)) {
        if (errno == 0) errno = EIO;
        return true;
    }
    return false;
}

}  // namespace

// The suffix is appended, not swapped for the extension: "a.json" gives "a.json.tmp". The result
// stays in the same directory, which keeps the later rename within one directory.
std::filesystem::path AtomicFile::tmpPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    p += ".tmp";
    return p;
}

std::filesystem::path AtomicFile::bakPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    p += ".bak";
    return p;
}

// On any result but Ok, `out` is empty, so no partial content reaches the caller. Missing leaves
// `error` untouched, since an absent file is an ordinary outcome.
AtomicFile::ReadStatus AtomicFile::readAll(const std::filesystem::path& path, std::string& out,
                                           std::string* error) {
    out.clear();
    // Opened without blocking: a FIFO or a device under a save file's name
    // must not hold the reader; anything but a regular file is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        if (error) *error = sysError("open", path).text;
        return ReadStatus::Error;
    }
    // Checks the open descriptor rather than the path, so the file examined is the one that gets
    // read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file";
        ::close(fd);
        return ReadStatus::Error;
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        if (error) *error = "file too large";
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = sysError("read", path).text;
            ::close(fd);
            out.clear();
            return ReadStatus::Error;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // The file may grow after fstat, so the limit is checked again as data arrives. Exactly
        // 16777216 bytes pass; one more is refused.
        if (out.size() > kMaxFileBytes) {
            if (error) *error = "file too large";
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// Opening truncates the file at once, so a failure can leave partial content behind; stage and
// replace unlink it for that reason. Empty input skips the loop and still leaves a synced empty
// file.
bool AtomicFile::writeSynced(const std::filesystem::path& path, std::string_view bytes,
                             IoError* error, const FaultHook& fault) {
    if (injected(fault, "open")) return fail(error, sysError("open", path));
    // Never through a link: what is written stays the file of that name.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(error, sysError("open", path));
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (injected(fault, "write")) {
            // The error is captured before close, which may set errno itself.
            const SysError e = sysError("write", path);
            ::close(fd);
            return fail(error, e);
        }
        // A write may accept only part: if 4 of 10 bytes go through, the next turn sends 6 from
        // offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const SysError e = sysError("write", path);
            ::close(fd);
            return fail(error, e);
        }
        done += static_cast<std::size_t>(n);
    }
    if (injected(fault, "fsync") || ::fsync(fd) != 0) {
        const SysError e = sysError("fsync", path);
        ::close(fd);
        return fail(error, e);
    }
    if (::close(fd) != 0) return fail(error, sysError("close", path));
    return true;
}

// Uses lstat, so a link counts as present even when its target is gone.
bool AtomicFile::exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool AtomicFile::stage(const std::filesystem::path& path, std::string_view bytes, bool canExchange,
                       Staged& staged, IoError* error, const FaultHook& fault) {
    staged.target = path;
    // With no NAME there is nothing to trade places with, so a first save goes to NAME.tmp and
    // leaves any existing backup alone.
    staged.inBackupSlot = canExchange && exists(path);
    staged.file = staged.inBackupSlot ? bakPath(path) : tmpPath(path);
    if (!writeSynced(staged.file, bytes, error, fault)) {
        // A torn backup is worth nothing; NAME itself is untouched.
        ::unlink(staged.file.c_str());
        return false;
    }
    return true;
}

// Only for content that was not swapped in. After a successful exchange the same path holds the
// previous version, and calling this would delete that backup.
void AtomicFile::dropStaged(const Staged& staged) {
    // A staged backup slot holds content that never became NAME: it is no
    // copy of anything the game had, so it goes.
    ::unlink(staged.file.c_str());
}

// Drops the staged file itself on every failure, so the caller has only the other files of its
// commit to clean up.
bool AtomicFile::swapIn(const Staged& staged, bool& canExchange, Swap& how, IoError* error,
                        const FaultHook& fault) {
    const std::filesystem::path& path = staged.target;
    const std::filesystem::path bak = bakPath(path);
    if (injected(fault, "swap")) {
        const SysError e = sysError("rename", path);
        dropStaged(staged);
        return fail(error, e);
    }
    if (staged.inBackupSlot) {
        if (exchangePaths(bak, path) == 0) {
            how = Swap::Exchanged;
            return true;
        }
        const int err = errno;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP) {
            canExchange = false;  // this file system cannot trade places
        } else if (err != ENOENT) {
            // ENOENT skips this branch and leaves canExchange set: NAME may have vanished since
            // staging, which says nothing about the file system's abilities.
            const SysError e = sysError("rename", path);
            dropStaged(staged);
            return fail(error, e);
        }
        // Replace outright this once; the old version is not kept.
        const bool hadOld = exists(path);
        if (::rename(bak.c_str(), path.c_str()) != 0) {
            const SysError e = sysError("rename", path);
            dropStaged(staged);
            return fail(error, e);
        }
        // Overwrote tells undoSwap that no old copy remains. The existence check comes before the
        // rename because NAME is present afterwards either way.
        how = hadOld ? Swap::Overwrote : Swap::Created;
        return true;
    }
    bool hadOld = false;
    if (::rename(path.c_str(), bak.c_str()) == 0) {
        // ENOENT only means there was no old NAME to back up, so the swap goes on and is reported
        // as Created.
        hadOld = true;
    } else if (errno != ENOENT) {
        const SysError e = sysError("backup", path);
        dropStaged(staged);
        return fail(error, e);
    }
    if (::rename(staged.file.c_str(), path.c_str()) != 0) {
        const SysError e = sysError("rename", path);
        // Moves the old version back under NAME. The error was captured above because this rename
        // can change errno.
        if (hadOld) ::rename(bak.c_str(), path.c_str());
        dropStaged(staged);
        return fail(error, e);
    }
    how = hadOld ? Swap::Rotated : Swap::Created;
    return true;
}

// `how` must be the value swapIn reported for this path. Undoing an exchange trades the names
// again, which leaves the new content in NAME.bak; undoing a rotation uses up NAME.bak.
bool AtomicFile::undoSwap(const std::filesystem::path& path, Swap how) {
    const std::filesystem::path bak = bakPath(path);
    switch (how) {
        case Swap::Exchanged:
            return exchangePaths(bak, path) == 0;
        case Swap::Rotated:
            return ::rename(bak.c_str(), path.c_str()) == 0;
        case Swap::Created:
            return ::unlink(path.c_str()) == 0 || errno == ENOENT;
        case Swap::Overwrote:
            return false;
    }
    return false;
}

// Readers see either the old or the new content, since the rename is one step. The rename itself
// still needs fsyncDir to be sure of surviving a power loss.
bool AtomicFile::replace(const std::filesystem::path& path, std::string_view bytes, IoError* error,
                         const FaultHook& fault) {
    const std::filesystem::path tmp = tmpPath(path);
    if (!writeSynced(tmp, bytes, error, fault)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const SysError e = sysError("rename", path);
        ::unlink(tmp.c_str());
        return fail(error, e);
    }
    return true;
}

// Renames change directory entries, which syncing the file's own content does not cover.
bool AtomicFile::fsyncDir(const std::filesystem::path& dir, IoError* error,
                          const FaultHook& fault) {
    // The parent of a bare file name is an empty path, which open would reject, so it stands for
    // the current directory.
    const std::filesystem::path d = dir.empty() ? std::filesystem::path(".") : dir;
    if (injected(fault, "dirsync")) return fail(error, sysError("fsync", d));
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, sysError("open", d));
    const bool ok = ::fsync(fd) == 0;
    const SysError e = ok ? SysError{} : sysError("fsync", d);
    ::close(fd);
    return ok ? true : fail(error, e);
}

// A file that is already gone counts as removed.
bool AtomicFile::removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool AtomicFile::clearWay(const std::filesystem::path& path, IoError* error) {
    struct stat st {};
    // lstat judges a link itself, so a link to a regular file is still moved aside.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    std::filesystem::path aside;
    // Tries "NAME.in-the-way", then "NAME.in-the-way-1" and so on up to "-999", stopping at the
    // first name that lstat cannot find.
    for (int i = 0; i < 1000; ++i) {
        aside = path;
        aside += ".in-the-way" + (i ? "-" + std::to_string(i) : std::string());
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) != 0) break;
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const SysError e = sysError("move aside", path);
        // Whatever the system said, the player's problem is the thing in the way.
        return fail(error, {e.text, EEXIST});
    }
    return true;
}

}  // namespace xiyou
