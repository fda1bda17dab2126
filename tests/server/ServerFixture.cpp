/*
 * Runs a GameServer on a background thread over a fresh database and lets tests talk to it through
 * one HTTP client. SetUp makes the directory, store and log before it starts the server, because
 * the server is built on references to the store and the log. The request helpers only put
 * together a target and a body, and get or post turns the answer into a Reply. Stopping goes the
 * other way round: client, server, thread, and only then the store.
 */
#include "server/ServerFixture.h"

#include "engine/Base64.h"

namespace xiyou::testing {

// Becomes the end of each test's name, where GoogleTest accepts only letters, digits and
// underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend.
void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// Both statics are set once per process: the search runs on the first call, and the cluster starts
// only if binaries were found. If its constructor throws, the static stays unset and the next call
// tries again.
PgCluster* sharedPgCluster() {
    static const std::optional<std::string> bin = PgCluster::findBinaries();
    if (!bin) return nullptr;
    static PgCluster cluster(*bin);
    return &cluster;
}

// For PostgreSQL the directory is not used, and an empty result means there is no cluster.
std::string freshDatabase(Backend backend, const TempDir& dir) {
    if (backend == Backend::Sqlite) return "sqlite:" + (dir / "server.db").string();
    PgCluster* pg = sharedPgCluster();
    return pg ? pg->createDatabase() : std::string();
}

void ServerFixture::SetUp() {
    dir_ = std::make_unique<TempDir>();
    dbSpec_ = freshDatabase(GetParam(), *dir_);
    if (dbSpec_.empty()) {
        // The skip returns from SetUp with the store, log and server still null. GoogleTest calls
        // TearDown all the same, so stopping must cope with that.
        GTEST_SKIP() << "PostgreSQL is not installed (/usr/lib/postgresql/*/bin): "
                        "scripts/install-deps.sh installs it";
    }
    store_ = openStore(dbSpec_);
    log_ = std::make_unique<AccessLog>((*dir_ / "access.log").string());
    startServer();
}

void ServerFixture::TearDown() {
    // The server must be gone before the store it was built on. The log and the directory are left
    // to the destructor, which destroys members in reverse order, so the log goes before its
    // directory.
    stopServer();
    store_.reset();
}

void ServerFixture::startServer() {
    GameServerConfig config;
    config.hashCost = HashCost::Test;
    // The crowds of these tests come from one address: on a busy machine more
    // of them are open at once than the default share of one address.
    config.http.maxConnectionsPerAddress = 128;
    server_ = std::make_unique<GameServer>(*store_, clock_, config, *log_);
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. Binding
    // before the thread starts makes the port known to the client below.
    port_ = server_->bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_url_encode(false);
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    client_->set_read_timeout(10, 0);
    // The listening socket is there from bind(); wait until the loop accepts.
    for (int i = 0; i < 200 && !get("/api/phb/da?ut=dy").status; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Dropping the client first closes its kept-alive connection. The thread is joined before the
// server is destroyed, because it is still inside run() until then.
void ServerFixture::stopServer() {
    client_.reset();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// The directory, database, log and clock carry over, but the store is opened anew, so only what
// reached the database survives. The port is chosen again and may differ.
void ServerFixture::restartServer() {
    stopServer();
    store_.reset();
    store_ = openStore(dbSpec_);
    startServer();
}

Reply ServerFixture::get(const std::string& target) {
    auto r = client_->Get(target.c_str());
    if (!r) return {};
    return {r->status, r->body};
}

Reply ServerFixture::post(const std::string& target, const std::string& body) {
    auto r = client_->Post(target.c_str(), body, "application/json");
    if (!r) return {};
    return {r->status, r->body};
}

Reply ServerFixture::registerAccount(const std::string& uid, const std::string& pwd,
                                     const std::string& zone) {
    // The values are joined in raw, so an '&' inside one would start another parameter.
    return get("/api/zc/zc?uid=" + uid + "&uname=" + uid + "&upwd=" + pwd + "&q=" + zone);
}

Reply ServerFixture::login(const std::string& uid, const std::string& pwd,
                           const std::string& zone) {
    return get("/api/zc/dl?uid=" + uid + "&uname=" + uid + "&upwd=" + pwd + "&q=" + zone);
}

Reply ServerFixture::level(const std::string& uid, const std::string& pwd,
                           const std::string& zone) {
    return get("/api/ycd/da?uid=" + uid + "&uname=" + uid + "&upwd=" + pwd + "&q=" + zone);
}

Reply ServerFixture::download(const std::string& uid, const std::string& pwd,
                              const std::string& part, const std::string& zone) {
    return get("/api/ycd/dd?uid=" + uid + "&uname=" + uid + "&upwd=" + pwd + "&jt=" + part +
               "&q=" + zone);
}

Reply ServerFixture::upload(const std::string& uid, const std::string& pwd, const std::string& part,
                            const std::string& json, const std::string& level,
                            const std::string& zone) {
    return post("/api/ycd/ycd?uid=" + uid + "&uname=" + uid + "&upwd=" + pwd + "&dj=" + level +
                    "&jt=" + part + "&q=" + zone,
                literal(json));
}

std::string ServerFixture::inpaText(const std::string& uid, const std::string& name,
                                    const std::string& pwd, const std::string& quality,
                                    const std::string& time, const std::string& head) {
    return "uid=" + uid + "&uname=" + name + "&upwd=" + pwd + "&jf=" + quality + "&dt=" + time +
           "&uh=" + head;
}

Reply ServerFixture::postFish(const std::string& uid, const std::string& pwd,
                              const std::string& name, const std::string& quality,
                              const std::string& head) {
    // The time is fixed at the clock's starting moment and does not follow later advances of the
    // clock.
    const std::string inpa =
        base64Encode(inpaText(uid, name, pwd, quality, "20260101080000", head));
    return get("/api/phb/dy2?inpa=" + inpa + "&q=");
}

Reply ServerFixture::board() { return get("/api/phb/infody2"); }

// For example, ["a"] is sent as "[\"a\"]". Bytes outside ASCII pass through unchanged, so UTF-8
// text stays whole.
std::string uploadLiteral(const std::string& json) {
    std::string out = "\"";
    for (char c : json) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

void ServerFixture::makeAccount(const std::string& uid, const std::string& pwd) {
    // ASSERT_EQ returns from this helper only: the calling test is marked failed but goes on.
    ASSERT_EQ(registerAccount(uid, pwd).body, "zccg") << uid;
}

}  // namespace xiyou::testing
