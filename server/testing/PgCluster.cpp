/*
 * Builds a PostgreSQL cluster by running initdb and then pg_ctl as child processes, and creates
 * databases in it through libpq. Data, logs, tool output and the socket share one temporary
 * directory, so its path is also the cluster's address. started_ turns true only after pg_ctl
 * reports success, and the destructor stops the server only then, before the directory member is
 * destroyed.
 */
#include "testing/PgCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "testing/ChildProcess.h"

namespace xiyou::testing {

namespace fs = std::filesystem;

namespace {
std::string tail(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    return s.size() > 2000 ? s.substr(s.size() - 2000) : s;
}
}  // namespace

std::optional<std::string> PgCluster::findBinaries() {
    std::error_code ec;
    std::vector<fs::path> found;
    // With the error code passed, a missing directory gives an empty loop instead of an exception.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) found.push_back(bin);
    }
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        // Versions are compared as numbers: as text, "9" would sort after "16".
        return std::stoi(a.parent_path().filename().string()) <
               std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

// data_ and log_ are built from dir_, which must therefore stay declared before them.
PgCluster::PgCluster(const std::string& binDir)
    : binDir_(binDir),
      dir_("xiyou-pg-"),
      data_((dir_ / "data").string()),
      log_((dir_ / "log").string()) {
    asNobody_ = ::geteuid() == 0;
    if (asNobody_) {
        const passwd* pw = ::getpwnam("nobody");
        // mkdtemp gives access to the owner only, so ownership must change before initdb runs as
        // nobody.
        if (!pw || ::chown(dir_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            throw std::runtime_error("cannot hand the cluster directory to the user nobody");
        }
    }
    if (runTool("initdb", {"-D", data_, "-U", "xiyou", "--auth=trust", "-E", "UTF8", "--no-locale",
                           "--no-sync"}) != 0) {
        throw std::runtime_error("initdb failed:\n" + tail((dir_ / "initdb.out").string()));
    }
    // Unix socket in our directory, no TCP, no fsync: a test cluster.
    const std::string opts = "-k " + dir_.path().string() +
                             " -c listen_addresses= -c fsync=off -c full_page_writes=off"
                             " -c max_connections=200";
    if (runTool("pg_ctl", {"-D", data_, "-l", log_, "-o", opts, "-w", "-t", "30", "start"}) != 0) {
        throw std::runtime_error("pg_ctl start failed:\n" + tail(log_));
    }
    started_ = true;
}

PgCluster::~PgCluster() {
    // Immediate mode skips the final checkpoint, as the data is thrown away; -w waits, so that the
    // directory is not removed under a live server.
    if (started_) runTool("pg_ctl", {"-D", data_, "-m", "immediate", "-w", "stop"});
}

int PgCluster::runTool(const std::string& tool, std::vector<std::string> args) {
    std::vector<std::string> argv;
    // The "--" ends runuser's own options, so that -D and the rest reach the PostgreSQL tool.
    if (asNobody_) argv = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    argv.push_back(binDir_ + "/" + tool);
    argv.insert(argv.end(), args.begin(), args.end());
    // The tools write into the log, which must then be writable by nobody too.
    const std::string out = (dir_ / (tool + ".out")).string();
    return ChildProcess::run(argv, out);
}

std::string PgCluster::uri(const std::string& database) const {
    return "postgresql://xiyou@/" + database + "?host=" + dir_.path().string();
}

int PgCluster::postmasterPid() const {
    std::ifstream f(data_ + "/postmaster.pid");
    int pid = 0;
    // The file's first line is the pid; if it cannot be read, pid keeps its 0.
    f >> pid;
    return pid;
}

std::string PgCluster::createDatabase() {
    std::string name = "t";
    name += std::to_string(++databases_);
    // CREATE DATABASE needs a connection to an existing database, and initdb always makes
    // "postgres".
    PGconn* c = PQconnectdb(uri("postgres").c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test cluster: " + msg);
    }
    // The name is ours ("t" and a number), never outside input.
    std::string sql = "CREATE DATABASE ";
    sql += name;
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // The message is copied before PQfinish, which frees the connection's own text.
    std::string msg = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + msg);
    return uri(name);
}

}  // namespace xiyou::testing
