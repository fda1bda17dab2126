#pragma once
// Store: everything the game server keeps, behind one interface with an
// SQLite and a PostgreSQL implementation. Accounts; the cloud copies of the
// four save parts per account and zone, each upload a new version, the current
// one and the five before it kept; and the daily fishing leaderboard, one row
// per account and day holding that day's best.
//
// Every method is safe to call from many threads at once. A failure of the
// database throws StoreError; a method that returns has committed what it did.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Allowances.h"

namespace xiyou {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AccountRecord {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
};

// One upload of one save part.
struct PartUpload {
    std::int64_t accountId = 0;
    std::string zone;
    std::string part;   // "info", "djl", "zbl" or "rw"
    std::string body;   // the part's JSON text
    std::string level;  // the hero level sent with it
    std::int64_t now = 0;
    // The upload the part belongs to, as the game names it (`u`); empty from
    // a client that names none. The parts of one named upload are held until
    // all four arrived, then become one version together.
    std::string upload;
};

struct StoredPart {
    std::string body;
    std::string level;
    std::int64_t version = 0;
    std::int64_t storedAt = 0;
};

// One version of a zone's cloud copy: the parts uploaded together.
struct VersionSummary {
    std::string zone;
    std::int64_t version = 0;
    std::int64_t storedAt = 0;  // when its first part arrived
    std::int64_t bytes = 0;     // the JSON texts of its parts together
    std::string level;          // of its info part; empty when it has none
    std::vector<std::string> parts;
};

struct RestoreResult {
    std::int64_t newVersion = 0;
    std::vector<std::string> restored;  // the parts made current again
    std::vector<std::string> missing;   // parts with no kept copy at or before that version
};

struct FishScore {
    std::int64_t accountId = 0;
    std::int64_t day = 0;  // the server's local date, yyyymmdd
    std::int64_t quality = 0;
    std::string name;        // display name, already made safe for the row format
    std::string head;        // head-portrait index, or empty
    std::string clientTime;  // the 14-digit time the client sent
    std::int64_t postedAt = 0;
    std::int64_t keepFromDay = 0;  // rows of earlier days are dropped
};

struct BoardRow {
    std::string name;
    std::int64_t quality = 0;
    std::string head;
};

class Store {
public:
    virtual ~Store() = default;

    // --- accounts ---
    virtual std::optional<AccountRecord> findAccount(std::string_view name) = 0;
    // False when the name is taken.
    virtual bool createAccount(std::string_view name, std::string_view passwordHash,
                               std::int64_t now) = 0;
    // Replaces the hash only if it is still `oldHash` (another instance may have changed it).
    virtual void replacePasswordHash(std::int64_t accountId, std::string_view oldHash,
                                     std::string_view newHash) = 0;

    // --- cloud copies ---
    // Stores the part as the current one; returns the version it joined.
    // A part of a named upload waits for the other three (0 while it
    // waits); the fourth makes the four current as one new version. An
    // unnamed part joins a version by time (saveversions::advance).
    virtual std::int64_t storePart(const PartUpload& upload) = 0;
    // As storePart, for the account of `name` (its id is set in upload.accountId),
    // but only when `accept` takes the account as it is stored: the account is
    // read, and `accept` asked, just before the write. Nothing when the account
    // is unknown or refused; nothing is then stored. A store may ask inside the
    // write's own transaction (`accept` may then be asked once more, when its
    // batch is run again), so `accept` must be quick and decide the same again.
    virtual std::optional<std::int64_t> storePartIfAccepted(
        std::string_view name, const std::function<bool(const AccountRecord&)>& accept,
        PartUpload& upload);
    virtual std::optional<StoredPart> currentPart(std::int64_t accountId, std::string_view zone,
                                                  std::string_view part) = 0;
    // Every kept version, oldest first, of one zone or (no zone) of all zones.
    virtual std::vector<VersionSummary> history(std::int64_t accountId,
                                                const std::optional<std::string>& zone) = 0;
    // Makes the state of an earlier version current again, as a new version, so
    // the restore itself can be undone. Throws StoreError when that version is not kept.
    virtual RestoreResult restore(std::int64_t accountId, std::string_view zone,
                                  std::int64_t version, std::int64_t now) = 0;

    // --- fishing leaderboard ---
    // Keeps the day's best of the account; an equal or lower quality changes
    // only the name and portrait shown. Drops the rows of days before keepFromDay.
    virtual void postFishScore(const FishScore& score) = 0;
    // The day's rows, highest first, ties to the earlier score.
    virtual std::vector<BoardRow> fishBoard(std::int64_t day, int limit) = 0;

    // --- limits ---
    // The buckets of the login and registration limits. In this process's
    // memory unless the store is shared by several processes (PostgreSQL),
    // which keep them in the database.
    virtual std::unique_ptr<Allowances> allowances(const std::vector<AllowanceRule>& rules);
};

// What the store is opened for. A serving process owns an SQLite file: its
// limits live in its memory, so a second one on the same file would double
// them and is refused. A support command (history, restore) only reads and
// commits through the database's own locking, beside a running server.
enum class StoreUse { Serving, Support };

// Opens "sqlite:PATH" or a "postgres://" / "postgresql://" connection URI,
// creating or migrating the schema. Throws StoreError (also when `use` is
// Serving and another process serves the same SQLite file).
std::unique_ptr<Store> openStore(const std::string& dbUrl, StoreUse use = StoreUse::Support);

}  // namespace xiyou
