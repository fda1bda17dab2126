#include "SqliteStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "SaveVersions.h"

namespace xiyou {

namespace {

constexpr int kSchemaVersion = 2;

// The schema, one step per version: step i takes the database from version i to i + 1.
constexpr const char* kMigrations[] = {
    R"sql(
    CREATE TABLE accounts (
        id INTEGER PRIMARY KEY,
        name TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE zone_heads (
        account_id INTEGER NOT NULL REFERENCES accounts(id),
        zone TEXT NOT NULL,
        version INTEGER NOT NULL,
        started_at INTEGER NOT NULL,
        parts INTEGER NOT NULL,
        PRIMARY KEY (account_id, zone)
    );
    CREATE TABLE save_parts (
        account_id INTEGER NOT NULL REFERENCES accounts(id),
        zone TEXT NOT NULL,
        part TEXT NOT NULL,
        version INTEGER NOT NULL,
        body TEXT NOT NULL,
        level TEXT NOT NULL,
        stored_at INTEGER NOT NULL,
        PRIMARY KEY (account_id, zone, part, version)
    );
    CREATE TABLE fish_best (
        account_id INTEGER NOT NULL REFERENCES accounts(id),
        day INTEGER NOT NULL,
        quality INTEGER NOT NULL,
        name TEXT NOT NULL,
        head TEXT NOT NULL,
        client_time TEXT NOT NULL,
        posted_at INTEGER NOT NULL,
        seq INTEGER NOT NULL,
        PRIMARY KEY (account_id, day)
    );
    CREATE INDEX fish_best_rank ON fish_best (day, quality DESC, posted_at, seq);
    CREATE INDEX fish_best_seq ON fish_best (seq);
    )sql",
    R"sql(
    CREATE TABLE pending_parts (
        account_id INTEGER NOT NULL REFERENCES accounts(id),
        zone TEXT NOT NULL,
        upload TEXT NOT NULL,
        part TEXT NOT NULL,
        body TEXT NOT NULL,
        level TEXT NOT NULL,
        stored_at INTEGER NOT NULL,
        PRIMARY KEY (account_id, zone, upload, part)
    );
    )sql",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

// A caller's answer comes after a disk sync, milliseconds away: it sleeps in
// the kernel at once. (The standard library's wait first spins and yields the
// processor a dozen times, a system call each, for nothing here.)
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
void sleepWhile(std::atomic<int>& word, int value) {
    while (word.load(std::memory_order_acquire) == value) {
        ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
                  nullptr, 0);
    }
}
// Wakes the one caller sleeping on `word`. Only the word's address reaches the
// kernel: a caller that has returned meanwhile is never touched.
void wakeSleeper(std::atomic<int>& word) {
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// The database holds password hashes: create it readable by its owner only.
// SQLite gives its journal files the same permissions.
const std::string& createPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError(fmt::format("cannot create the database file {}", path));
    ::close(fd);
    return path;
}

}  // namespace

