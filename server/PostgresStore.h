#pragma once
// PostgresStore: the shared store for several server instances. Each instance
// keeps a pool of connections; everything that must happen together runs in
// one transaction, and the row locks of a zone's head serialise the uploads of
// one account's zone across instances.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ConnectionPool.h"
#include "PgConnection.h"
#include "Store.h"

namespace xiyou {

class PostgresStore final : public Store {
public:
    explicit PostgresStore(std::string conninfo, std::size_t poolSize = 16);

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

    // The limits' buckets live in the database, shared by every instance.
    std::unique_ptr<Allowances> allowances(const std::vector<AllowanceRule>& rules) override;
    // Takes `amount` tokens (negative: gives back) from the buckets named by
    // `keys`, or none; the three texts are lists of lines, one per bucket.
    bool takeAllowances(const std::string& keys, const std::string& bursts,
                        const std::string& rates, int amount);

private:
    // A pooled connection for as long as it lives; a connection that broke is
    // dropped instead of going back to the pool.
    using Lease = ConnectionPool<PgConnection>::Lease;

    void migrate();
    std::int64_t storeNamedPart(PgConnection& c, const PartUpload& up);
    void insertPart(PgConnection& c, std::int64_t accountId, std::string_view zone,
                    std::string_view part, std::int64_t version, std::string_view body,
                    std::string_view level, std::int64_t now);

    static constexpr unsigned kSweepEvery = 256;
    std::atomic<unsigned> takesSinceSweep_{0};

    std::string conninfo_;
    ConnectionPool<PgConnection> pool_;
};

}  // namespace xiyou
