#pragma once
// SqliteStore: the embedded store, one database file. Writes go through one
// connection owned by a writer thread: the writes that are waiting when it
// starts a transaction all go into that transaction (each in a savepoint of its
// own, so that one failing write does not undo the others), and every caller
// is answered only after the commit, with a full sync, has returned. One sync
// thus serves many players. Reads use a small pool of connections that run
// beside the writer (write-ahead logging).
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SqliteConnection.h"
#include "Store.h"

namespace xiyou {

class SqliteStore final : public Store {
public:
    // `readers`: connections for reads; a request waits when all are busy, so
    // there are about as many as requests served at once.
    explicit SqliteStore(const std::string& path, std::size_t readers = 64);
    ~SqliteStore() override;

    std::optional<AccountRecord> findAccount(std::string_view name) override;
    bool createAccount(std::string_view name, std::string_view passwordHash,
                       std::int64_t now) override;
    void replacePasswordHash(std::int64_t accountId, std::string_view oldHash,
                             std::string_view newHash) override;

    std::int64_t storePart(const PartUpload& upload) override;
    std::optional<StoredPart> currentPart(std::int64_t accountId, std::string_view zone,
                                          std::string_view part) override;
    std::vector<VersionSummary> history(std::int64_t accountId,
                                        const std::optional<std::string>& zone) override;
    RestoreResult restore(std::int64_t accountId, std::string_view zone, std::int64_t version,
                          std::int64_t now) override;

    void postFishScore(const FishScore& score) override;
    std::vector<BoardRow> fishBoard(std::int64_t day, int limit) override;

private:
    // A reader connection for as long as it lives.
    class Reader {
    public:
        explicit Reader(SqliteStore& store);
        ~Reader();
        SqliteConnection& operator*() { return *conn_; }
        SqliteConnection* operator->() { return conn_.get(); }

    private:
        SqliteStore& store_;
        std::unique_ptr<SqliteConnection> conn_;
    };

    using WriteOp = std::function<void(SqliteConnection&)>;
    struct WriteJob {
        const WriteOp* op = nullptr;
        std::exception_ptr error;
        bool done = false;
    };

    void migrate();
    // Runs `op` on the writer connection in the next group transaction and
    // returns once that transaction is committed; rethrows what `op` threw.
    void write(const WriteOp& op);
    void writerLoop();
    void commitBatch(std::vector<WriteJob*>& batch);

    // Inserts a part row under the write transaction and drops the rows past
    // the kept ones.
    static void insertPart(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                           std::string_view part, std::int64_t version, std::string_view body,
                           std::string_view level, std::int64_t now);
    static void setHead(SqliteConnection& w, std::int64_t accountId, std::string_view zone,
                        std::int64_t version, std::int64_t startedAt, int parts);

    std::string path_;
    SqliteConnection writer_;  // used by the writer thread only, once it runs

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<WriteJob*> queue_;
    bool stopping_ = false;
    std::thread writerThread_;

    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::size_t readersOpen_ = 0;
    std::size_t maxReaders_;
};

}  // namespace xiyou
