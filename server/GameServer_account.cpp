// GameServer: registration and login.
#include "GameServer.h"
#include "QueryString.h"

namespace xiyou {

void GameServer::onRegister(const Request& req, Response& res) {
    // A database failure answers "zcsb" too, the word for a rejected registration.
    guarded(req, res, "zcsb", [&] {
        const auto q = QueryString::parse(req.target);
        const auto uid = q.get("uid");
        const auto upwd = q.get("upwd");
        // A missing field ends here, before the account service is asked; an empty but present one
        // is left to registerAccount().
        if (!uid || !upwd) return reply(res, "zcsb");
        switch (accounts_.registerAccount(*uid, *upwd, clientAddress(req))) {
            case RegisterOutcome::Created:
                return reply(res, "zccg");
            case RegisterOutcome::Taken:
                return reply(res, "cfzc");
            case RegisterOutcome::Limited:
                // Same word as a failure; only the status tells the two apart.
                return reply(res, "zcsb", 429);
            case RegisterOutcome::Invalid:
            case RegisterOutcome::Failed:
                return reply(res, "zcsb");
        }
    });
}

void GameServer::onLogin(const Request& req, Response& res) {
    // No failure word: a database failure becomes HTTP 503, so it is not mistaken for a denied
    // login.
    guarded(req, res, nullptr, [&] {
        const auto q = QueryString::parse(req.target);
        // Missing fields become empty strings and take the same check as any others.
        const auto auth = authenticate(req, q.get("uid").value_or(""), q.get("upwd").value_or(""));
        switch (auth.outcome) {
            case AuthOutcome::Ok:
                return reply(res, "dlcg");
            case AuthOutcome::Denied:
                return reply(res, "dlmmcw");
            case AuthOutcome::Limited:
                return reply(res, "dlmmcw", 429);
        }
    });
}

}  // namespace xiyou