FileOwnership::FileOwnership(const std::string& path, bool take) {
    if (!take) return;
    fd_ = ::open(createPrivate(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw StoreError(fmt::format("cannot open the database file {}", path));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        throw StoreError(fmt::format(
            "another xiyou-server process serves {} already: one process owns an SQLite "
            "database (several processes share a PostgreSQL one, --db postgres://...)",
            path));
    }
}

FileOwnership::~FileOwnership() {
    if (fd_ >= 0) ::close(fd_);
}

SqliteStore::SqliteStore(const std::string& path, std::size_t readers, bool own)
    : path_(path),
      owner_(path, own),
      writer_(createPrivate(path)),
      readers_([this] { return std::make_unique<SqliteConnection>(path_); }, readers) {
    // An old version dropped past the kept ones leaves its pages to be reused
    // rather than zeroed: zeroing them wrote each dropped part to the log once
    // more. The library's default (on in Debian's build) is meant for deleted
    // secrets; what is dropped here is a copy the player has newer ones of.
    writer_.exec("PRAGMA secure_delete=FAST");
    // The writer reads the pages of the rows it replaces: the recent uploads'
    // pages stay in its cache instead of being read back from the log.
    writer_.exec("PRAGMA cache_size=-32768");
    migrate();
    {
        auto st = writer_.prepare("PRAGMA journal_mode");
        wal_ = st.step() && st.text(0) == "wal";
    }
    // From here on a commit leaves the log unsynced, and syncLoop syncs it
    // before anyone hears of the commit. Without a log the library syncs.
    if (wal_) {
        writer_.exec("PRAGMA synchronous=NORMAL");
        sqlite3_wal_hook(writer_.handle(), &SqliteStore::logGrew, this);
        checkpointThread_ = std::thread([this] { checkpointLoop(); });
    }
    writerThread_ = std::thread([this] { writerLoop(); });
    syncThread_ = std::thread([this] { syncLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    writerThread_.join();
    {
        std::lock_guard lock(queueMutex_);
        writerStopped_ = true;
    }
    committed_.notify_all();
    syncThread_.join();
    if (checkpointThread_.joinable()) {
        {
            std::lock_guard lock(checkpointMutex_);
            checkpointStopping_ = true;
        }
        checkpointWanted_.notify_all();
        checkpointThread_.join();
    }
    if (logFd_ >= 0) ::close(logFd_);
}

void SqliteStore::migrate() {
    SqliteTransaction tx(writer_);
    writer_.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    std::int64_t version = 0;
    bool hasRow = false;
    {
        auto st = writer_.prepare("SELECT version FROM schema_version");
        if (st.step()) {
            version = st.integer(0);
            hasRow = true;
        }
    }
    if (version > kSchemaVersion) {
        throw StoreError(
            fmt::format("the database has schema version {}, newer than this server's {}", version,
                        kSchemaVersion));
    }
    for (auto v = version; v < kSchemaVersion; ++v) writer_.exec(kMigrations[v]);
    if (!hasRow) {
        writer_.prepare("INSERT INTO schema_version (version) VALUES (?)")
            .bind(1, std::int64_t{kSchemaVersion})
            .run();
    } else if (version != kSchemaVersion) {
        writer_.prepare("UPDATE schema_version SET version = ?")
            .bind(1, std::int64_t{kSchemaVersion})
            .run();
    }
    tx.commit();
}

// --- group commit ---

void SqliteStore::write(const WriteOp& op) {
    WriteJob job;
    job.op = &op;
    {
        std::lock_guard lock(queueMutex_);
        if (idleSignals_.empty()) {
            job.answered = &signals_.emplace_back(0);
        } else {
            job.answered = idleSignals_.back();
            idleSignals_.pop_back();
            job.answered->store(0, std::memory_order_relaxed);
        }
        queue_.push_back(&job);
    }
    queued_.notify_one();
    sleepWhile(*job.answered, 0);
    {
        std::lock_guard lock(queueMutex_);
        idleSignals_.push_back(job.answered);
    }
    if (job.error) std::rethrow_exception(job.error);
}

void SqliteStore::writerLoop() {
    constexpr std::size_t kMaxBatch = 256;
    std::vector<WriteJob*> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, nothing left
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        commitBatch(batch);
        {
            std::lock_guard lock(queueMutex_);
            unsynced_.insert(unsynced_.end(), batch.begin(), batch.end());
        }
        committed_.notify_one();
        batch.clear();
    }
}

void SqliteStore::syncLoop() {
    std::vector<WriteJob*> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            committed_.wait(lock, [&] { return writerStopped_ || !unsynced_.empty(); });
            if (unsynced_.empty()) return;  // the writer has stopped, nothing left
            batch.swap(unsynced_);
        }
        // Every transaction of the batch was committed before this sync began.
        std::exception_ptr syncError;
        if (wal_) {
            try {
                syncLog();
            } catch (...) {
                syncError = std::current_exception();
            }
        }
        for (WriteJob* job : batch) {
            // Committed but perhaps not on disk: the caller hears of a
            // failure and keeps its copy; a retry stores it once more.
            if (!job->error) job->error = syncError;
            std::atomic<int>* answered = job->answered;
            // The last touch of the job: from here on its caller may return.
            answered->store(1, std::memory_order_release);
            wakeSleeper(*answered);
        }
        batch.clear();
    }
}

