#include "online/OnlineClient.h"

#include <sodium.h>

#include <cstdio>
#include <system_error>

#include "engine/Base64.h"
#include "flow/Game.h"
#include "save/AtomicFile.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"

namespace xiyou {

namespace {

constexpr const char* kSyncBusy = "正在同步，请稍候";
constexpr const char* kFishQualityTask = "每日钓鱼品质";

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

HttpChannel partChannel(int part) { return static_cast<HttpChannel>(part + 1); }

// The save file of each part, in the order of kParts.
constexpr SaveFile kPartFiles[4] = {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW};

}  // namespace

OnlineClient::OnlineClient(Game& game) : game_(game) {}

OnlineClient::~OnlineClient() {
    // Replies still under way would call back into a client that is gone.
    if (!game_.http) return;
    for (int i = 0; i < kHttpChannelCount; ++i) {
        if (timeouts_[i] != 0) game_.http->cancel(static_cast<HttpChannel>(i + 1));
    }
}

// ---------------------------------------------------------------- requests

std::string OnlineClient::url(const char* path,
                              const std::vector<std::pair<std::string, std::string>>& keys) const {
    return game_.ggInfo.gsUrl + path + queryString(keys);
}

std::vector<std::pair<std::string, std::string>> OnlineClient::accountKeys(
    const OnlineAccount& a) const {
    // `uname` is the account name again, not the hero's name.
    return {{"uid", a.uid}, {"uname", a.uid}, {"upwd", a.upwd}};
}

bool OnlineClient::send(HttpChannel ch, HttpRequest req, bool board, int part) {
    HttpClient* http = game_.http;
    if (!http) return false;
    const Guard g = life_.guard();
    const bool started =
        http->send(ch, std::move(req), [this, g, ch, board, part](const HttpReply& r) {
            if (!g.alive()) return;
            game_.loop.handlerBegins();
            finished(ch, r, board, part);
            game_.loop.handlerReturned();
        });
    if (!started) return false;
    const int i = channelIndex(ch);
    timeouts_[i] = game_.loop.after(
        kRequestTimeout, g,
        [this, ch, part] {
            timeouts_[channelIndex(ch)] = 0;
            if (game_.http) game_.http->cancel(ch);
            tip("请求超时");
            if (part >= 0) partFinished(part);
        },
        Mode::Always);
    return true;
}

void OnlineClient::finished(HttpChannel ch, const HttpReply& reply, bool board, int part) {
    const int i = channelIndex(ch);
    if (timeouts_[i] != 0) game_.loop.cancel(timeouts_[i]);
    timeouts_[i] = 0;
    if (reply.result == HttpReply::Result::TimedOut) {
        tip("请求超时");
    } else if (reply.result == HttpReply::Result::Ok && reply.status == 429) {
        // The server's rate limit: its code word would read as a wrong
        // password, so the player is told what really happened.
        tip("尝试过于频繁，请稍后再试");
    } else if (reply.result == HttpReply::Result::Ok) {
        if (board) {
            boardReply(reply.body);
        } else {
            generalReply(reply.body);
        }
    }
    // A failed request brings no body that matches: nothing happens.
    if (part >= 0) partFinished(part);
}

bool OnlineClient::zc(const OnlineAccount& a) {
    auto keys = accountKeys(a);
    keys.emplace_back("q", game_.gameGlobal.quHao);
    sent_ = a;
    return send(HttpChannel::One, {false, url("api/zc/zc", keys), {}, {}}, false);
}

bool OnlineClient::dl(const OnlineAccount& a) {
    auto keys = accountKeys(a);
    keys.emplace_back("q", game_.gameGlobal.quHao);
    sent_ = a;
    return send(HttpChannel::One, {false, url("api/zc/dl", keys), {}, {}}, false);
}

bool OnlineClient::da(const OnlineAccount& a) {
    auto keys = accountKeys(a);
    keys.emplace_back("q", game_.gameGlobal.quHao);
    return send(HttpChannel::One, {false, url("api/ycd/da", keys), {}, {}}, false);
}

bool OnlineClient::phbTab() {
    return send(HttpChannel::One, {false, url("api/phb/da", {{"ut", "dy"}}), {}, {}}, false);
}

bool OnlineClient::phbRows() {
    return send(HttpChannel::Board, {false, url("api/phb/infody2", {}), {}, {}}, true);
}

std::string OnlineClient::fishScoreText(const OnlineAccount& a) const {
    GgInfo& gg = game_.ggInfo;
    const auto best = static_cast<long long>(gg.GetRenWu(kFishQualityTask));
    return "uid=" + a.uid + "&uname=" + gg.playerData.uname + "&upwd=" + a.upwd +
           "&jf=" + std::to_string(best) + "&dt=" + std::to_string(gg.GetTimeFullInt()) +
           "&uh=" + gg.playerData.uhead;
}

bool OnlineClient::dy2(const OnlineAccount& a) {
    const std::string inpa = base64Encode(fishScoreText(a));
    return send(
        HttpChannel::Board,
        {false, url("api/phb/dy2", {{"inpa", inpa}, {"q", game_.gameGlobal.quHao}}), {}, {}}, true);
}

std::string OnlineClient::uploadBody(const std::string& jsonText) {
    std::string out;
    out.reserve(jsonText.size() + 16);
    out += '"';
    for (const char c : jsonText) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool OnlineClient::channelsFree() {
    // All four or none: a part sent alone would leave the count short.
    HttpClient* http = game_.http;
    bool free = http != nullptr;
    for (int p = 0; free && p < 4; ++p) free = !http->busy(partChannel(p));
    if (!free) tip("请求错误...");
    return free;
}

std::string OnlineClient::partText(int part) const {
    const GameSaves& s = game_.saves;
    switch (part) {
        case 0:
            return s.serialiseInfo();
        case 1:
            return s.serialiseDaojvlan();
        case 2:
            return s.serialiseZhuangbeilan();
        default:
            return s.serialiseRenwu();
    }
}

bool OnlineClient::upload(const OnlineAccount& a) {
    if (syncing()) {
        tip(kSyncBusy);
        return false;
    }
    if (!channelsFree()) return false;
    const std::string level = std::to_string(static_cast<long long>(game_.ggInfo.GetPlayerDJ()));
    sent_ = a;
    xzdasl = 0;
    sync_ = Sync::Upload;
    bool all = true;
    for (int p = 0; p < 4; ++p) {
        auto keys = accountKeys(a);
        keys.emplace_back("dj", level);
        keys.emplace_back("jt", kParts[p]);
        keys.emplace_back("q", game_.gameGlobal.quHao);
        HttpRequest req{true,
                        url("api/ycd/ycd", keys),
                        {"Content-Type: application/json"},
                        uploadBody(partText(p))};
        partPending_[p] = send(partChannel(p), std::move(req), false, p);
        all = all && partPending_[p];
    }
    if (!all) tip("请求错误...");
    if (partPending_ == std::array<bool, 4>{}) sync_ = Sync::None;
    return all;
}

bool OnlineClient::download(const OnlineAccount& a) {
    if (syncing()) {
        tip(kSyncBusy);
        return false;
    }
    if (!channelsFree()) return false;
    sent_ = a;
    xzdasl = 0;
    held_ = {};
    sync_ = Sync::Download;
    bool all = true;
    for (int p = 0; p < 4; ++p) {
        auto keys = accountKeys(a);
        keys.emplace_back("jt", kParts[p]);
        keys.emplace_back("q", game_.gameGlobal.quHao);
        partPending_[p] = send(partChannel(p), {false, url("api/ycd/dd", keys), {}, {}}, false, p);
        all = all && partPending_[p];
    }
    if (!all) tip("请求错误...");
    if (partPending_ == std::array<bool, 4>{}) sync_ = Sync::None;
    return all;
}

std::string OnlineClient::randomAccountNumber() {
    if (sodium_init() < 0) return "1000000";
    return std::to_string(randombytes_uniform(10000000) + 1000000);
}

// ---------------------------------------------------------------- replies

void OnlineClient::storeAccount(const OnlineAccount& a) {
    game_.ggInfo.playerData.uid = a.uid;
    game_.ggInfo.playerData.upwd = a.upwd;
    game_.saves.baocunshujv_info();
}

void OnlineClient::generalReply(const std::string& body) {
    if (body == "cfzc") {
        // The name is taken: register a fresh random one instead.
        const OnlineAccount fresh{randomAccountNumber(), randomAccountNumber()};
        signalAccountDrawn.emit(fresh);
        if (!zc(fresh)) tip("请求错误...");
    } else if (body == "zccg") {
        tip("注册成功，请保存账号密码！");
        signalRegistered.emit();
        storeAccount(sent_);
        signalControlsShown.emit(true);
    } else if (body == "zcsb") {
        tip("注册失败！");
    } else if (body == "dlcg") {
        tip("登录成功！");
        storeAccount(sent_);
        signalControlsShown.emit(false);
        signalLoggedIn.emit();
        da(sent_);
        game_.loop.after(0.3, life_.guard(), [this] { tip("正在读取存档！"); });
    } else if (body == "dlmmcw" || body == "ddmmcw") {
        tip("登录密码验证失败！");
    } else if (body == "ddk") {
        tip("档案信息为空！");
        signalControlsShown.emit(true);
        signalYCDXinXi.emit("存档信息：无");
    } else if (startsWith(body, "da|")) {
        signalControlsShown.emit(true);
        signalYCDXinXi.emit("存档信息：等级" + body.substr(3));
    } else if (startsWith(body, "ddinfo|") || startsWith(body, "dddjl|") ||
               startsWith(body, "ddzbl|") || startsWith(body, "ddrw|")) {
        const std::size_t bar = body.find('|');
        const std::string code = body.substr(2, bar - 2);
        int part = 0;
        while (part < 4 && code != kParts[part]) ++part;
        if (sync_ != Sync::Download || held_[part]) return;
        // Held aside; applied with the other three or not at all.
        // A copy stored as a string literal (the file form) is read through it.
        auto parsed =
            GameSaves::safe_parse_json(SaveText::parse(std::string_view(body).substr(bar + 1)));
        if (!parsed) return;
        held_[part] = std::move(*parsed);
        ++xzdasl;
    } else if (body == "cdmmcw") {
        tip("登录密码验证失败！");
    } else if (body == "cdcg") {
        if (sync_ != Sync::Upload) return;
        if (++xzdasl == 4) {
            tip("存档成功");
            dl(sent_);  // refreshes the stored copy's level
        }
    } else if (body == "cdsb") {
        tip("存档失败！请再次尝试存档！");
    }
}

void OnlineClient::boardReply(const std::string& body) {
    if (body == "dysccg") {
        tip("钓鱼积分上传成功，期待你的名次！");
    } else if (body == "dyscsb") {
        tip("钓鱼积分上传失败，服务器错误！");
    } else if (body == "err") {
        tip("服务器出现错误！");
    } else if (startsWith(body, "infody|") || startsWith(body, "infody2|")) {
        const bool withPortrait = startsWith(body, "infody2|");
        const std::size_t need = withPortrait ? 3 : 2;
        const auto fields = split(body, '|');
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const auto parts = split(fields[i], '=');
            if (parts.size() < need) continue;
            FishBoardRow row;
            row.row = static_cast<int>(i);
            row.name = parts[0].empty() ? "小虾米" : parts[0];
            row.quality = parts[1];
            if (withPortrait) row.portrait = parts[2];
            signalFishRow.emit(row);
        }
    }
}

// ---------------------------------------------------------------- download

void OnlineClient::partFinished(int part) {
    if (sync_ == Sync::None || !partPending_[part]) return;
    partPending_[part] = false;
    for (bool pending : partPending_) {
        if (pending) return;
    }
    const Sync was = sync_;
    sync_ = Sync::None;
    if (was != Sync::Download) return;
    bool all = true;
    bool any = false;
    for (const auto& h : held_) {
        all = all && h.has_value();
        any = any || h.has_value();
    }
    if (all) {
        applyDownload();
    } else if (any) {
        tip("读档未完成，游戏数据未改动！");
    }
    held_ = {};
}

void OnlineClient::applyDownload() {
    GgInfo& gg = game_.ggInfo;
    Daojvlan& d = game_.daojvlan;
    // Every part into its shape first; one that does not fit changes nothing.
    // Read over the defaults, as a start reads the files.
    PlayerRecord info;
    RenWuList rw;
    auto djl = slotsFromJson(*held_[1]);
    auto zbl = slotsFromJson(*held_[2]);
    if (!info.mergeFrom(*held_[0]) || !djl || !zbl || !rw.mergeFrom(*held_[3], gg.GetTime())) {
        tip("云端存档已损坏，游戏数据未改动！");
        return;
    }
    // The account this device logged in with stays logged in.
    info.uid = sent_.uid;
    info.upwd = sent_.upwd;

    // The files being replaced are kept, so that the download can be undone.
    for (SaveFile f : kPartFiles) {
        const auto& path = game_.saves.pathOf(f);
        std::error_code ec;
        auto backup = path;
        backup += kBackupSuffix;
        if (std::filesystem::exists(path, ec)) {
            std::filesystem::copy_file(path, backup,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        } else {
            std::filesystem::remove(backup, ec);
        }
    }

    gg.playerData = std::move(info);
    d.loadDaojvlan(std::move(*djl), GameSaves::DaoJuLanGeShu);
    d.loadZhuangbeilan(std::move(*zbl));
    gg.rwUserData = std::move(rw);
    game_.saves.baocunshujv_daojulan();
    game_.saves.baocunshujv_info();
    game_.saves.baocunshujv_renwu();
    game_.saves.baocunshujv_zhuangbeilan();
    tip("读档成功！请重新登录游戏！");
    signalDownloadApplied.emit();
}

bool OnlineClient::hasBackupBeforeDownload() const {
    for (SaveFile f : kPartFiles) {
        auto backup = game_.saves.pathOf(f);
        backup += kBackupSuffix;
        std::error_code ec;
        if (std::filesystem::exists(backup, ec)) return true;
    }
    return false;
}

bool OnlineClient::restoreBeforeDownload() {
    if (syncing() || !hasBackupBeforeDownload()) return false;
    std::vector<SaveStore::FileWrite> writes;
    std::vector<std::filesystem::path> backups;
    for (SaveFile f : kPartFiles) {
        auto backup = game_.saves.pathOf(f);
        backup += kBackupSuffix;
        std::string bytes;
        if (AtomicFile::readAll(backup, bytes) != AtomicFile::ReadStatus::Ok) continue;
        writes.push_back({game_.saves.pathOf(f), std::move(bytes)});
        backups.push_back(backup);
    }
    if (!game_.saves.store().commit(writes)) return false;
    for (const auto& b : backups) {
        std::error_code ec;
        std::filesystem::remove(b, ec);
    }
    game_.saves.duqvshujv_all();
    // Memory now holds what the files hold; saying so keeps the record of
    // changes honest (the same bytes are written again).
    game_.saves.baocunshujv_daojulan();
    game_.saves.baocunshujv_info();
    game_.saves.baocunshujv_renwu();
    game_.saves.baocunshujv_zhuangbeilan();
    return true;
}

}  // namespace xiyou
