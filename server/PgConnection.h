#pragma once
// PgConnection: one libpq connection used by one thread at a time. Queries go
// out with their values as separate parameters (never spliced into the SQL).
#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace xiyou {

// One query parameter, sent as text.
struct PgParam {
    PgParam(std::string_view v) : text(v) {}
    PgParam(const std::string& v) : text(v) {}
    PgParam(const char* v) : text(v) {}
    PgParam(std::int64_t v) : text(std::to_string(v)) {}
    PgParam(int v) : text(std::to_string(v)) {}
    std::string text;
};

class PgResult {
public:
    explicit PgResult(PGresult* r) : r_(r) {}
    ~PgResult() { PQclear(r_); }
    PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult& operator=(PgResult&&) = delete;

    int rows() const { return PQntuples(r_); }
    std::string text(int row, int col) const;
    std::int64_t integer(int row, int col) const;

private:
    PGresult* r_;
};

class PgConnection {
public:
    // Connects with a libpq connection string or URI. Throws StoreError.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgResult exec(const char* sql, std::initializer_list<PgParam> params = {});
    // Runs several statements without parameters (the schema).
    void script(const char* sql);
    bool broken() const;

private:
    PGconn* conn_;
};

// BEGIN ... COMMIT on one connection; rolls back when left without commit().
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& conn);
    ~PgTransaction();
    void commit();

private:
    PgConnection& conn_;
    bool done_ = false;
};

}  // namespace xiyou