void SqliteStore::syncLog() {
    const std::string log = path_ + "-wal";
    struct stat now {};
    if (::stat(log.c_str(), &now) != 0) {
        throw StoreError(fmt::format("the write-ahead log {} is missing", log));
    }
    if (logFd_ < 0 || now.st_ino != logInode_) {
        if (logFd_ >= 0) ::close(logFd_);
        logFd_ = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat opened {};
        if (logFd_ < 0 || ::fstat(logFd_, &opened) != 0) {
            throw StoreError(fmt::format("cannot open the write-ahead log {}", log));
        }
        logInode_ = opened.st_ino;
        // A log new to this run: its name in the directory must last as well.
        const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
        const std::string dir = parent.empty() ? std::string(".") : parent.string();
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool dirSynced = dirFd >= 0 && ::fsync(dirFd) == 0;
        if (dirFd >= 0) ::close(dirFd);
        if (!dirSynced) {
            ::close(logFd_);  // opened again, and the directory synced, at the next sync
            logFd_ = -1;
            throw StoreError(fmt::format("cannot sync the directory {}", dir));
        }
    }
    if (::fdatasync(logFd_) != 0) {
        throw StoreError(fmt::format("cannot sync the write-ahead log {}", log));
    }
}

void SqliteStore::commitBatch(std::vector<WriteJob*>& batch) {
    // Most batches hold no failing write: they run whole, in one transaction
    // and no savepoint. A write that fails rolls the whole transaction back,
    // and the batch runs again with a savepoint per write (commitEach).
    std::exception_ptr failed;
    try {
        SqliteTransaction tx(writer_);
        for (WriteJob* job : batch) {
            try {
                (*job->op)(writer_);
            } catch (...) {
                failed = std::current_exception();
                break;
            }
        }
        if (!failed) {
            tx.commit();
            return;
        }
    } catch (...) {
        // The transaction itself failed (the disk, a lock held too long): no
        // write of this batch is stored, and each caller hears so.
        const auto error = std::current_exception();
        for (WriteJob* job : batch) job->error = error;
        return;
    }
    if (batch.size() == 1) {
        batch.front()->error = failed;  // rolled back: it stored nothing
        return;
    }
    commitEach(batch);
}

void SqliteStore::commitEach(std::vector<WriteJob*>& batch) {
    try {
        SqliteTransaction tx(writer_);
        for (WriteJob* job : batch) {
            writer_.prepare("SAVEPOINT job").run();
            try {
                (*job->op)(writer_);
                writer_.prepare("RELEASE job").run();
            } catch (...) {
                job->error = std::current_exception();
                writer_.prepare("ROLLBACK TO job").run();
                writer_.prepare("RELEASE job").run();
            }
        }
        tx.commit();
    } catch (...) {
        // The transaction itself failed this time: none of it is stored.
        const auto error = std::current_exception();
        for (WriteJob* job : batch) {
            if (!job->error) job->error = error;
        }
    }
}

// --- checkpoints ---

