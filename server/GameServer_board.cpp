// GameServer: the daily fishing leaderboard.
#include "GameServer.h"
#include "ProtocolText.h"
#include "QueryString.h"

namespace xiyou {

namespace {
constexpr int kBoardDaysKept = 30;

std::int64_t dayNumber(const LocalDateTime& t) {
    return std::int64_t{t.year} * 10000 + t.month * 100 + t.day;
}

// The yyyymmdd date `days` days before the date `day`.
std::int64_t daysBefore(std::int64_t day, int days) {
    const int y = static_cast<int>(day / 10000);
    const int m = static_cast<int>(day / 100 % 100);
    const int d = static_cast<int>(day % 100);
    return dayNumber(civilFromUnix((daysFromCivil(y, m, d) - days) * 86400));
}
}  // namespace

void GameServer::onFishScore(const Request& req, Response& res) {
    guarded(req, res, "dyscsb", [&] {
        const auto q = QueryString::parse(req.target);
        const auto upload = protocol::parseFishUpload(q.get("inpa").value_or(""));
        if (!upload) return reply(res, "err");
        const auto auth = authenticate(req, upload->uid, upload->upwd);
        if (auth.outcome == AuthOutcome::Limited) return reply(res, "dyscsb", 429);
        if (auth.outcome != AuthOutcome::Ok) return reply(res, "dyscsb");
        FishScore score;
        score.accountId = auth.accountId;
        score.day = today();
        score.quality = upload->quality;
        score.name = upload->uname;
        score.head = upload->head;
        score.clientTime = upload->clientTime;
        score.postedAt = clock_.unixSeconds();
        score.keepFromDay = daysBefore(score.day, kBoardDaysKept);
        store_.postFishScore(score);
        reply(res, "dysccg");
    });
}

void GameServer::onBoardRows(const Request& req, Response& res) {
    guarded(req, res, "err", [&] {
        reply(res, protocol::boardReply(store_.fishBoard(today(), protocol::kBoardRows)));
    });
}

void GameServer::onBoardTab(const Request& req, Response& res) {
    // The client sends this on every tab press and has no branch for its reply:
    // a word that matches none of the codes it compares leaves it untouched.
    reply(res, "phbok");
}

}  // namespace xiyou
