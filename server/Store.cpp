#include "Store.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace xiyou {

std::unique_ptr<Store> openStore(const std::string& spec) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (spec.rfind(kSqlite, 0) == 0) {
        const std::string path = spec.substr(kSqlite.size());
        if (path.empty()) throw StoreError("sqlite: needs a file path");
        return std::make_unique<SqliteStore>(path);
    }
    if (spec.rfind("postgres://", 0) == 0 || spec.rfind("postgresql://", 0) == 0) {
        return std::make_unique<PostgresStore>(spec);
    }
    throw StoreError("the database must be sqlite:PATH or a postgres:// URI");
}

}  // namespace xiyou
