#pragma once
// PgCluster: a throw-away PostgreSQL cluster in a temporary directory, on a
// Unix socket only, for the tests and the benchmark. PostgreSQL refuses to run
// as root, so under root the cluster runs as the user "nobody".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/TempDir.h"

namespace xiyou::testing {

class PgCluster {
public:
    // The directory holding initdb and pg_ctl of the newest installed
    // PostgreSQL, or nothing when PostgreSQL is not installed.
    static std::optional<std::string> findBinaries();

    // Creates and starts the cluster. Throws std::runtime_error with the log's tail.
    explicit PgCluster(const std::string& binDir);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // A new, empty database; returns its connection URI.
    std::string createDatabase();
    // The cluster's main process (its backends are its children); 0 when unknown.
    int postmasterPid() const;

private:
    std::string uri(const std::string& database) const;
    // Runs one of PostgreSQL's programs, as "nobody" under root.
    int runTool(const std::string& tool, std::vector<std::string> args);

    std::string binDir_;
    TempDir dir_;
    std::string data_;
    std::string log_;
    bool asNobody_ = false;
    bool started_ = false;
    int databases_ = 0;
};

}  // namespace xiyou::testing
