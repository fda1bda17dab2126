#pragma once
// SqliteConnection: one SQLite connection with a cache of prepared statements.
// A connection is used by one thread at a time (the store's pool sees to it).
// Every value reaches SQL through bound parameters only.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace xiyou {

class SqliteConnection;

// A prepared statement borrowed from the connection's cache; reset and
// cleared when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& conn, sqlite3_stmt* stmt) : conn_(conn), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::string_view text);
    // Binds the text without a copy: it must stay as it is until the statement
    // is done (a save part's body is kilobytes, copied for nothing otherwise).
    SqliteStatement& bindUncopied(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t value);
    // Steps once: true when a row is there, false when done. Throws StoreError.
    bool step();
    void run();  // steps to the end

    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    SqliteConnection& conn_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection {
public:
    // Opens (creating) the database file with write-ahead logging, full sync
    // at every commit and foreign keys on.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(const char* sql);
    SqliteStatement prepare(const char* sql);
    std::int64_t changes() const;
    [[noreturn]] void fail(const char* what) const;
    // The library's handle, for what only the store that owns it tunes (its log's checkpoints).
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;  // keyed by the SQL literal
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when left without commit().
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& conn);
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection& conn_;
    bool done_ = false;
};

}  // namespace xiyou
