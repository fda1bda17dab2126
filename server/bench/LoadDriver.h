#pragma once
// LoadDriver: simulated players against a game server on loopback. Each player
// is one thread with one keep-alive connection, speaking as the game does:
// register, log in, ask the stored level, upload the four save parts, download
// them again, post a fishing score and read the leaderboard. Every reply is
// checked; every download is compared with the upload acknowledged before it.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace xiyou::bench {

enum class Kind {
    Register,
    Login,
    Level,
    Upload,
    Download,
    FishScore,
    BoardRows,
    Empty,
    EmptyPost,
    Count
};
inline constexpr std::size_t kKinds = static_cast<std::size_t>(Kind::Count);
const char* kindName(Kind k);

struct KindStats {
    std::vector<double> latencyMs;
    std::int64_t errors = 0;
};

struct LoadResult {
    std::array<KindStats, kKinds> kinds;
    double seconds = 0;
    std::int64_t lostParts = 0;

    std::int64_t requests() const;
    std::int64_t errors() const;
    double rate(Kind k) const;  // requests of that kind per second
    void merge(const LoadResult& other);
};

// Percentile (0..100) of a sample, in its unit; 0 for an empty one.
double percentile(std::vector<double> sample, double p);

enum class Mix {
    Full,  // the whole round of a playing session
    LoginOnly,
    DownloadOnly,
    BoardOnly,
    UploadOnly,
    EmptyOnly,  // GET /empty of the baseline server
    // POST /empty of the baseline server with the upload's own query and
    // bodies: what the HTTP server alone spends on an upload's request.
    EmptyPostOnly,
};

class LoadDriver {
public:
    explicit LoadDriver(int players);

    // Registers and logs in every player at once. With several ports (server
    // processes behind one balancer), player i speaks to ports[i % n].
    LoadResult registerAll(int port) { return registerAll(std::vector<int>{port}); }
    LoadResult registerAll(const std::vector<int>& ports);
    // Runs the mix until `duration` is over or `stop` turns true. With
    // `crashExpected`, a failed connection ends that player quietly (the server
    // was killed on purpose) instead of counting as an error.
    LoadResult run(int port, Mix mix, std::chrono::duration<double> duration,
                   const std::atomic<bool>* stop = nullptr, bool crashExpected = false) {
        return run(std::vector<int>{port}, mix, duration, stop, crashExpected);
    }
    LoadResult run(const std::vector<int>& ports, Mix mix, std::chrono::duration<double> duration,
                   const std::atomic<bool>* stop = nullptr, bool crashExpected = false);

    // After a restart: every part a player got "cdcg" for must download as it
    // was acknowledged (or as the upload in flight at the crash, if that one
    // reached the disk before the reply could be sent).
    struct Check {
        std::int64_t acked = 0;
        std::int64_t lost = 0;
    };
    Check verifyAcked(int port);

    std::size_t partBytes() const;  // the size of one round's four parts
    // The four upload bodies of one round, as the game sends them.
    std::vector<std::string> uploadBodies() const;
    // The JSON texts of those four parts, as the server stores them.
    std::vector<std::string> partTexts() const;

private:
    struct Player {
        std::string uid;
        std::string pwd;
        int index = 0;
        int round = 0;
        std::array<std::string, 4> acked;    // the last acknowledged JSON of each part
        std::array<std::string, 4> pending;  // sent, not yet answered
    };

    std::string partJson(const Player& p, int part, int round) const;

    std::vector<Player> players_;
    std::string tag_;
};

}  // namespace xiyou::bench