int SqliteStore::logGrew(void* self, sqlite3* db, const char* name, int frames) {
    auto* store = static_cast<SqliteStore*>(self);
    if (frames >= kWriterCheckpointFrames) {
        // What the checkpoint thread has not copied yet is little; once all is
        // copied the next transaction starts the log over. Busy (the thread
        // is copying): the next commit tries again.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kCheckpointFrames) {
        {
            std::lock_guard lock(store->checkpointMutex_);
            store->checkpointDue_ = true;
        }
        store->checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::checkpointLoop() {
    std::unique_ptr<SqliteConnection> conn;
    for (;;) {
        {
            std::unique_lock lock(checkpointMutex_);
            checkpointWanted_.wait(lock, [&] { return checkpointStopping_ || checkpointDue_; });
            if (checkpointStopping_) return;
            checkpointDue_ = false;
        }
        try {
            if (!conn) conn = std::make_unique<SqliteConnection>(path_);
            // Copies what no reader still needs from the log, without waiting
            // for anyone; it syncs the log before and the database after.
            sqlite3_wal_checkpoint_v2(conn->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        } catch (const StoreError&) {
            // No connection now: the writer's own pass copies the log meanwhile.
        }
        // A pause before the next pass: each pass syncs the log and the
        // database, and those syncs hold up the syncs that answer uploads.
        // Fewer, larger passes also copy a page rewritten meanwhile only once.
        std::unique_lock lock(checkpointMutex_);
        checkpointWanted_.wait_for(lock, kCheckpointPause, [&] { return checkpointStopping_; });
    }
}

// --- accounts ---

std::optional<AccountRecord> SqliteStore::findAccount(std::string_view name) {
    Reader r = readers_.take();
    auto st = r->prepare("SELECT id, name, password_hash FROM accounts WHERE name = ?");
    st.bind(1, name);
    if (!st.step()) return std::nullopt;
    return AccountRecord{st.integer(0), st.text(1), st.text(2)};
}

bool SqliteStore::createAccount(std::string_view name, std::string_view passwordHash,
                                std::int64_t now) {
    bool created = false;
    write([&](SqliteConnection& w) {
        w.prepare(
             "INSERT INTO accounts (name, password_hash, created_at) VALUES (?, ?, ?) "
             "ON CONFLICT (name) DO NOTHING")
            .bind(1, name)
            .bind(2, passwordHash)
            .bind(3, now)
            .run();
        created = w.changes() == 1;
    });
    return created;
}

void SqliteStore::replacePasswordHash(std::int64_t accountId, std::string_view oldHash,
                                      std::string_view newHash) {
    write([&](SqliteConnection& w) {
        w.prepare("UPDATE accounts SET password_hash = ? WHERE id = ? AND password_hash = ?")
            .bind(1, newHash)
            .bind(2, accountId)
            .bind(3, oldHash)
            .run();
    });
}

// --- cloud copies ---

void SqliteStore::setHead(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                          std::int64_t version, std::int64_t startedAt, int parts) {
    w.prepare(
         "INSERT INTO zone_heads (account_id, zone, version, started_at, parts) "
         "VALUES (?, ?, ?, ?, ?) ON CONFLICT (account_id, zone) DO UPDATE SET "
         "version = excluded.version, started_at = excluded.started_at, "
         "parts = excluded.parts")
        .bind(1, accountId)
        .bindUncopied(2, zone)
        .bind(3, version)
        .bind(4, startedAt)
        .bind(5, std::int64_t{parts})
        .run();
}

void SqliteStore::insertPart(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                             std::string_view part, std::int64_t version, std::string_view body,
                             std::string_view level, std::int64_t now) {
    w.prepare(
         "INSERT INTO save_parts (account_id, zone, part, version, body, level, stored_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, accountId)
        .bindUncopied(2, zone)
        .bindUncopied(3, part)
        .bind(4, version)
        .bindUncopied(5, body)
        .bindUncopied(6, level)
        .bind(7, now)
        .run();
    w.prepare(
         "DELETE FROM save_parts WHERE account_id = ? AND zone = ? AND part = ? AND "
         "version < (SELECT MIN(version) FROM (SELECT version FROM save_parts WHERE "
         "account_id = ? AND zone = ? AND part = ? ORDER BY version DESC LIMIT ?))")
        .bind(1, accountId)
        .bindUncopied(2, zone)
        .bindUncopied(3, part)
        .bind(4, accountId)
        .bindUncopied(5, zone)
        .bindUncopied(6, part)
        .bind(7, std::int64_t{saveversions::kKeptPerPart})
        .run();
}

std::int64_t SqliteStore::writeNamedPart(SqliteConnection& w, const PartUpload& up) {
    // Uploads that never completed are given up.
    w.prepare("DELETE FROM pending_parts WHERE account_id = ? AND zone = ? AND stored_at < ?")
        .bind(1, up.accountId)
        .bind(2, up.zone)
        .bind(3, up.now - saveversions::kPendingSeconds)
        .run();
    w.prepare(
         "INSERT INTO pending_parts (account_id, zone, upload, part, body, level, stored_at) "
         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id, zone, upload, part) DO UPDATE "
         "SET body = excluded.body, level = excluded.level, stored_at = excluded.stored_at")
        .bind(1, up.accountId)
        .bind(2, up.zone)
        .bind(3, up.upload)
        .bind(4, up.part)
        .bindUncopied(5, up.body)
        .bind(6, up.level)
        .bind(7, up.now)
        .run();
    struct Held {
        std::string part, body, level;
    };
    std::vector<Held> held;
    {
        auto st = w.prepare(
            "SELECT part, body, level FROM pending_parts WHERE account_id = ? AND zone = ? "
            "AND upload = ?");
        st.bind(1, up.accountId).bind(2, up.zone).bind(3, up.upload);
        while (st.step()) held.push_back({st.text(0), st.text(1), st.text(2)});
    }
    if (held.size() < std::size(saveversions::kParts)) return 0;
    // The fourth: the four become the next version together.
    std::int64_t head = 0;
    {
        auto st = w.prepare("SELECT version FROM zone_heads WHERE account_id = ? AND zone = ?");
        st.bind(1, up.accountId).bind(2, up.zone);
        if (st.step()) head = st.integer(0);
    }
    const std::int64_t version = head + 1;
    for (const Held& h : held) {
        insertPart(w, up.accountId, up.zone, h.part, version, h.body, h.level, up.now);
    }
    setHead(w, up.accountId, up.zone, version, up.now, saveversions::kAllParts);
    w.prepare("DELETE FROM pending_parts WHERE account_id = ? AND zone = ? AND upload = ?")
        .bind(1, up.accountId)
        .bind(2, up.zone)
        .bind(3, up.upload)
        .run();
    return version;
}

std::int64_t SqliteStore::writePart(SqliteConnection& w, const PartUpload& up) {
    if (!up.upload.empty()) return writeNamedPart(w, up);
    std::optional<saveversions::ZoneHead> head;
    {
        auto st = w.prepare(
            "SELECT version, started_at, parts FROM zone_heads "
            "WHERE account_id = ? AND zone = ?");
        st.bind(1, up.accountId).bindUncopied(2, up.zone);
        if (st.step()) {
            head = saveversions::ZoneHead{st.integer(0), st.integer(1),
                                          static_cast<int>(st.integer(2))};
        }
    }
    const auto next = saveversions::advance(head, up.part, up.now);
    setHead(w, up.accountId, up.zone, next.version, next.startedAt, next.parts);
    insertPart(w, up.accountId, up.zone, up.part, next.version, up.body, up.level, up.now);
    return next.version;
}

std::int64_t SqliteStore::storePart(const PartUpload& up) {
    std::int64_t version = 0;
    write([&](SqliteConnection& w) { version = writePart(w, up); });
    return version;
}

std::optional<std::int64_t> SqliteStore::storePartIfAccepted(
    std::string_view name, const std::function<bool(const AccountRecord&)>& accept,
    PartUpload& up) {
    std::optional<std::int64_t> version;
    write([&](SqliteConnection& w) {
        version.reset();
        std::optional<AccountRecord> account;
        {
            auto st = w.prepare("SELECT id, name, password_hash FROM accounts WHERE name = ?");
            st.bindUncopied(1, name);
            if (st.step()) account = AccountRecord{st.integer(0), st.text(1), st.text(2)};
        }
        if (!account || !accept(*account)) return;  // nothing written
        up.accountId = account->id;
        version = writePart(w, up);
    });
    return version;
}

std::optional<StoredPart> SqliteStore::currentPart(std::int64_t accountId, std::string_view zone,
                                                   std::string_view part) {
    Reader r = readers_.take();
    auto st = r->prepare(
        "SELECT body, level, version, stored_at FROM save_parts WHERE account_id = ? AND "
        "zone = ? AND part = ? ORDER BY version DESC LIMIT 1");
    st.bind(1, accountId).bind(2, zone).bind(3, part);
    if (!st.step()) return std::nullopt;
    return StoredPart{st.text(0), st.text(1), st.integer(2), st.integer(3)};
}

std::vector<VersionSummary> SqliteStore::history(std::int64_t accountId,
                                                 const std::optional<std::string>& zone) {
    Reader r = readers_.take();
    auto st = r->prepare(
        "SELECT zone, part, version, length(CAST(body AS BLOB)), level, stored_at "
        "FROM save_parts WHERE account_id = ? AND (? = 0 OR zone = ?)");
    st.bind(1, accountId).bind(2, std::int64_t{zone ? 1 : 0}).bind(3, zone.value_or(""));
    std::vector<saveversions::PartRow> rows;
    while (st.step()) {
        rows.push_back(
            {st.text(0), st.text(1), st.integer(2), st.integer(3), st.text(4), st.integer(5)});
    }
    return saveversions::summarize(std::move(rows));
}

RestoreResult SqliteStore::restore(std::int64_t accountId, std::string_view zone,
                                   std::int64_t version, std::int64_t now) {
    RestoreResult result;
    write([&](SqliteConnection& w) {
        result = {};
        {
            auto st = w.prepare(
                "SELECT 1 FROM save_parts WHERE account_id = ? AND zone = ? AND version = ?");
            st.bind(1, accountId).bind(2, zone).bind(3, version);
            if (!st.step()) throw StoreError(fmt::format("version {} is not kept", version));
        }
        std::int64_t headVersion = 0;
        {
            auto st = w.prepare("SELECT version FROM zone_heads WHERE account_id = ? AND zone = ?");
            st.bind(1, accountId).bind(2, zone);
            if (st.step()) headVersion = st.integer(0);
        }
        struct Copy {
            std::string part, body, level;
        };
        std::vector<Copy> copies;
        for (std::string_view part : saveversions::kParts) {
            auto st = w.prepare(
                "SELECT body, level FROM save_parts WHERE account_id = ? AND zone = ? AND "
                "part = ? AND version <= ? ORDER BY version DESC LIMIT 1");
            st.bind(1, accountId).bind(2, zone).bind(3, part).bind(4, version);
            if (st.step()) {
                copies.push_back({std::string(part), st.text(0), st.text(1)});
            } else {
                result.missing.emplace_back(part);
            }
        }
        result.newVersion = headVersion + 1;
        int bits = 0;
        for (const Copy& c : copies) {
            insertPart(w, accountId, zone, c.part, result.newVersion, c.body, c.level, now);
            bits |= saveversions::partBit(c.part);
            result.restored.push_back(c.part);
        }
        setHead(w, accountId, zone, result.newVersion, now, bits);
    });
    return result;
}

// --- fishing leaderboard ---

void SqliteStore::postFishScore(const FishScore& s) {
    write([&](SqliteConnection& w) {
        std::int64_t seq = 1;
        {
            auto st = w.prepare("SELECT COALESCE(MAX(seq), 0) + 1 FROM fish_best");
            if (st.step()) seq = st.integer(0);
        }
        w.prepare(
             "INSERT INTO fish_best (account_id, day, quality, name, head, client_time, "
             "posted_at, seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
             "ON CONFLICT (account_id, day) DO UPDATE SET "
             "name = excluded.name, head = excluded.head, "
             "client_time = CASE WHEN excluded.quality > quality "
             "THEN excluded.client_time ELSE client_time END, "
             "posted_at = CASE WHEN excluded.quality > quality "
             "THEN excluded.posted_at ELSE posted_at END, "
             "seq = CASE WHEN excluded.quality > quality THEN excluded.seq ELSE seq END, "
             "quality = MAX(quality, excluded.quality)")
            .bind(1, s.accountId)
            .bind(2, s.day)
            .bind(3, s.quality)
            .bind(4, s.name)
            .bind(5, s.head)
            .bind(6, s.clientTime)
            .bind(7, s.postedAt)
            .bind(8, seq)
            .run();
        w.prepare("DELETE FROM fish_best WHERE day < ?").bind(1, s.keepFromDay).run();
    });
}

std::vector<BoardRow> SqliteStore::fishBoard(std::int64_t day, int limit) {
    Reader r = readers_.take();
    auto st = r->prepare(
        "SELECT name, quality, head FROM fish_best WHERE day = ? "
        "ORDER BY quality DESC, posted_at ASC, seq ASC LIMIT ?");
    st.bind(1, day).bind(2, std::int64_t{limit});
    std::vector<BoardRow> rows;
    while (st.step()) rows.push_back({st.text(0), st.integer(1), st.text(2)});
    return rows;
}

}  // namespace xiyou
