// GameServer: the cloud copies (stored level, download and upload of one part).
#include "GameServer.h"
#include "ProtocolText.h"
#include "QueryString.h"
#include "SaveVersions.h"

namespace xiyou {

void GameServer::onLevel(const Request& req, Response& res) {
    guarded(req, res, nullptr, [&] {
        const auto q = QueryString::parse(req.target);
        const auto zone = q.get("q");
        if (!zone || !protocol::isZone(*zone)) return reply(res, "", 400);
        const auto auth = authenticate(req, q.get("uid").value_or(""), q.get("upwd").value_or(""));
        if (auth.outcome == AuthOutcome::Limited) return reply(res, "ddmmcw", 429);
        if (auth.outcome != AuthOutcome::Ok) return reply(res, "ddmmcw");
        const auto info = store_.currentPart(auth.accountId, *zone, "info");
        if (!info) return reply(res, "ddk");
        reply(res, "da|" + info->level);
    });
}

void GameServer::onDownload(const Request& req, Response& res) {
    guarded(req, res, nullptr, [&] {
        const auto q = QueryString::parse(req.target);
        const auto zone = q.get("q");
        const auto part = q.get("jt");
        if (!zone || !protocol::isZone(*zone) || !part || !saveversions::isPart(*part)) {
            return reply(res, "", 400);
        }
        const auto auth = authenticate(req, q.get("uid").value_or(""), q.get("upwd").value_or(""));
        if (auth.outcome == AuthOutcome::Limited) return reply(res, "ddmmcw", 429);
        if (auth.outcome != AuthOutcome::Ok) return reply(res, "ddmmcw");
        const auto stored = store_.currentPart(auth.accountId, *zone, *part);
        if (!stored) return reply(res, "ddk");
        std::string text;
        text.reserve(3 + part->size() + stored->body.size());
        text += "dd";
        text += *part;
        text += '|';
        text += stored->body;
        reply(res, std::move(text));
    });
}

void GameServer::onUpload(const Request& req, Response& res) {
    guarded(req, res, "cdsb", [&] {
        const auto q = QueryString::parse(req.target);
        const auto zone = q.get("q");
        const auto part = q.get("jt");
        const auto level = protocol::parseWholeNumber(q.get("dj").value_or(""), 999999999);
        if (!zone || !protocol::isZone(*zone) || !part || !saveversions::isPart(*part) || !level) {
            return reply(res, "cdsb");
        }
        const std::string uid = q.get("uid").value_or("");
        const std::string upwd = q.get("upwd").value_or("");
        // The game's name for its upload: the characters of an account name.
        const auto upload = q.get("u");
        const bool uploadNamed = !upload || protocol::isAccountField(*upload);
        PartUpload up;
        up.zone = *zone;
        up.part = *part;
        up.level = std::to_string(*level);
        up.now = clock_.unixSeconds();
        up.upload = upload.value_or("");
        std::optional<bool> bodyRead;  // whether the body decoded, once it was tried
        const auto readBody = [&] {
            if (!bodyRead) {
                auto body = protocol::decodeUploadBody(req.body);
                bodyRead = body.has_value();
                if (body) up.body = std::move(*body);
            }
            return *bodyRead;
        };
        // The usual upload comes a moment after the login that verified its
        // password: the store checks that against the account as its write reads
        // it, and the request reads nothing of its own. Anything else takes the
        // whole check below, which answers as it always has.
        if (uploadNamed && protocol::isAccountField(uid) && protocol::isAccountField(upwd) &&
            readBody()) {
            const auto stored = store_.storePartIfAccepted(
                uid,
                [&](const AccountRecord& account) {
                    return accounts_.verifiedRecently(account, upwd);
                },
                up);
            // Answered only after the commit: an acknowledged part is on disk.
            if (stored) return reply(res, "cdcg");
        }
        const auto auth = authenticate(req, uid, upwd);
        if (auth.outcome == AuthOutcome::Limited) return reply(res, "cdmmcw", 429);
        if (auth.outcome != AuthOutcome::Ok) return reply(res, "cdmmcw");
        if (!uploadNamed || !readBody()) return reply(res, "cdsb");
        up.accountId = auth.accountId;
        store_.storePart(up);
        reply(res, "cdcg");
    });
}

}  // namespace xiyou
