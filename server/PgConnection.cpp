/*
 * Runs SQL over one libpq connection and turns failures into StoreError with the first line of
 * libpq's message. Each query's PGresult goes into a PgResult before its status is checked, so a
 * throw frees it too. A transaction borrows its connection, which must outlive it; unless commit()
 * has succeeded, its destructor sends ROLLBACK.
 */
#include "PgConnection.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "Store.h"

namespace xiyou {

namespace {
std::string firstLine(const char* msg) {
    std::string s = msg ? msg : "";
    if (auto nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
    return s;
}
}  // namespace

std::string PgResult::text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col),
                       static_cast<std::size_t>(PQgetlength(r_, row, col)));
}

// A NULL comes from libpq as an empty string, and from_chars leaves v untouched when it finds no
// digits, so it reads as 0.
std::int64_t PgResult::integer(int row, int col) const {
    const char* p = PQgetvalue(r_, row, col);
    const int n = PQgetlength(r_, row, col);
    std::int64_t v = 0;
    std::from_chars(p, p + n, v);
    return v;
}

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // libpq's message names the server, never the password.
        std::string msg = conn_ ? firstLine(PQerrorMessage(conn_)) : "out of memory";
        // The destructor does not run when a constructor throws, so the handle is released here,
        // after its message was copied.
        PQfinish(conn_);
        throw StoreError(fmt::format("cannot connect to PostgreSQL: {}", msg));
    }
    // A stuck query fails instead of holding a worker forever.
    script(
        "SET statement_timeout = '15s'; SET lock_timeout = '10s'; "
        "SET client_min_messages = warning");
}

PgConnection::~PgConnection() { PQfinish(conn_); }

PgResult PgConnection::exec(const char* sql, std::initializer_list<PgParam> params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    values.reserve(params.size());
    lengths.reserve(params.size());
    for (const PgParam& p : params) {
        // Only pointers are kept; the strings stay alive in params during the call.
        values.push_back(p.text.c_str());
        lengths.push_back(static_cast<int>(p.text.size()));
    }
    // Null types let the server infer each parameter's type; the last 0 asks for text results,
    // which integer() parses.
    PGresult* r = PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, values.data(),
                               lengths.data(), nullptr, 0);
    PgResult result(r);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError(fmt::format("postgres: {}", firstLine(PQerrorMessage(conn_))));
    }
    return result;
}

void PgConnection::script(const char* sql) {
    PGresult* r = PQexec(conn_, sql);
    PgResult result(r);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError(fmt::format("postgres: {}", firstLine(PQerrorMessage(conn_))));
    }
}

bool PgConnection::broken() const { return PQstatus(conn_) != CONNECTION_OK; }

PgTransaction::PgTransaction(PgConnection& conn) : conn_(conn) { conn_.exec("BEGIN"); }

PgTransaction::~PgTransaction() {
    if (done_) return;
    try {
        conn_.exec("ROLLBACK");
    } catch (const StoreError&) {
        // The connection is gone; the server rolled back on its side.
    }
}

void PgTransaction::commit() {
    conn_.exec("COMMIT");
    // Set only once COMMIT has returned: if it throws, the destructor still tries ROLLBACK.
    done_ = true;
}

}  // namespace xiyou
