#pragma once
// SqliteStore: the embedded store, one database file. Writes go through one
// connection owned by a writer thread: the writes that are waiting when it
// starts a transaction all go into that transaction. When one of them fails,
// the transaction is rolled back and run again with each write in a savepoint
// of its own, so that one failing write does not undo the others. Reads use a small
// pool of connections that run beside the writer (write-ahead logging).
//
// Every caller is answered only once its transaction is on disk: committed,
// and the write-ahead log synced after that commit. The sync is a thread of
// its own: while it waits for the disk, the writer already runs the next
// transaction, and one sync then covers every transaction committed before it
// began. The log is thus synced exactly as a full-sync commit would (what is
// acknowledged survives a crash and a power cut) without the writer waiting
// for it; the library syncs only around checkpoints itself.
//
// The log is copied into the database by a checkpoint thread with its own
// connection, beside the writer, once it has grown past kCheckpointFrames, at
// most once per kCheckpointPause. Under a steady load the log would then never
// empty (the writer starts it over only when all of it was copied before its
// transaction began), so past kWriterCheckpointFrames the writer copies the
// rest itself after a commit. The log thus stays under about 40 MB.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionPool.h"
#include "SqliteConnection.h"
#include "Store.h"

namespace xiyou {

// Whole-file ownership of a database by one serving process: an flock() on
// the file itself, so every path to it (a link, another spelling) meets the
// same lock, and the system lets it go however the process ends. SQLite's own
// locks are POSIX record locks, which flock() neither sees nor disturbs; but
// closing any descriptor of the file drops this process's record locks, so
// the lock is let go only after every connection is closed.
class FileOwnership {
public:
    // Takes the file when `take` (else holds nothing). Throws StoreError when
    // another process owns it.
    FileOwnership(const std::string& path, bool take);
    ~FileOwnership();
    FileOwnership(const FileOwnership&) = delete;
    FileOwnership& operator=(const FileOwnership&) = delete;

private:
    int fd_ = -1;
};

class SqliteStore final : public Store {
public:
    // `readers`: connections for reads; a request waits when all are busy, so
    // there are about as many as requests served at once. `own`: this process
    // serves the file and no other may (its limits live in its memory).
    explicit SqliteStore(const std::string& path, std::size_t readers = 64, bool own = false);
    ~SqliteStore() override;

    std::optional<AccountRecord> findAccount(std::string_view name) override;
    bool createAccount(std::string_view name, std::string_view passwordHash,
                       std::int64_t now) override;
    void replacePasswordHash(std::int64_t accountId, std::string_view oldHash,
                             std::string_view newHash) override;

    std::int64_t storePart(const PartUpload& upload) override;
    // Reads the account on the writer's connection, in the write's own
    // transaction: the writer's pages stay in its cache across commits, where
    // a reader's are dropped by every commit and read again.
    std::optional<std::int64_t> storePartIfAccepted(
        std::string_view name, const std::function<bool(const AccountRecord&)>& accept,
        PartUpload& upload) override;
    std::optional<StoredPart> currentPart(std::int64_t accountId, std::string_view zone,
                                          std::string_view part) override;
    std::vector<VersionSummary> history(std::int64_t accountId,
                                        const std::optional<std::string>& zone) override;
    RestoreResult restore(std::int64_t accountId, std::string_view zone, std::int64_t version,
                          std::int64_t now) override;

    void postFishScore(const FishScore& score) override;
    std::vector<BoardRow> fishBoard(std::int64_t day, int limit) override;

private:
    using Reader = ConnectionPool<SqliteConnection>::Lease;

    // A write may run twice (its batch is rolled back and run again when
    // another write of it fails): it sets what it hands back afresh each run.
    using WriteOp = std::function<void(SqliteConnection&)>;
    // The caller waits on a signal of its own, without the queue's lock: the
    // sync thread wakes each caller of a batch without making it queue for
    // that lock behind the others. The signals belong to the store and are
    // lent one to each waiting caller, so that waking one never touches a job
    // whose caller has returned (a late wake of a signal lent again since is
    // spurious, and its new caller waits on).
    struct WriteJob {
        const WriteOp* op = nullptr;
        std::exception_ptr error;              // set before the signal is given
        std::atomic<int>* answered = nullptr;  // 0 until answered, then 1
    };

    void migrate();
    // Runs `op` on the writer connection in the next group transaction and
    // returns once that transaction is committed; rethrows what `op` threw.
    void write(const WriteOp& op);
    void writerLoop();
    void commitBatch(std::vector<WriteJob*>& batch);
    // The batch again, each write in a savepoint: the failing ones alone are undone.
    void commitEach(std::vector<WriteJob*>& batch);
    // Answers the batches the writer has committed, once the log is synced.
    void syncLoop();
    // Syncs the write-ahead log to disk. Throws StoreError.
    void syncLog();
    // The writer's hook after each commit, with the frames the log holds.
    static int logGrew(void* store, sqlite3* db, const char* name, int frames);
    void checkpointLoop();
    static constexpr int kCheckpointFrames = 1000;
    static constexpr std::chrono::milliseconds kCheckpointPause{50};
    static constexpr int kWriterCheckpointFrames = 10000;

    // The rows of an upload under the write transaction; the version it joined
    // (0 while a named upload waits for its other parts).
    static std::int64_t writePart(SqliteConnection& w, const PartUpload& upload);
    static std::int64_t writeNamedPart(SqliteConnection& w, const PartUpload& upload);
    // Inserts a part row under the write transaction and drops the rows past
    // the kept ones.
    static void insertPart(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                           std::string_view part, std::int64_t version, std::string_view body,
                           std::string_view level, std::int64_t now);
    static void setHead(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                        std::int64_t version, std::int64_t startedAt, int parts);

    std::string path_;
    FileOwnership owner_;      // before every connection: let go after the last is closed
    SqliteConnection writer_;  // used by the writer thread only, once it runs

    // Whether the database logs ahead (it may not, on a file system without
    // shared memory): only then are syncs left to syncLoop.
    bool wal_ = false;
    int logFd_ = -1;  // the write-ahead log, opened by syncLog
    unsigned long logInode_ = 0;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable committed_;
    std::deque<WriteJob*> queue_;           // waiting for a transaction
    std::deque<std::atomic<int>> signals_;  // every signal made, never moved
    std::vector<std::atomic<int>*> idleSignals_;
    std::vector<WriteJob*> unsynced_;  // committed, waiting for the sync
    bool stopping_ = false;
    bool writerStopped_ = false;
    std::thread writerThread_;
    std::thread syncThread_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool checkpointStopping_ = false;
    std::thread checkpointThread_;

    ConnectionPool<SqliteConnection> readers_;
};

}  // namespace xiyou
