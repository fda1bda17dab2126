#include "SqliteConnection.h"

#include <fmt/format.h>

#include <mutex>

#include "Store.h"

namespace xiyou {

SqliteStatement::~SqliteStatement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        conn_.fail("bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindUncopied(int index, std::string_view text) {
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
        SQLITE_OK) {
        conn_.fail("bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) conn_.fail("bind");
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    conn_.fail("step");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

namespace {
// SQLite counts its allocations under one process-wide lock unless told not
// to; with dozens of threads reading that lock is the bottleneck. Done once,
// before the library starts.
void configureLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    configureLibrary();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(fmt::format("cannot open the database {}: {}", path, msg));
    }
    // Another process (the support commands, a second server) may hold the
    // write lock for a moment: wait for it rather than fail.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    // Every acknowledged write survives a crash or a power cut.
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw StoreError(fmt::format("sqlite: {}", msg));
    }
}

SqliteStatement SqliteConnection::prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            fail("prepare");
        }
        it = statements_.emplace(sql, stmt).first;
    }
    return SqliteStatement(*this, it->second);
}

std::int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

void SqliteConnection::fail(const char* what) const {
    throw StoreError(fmt::format("sqlite {}: {}", what, sqlite3_errmsg(db_)));
}

// The three statements are prepared once per connection, as every other:
// the writer runs one transaction per batch, and compiling them anew each
// time was a share of its work.
SqliteTransaction::SqliteTransaction(SqliteConnection& conn) : conn_(conn) {
    conn_.prepare("BEGIN IMMEDIATE").run();
}

SqliteTransaction::~SqliteTransaction() {
    if (!done_) {
        try {
            conn_.prepare("ROLLBACK").run();
        } catch (const StoreError&) {
            // The transaction is gone already (the error that brought us here ended it).
        }
    }
}

void SqliteTransaction::commit() {
    conn_.prepare("COMMIT").run();
    done_ = true;
}

}  // namespace xiyou
