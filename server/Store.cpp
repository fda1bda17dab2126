/*
 * Holds the parts of the store that do not depend on a database, and picks the SQLite or
 * PostgreSQL implementation from the URL's prefix.
 */
#include "Store.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace xiyou {

std::unique_ptr<Allowances> Store::allowances(const std::vector<AllowanceRule>& rules) {
    return std::make_unique<MemoryAllowances>(rules);
}

// The read and the write are two separate store calls here, so the account may change between
// them. The caller's upload gets its account id only after acceptance.
std::optional<std::int64_t> Store::storePartIfAccepted(
    std::string_view name, const std::function<bool(const AccountRecord&)>& accept,
    PartUpload& upload) {
    const auto account = findAccount(name);
    if (!account || !accept(*account)) return std::nullopt;
    upload.accountId = account->id;
    return storePart(upload);
}

std::unique_ptr<Store> openStore(const std::string& dbUrl, StoreUse use) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (dbUrl.rfind(kSqlite, 0) == 0) {
        const std::string path = dbUrl.substr(kSqlite.size());
        if (path.empty()) throw StoreError("sqlite: needs a file path");
        // Only a serving process asks to own the file; a support command opens it beside one.
        return std::make_unique<SqliteStore>(path, 64, use == StoreUse::Serving);
    }
    if (dbUrl.rfind("postgres://", 0) == 0 || dbUrl.rfind("postgresql://", 0) == 0) {
        return std::make_unique<PostgresStore>(dbUrl);
    }
    throw StoreError("the database must be sqlite:PATH or a postgres:// URI");
}

}  // namespace xiyou
