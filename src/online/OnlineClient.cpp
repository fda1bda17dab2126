#include "online/OnlineClient.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>

#include "engine/Base64.h"
#include "flow/Game.h"
#include "save/AtomicFile.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"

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

bool OnlineClient::send(HttpChannel ch, HttpRequest req, bool board, int part, bool quiet) {
    HttpClient* http = game_.http;
    if (!http) return false;
    const Guard g = life_.guard();
    const bool started =
        http->send(ch, std::move(req), [this, g, ch, board, part, quiet](const HttpReply& r) {
            if (!g.alive()) return;
            game_.loop.handlerBegins();
            finished(ch, r, board, part, quiet);
            game_.loop.handlerReturned();
        });
    if (!started) return false;
    const int i = channelIndex(ch);
    timeouts_[i] = game_.loop.after(
        kRequestTimeout, g,
        [this, ch, part] {
            timeouts_[channelIndex(ch)] = 0;
            if (game_.http) game_.http->cancel(ch);
            requestFailed("请求超时", part);
            if (part >= 0) partFinished(part);
        },
        Mode::Always);
    return true;
}

void OnlineClient::finished(HttpChannel ch, const HttpReply& reply, bool board, int part,
                            bool quiet) {
    const int i = channelIndex(ch);
    if (timeouts_[i] != 0) game_.loop.cancel(timeouts_[i]);
    timeouts_[i] = 0;
    if (reply.result == HttpReply::Result::TimedOut) {
        requestFailed("请求超时", part);
    } else if (reply.result != HttpReply::Result::Ok) {
        requestFailed(kUnreachable, part);
    } else if (reply.status == 429) {
        // The server's rate limit: its code word would read as a wrong
        // password, so the player is told what really happened.
        requestFailed("尝试过于频繁，请稍后再试", part);
    } else if (reply.status != 200) {
        requestFailed(kServerError, part);
    } else {
        const bool known = board ? boardReply(reply.body) : generalReply(reply.body);
        if (!known && !quiet) requestFailed(kServerError, part);
    }
    if (part >= 0) partFinished(part);
}

void OnlineClient::requestFailed(const std::string& text, int part) {
    if (part >= 0 && sync_ != Sync::None) {
        // One of the four parts: told once, when the last of them ends.
        if (syncFailure_.empty()) syncFailure_ = text;
        return;
    }
    tip(text);
    signalRequestFailed.emit(text);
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
    return send(HttpChannel::One, {false, url("api/phb/da", {{"ut", "dy"}}), {}, {}}, false, -1,
                true);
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
    if (!free) tip(http ? kChannelsBusy : kUnreachable);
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
    // The four parts name their upload, so that the server keeps them
    // together however other devices' uploads interleave with them.
    const std::string uploadId = uploadName();
    syncFailure_.clear();
    syncTold_ = false;
    bool all = true;
    for (int p = 0; p < 4; ++p) {
        auto keys = accountKeys(a);
        keys.emplace_back("dj", level);
        keys.emplace_back("jt", kParts[p]);
        keys.emplace_back("q", game_.gameGlobal.quHao);
        keys.emplace_back("u", uploadId);
        HttpRequest req{true,
                        url("api/ycd/ycd", keys),
                        {"Content-Type: application/json"},
                        uploadBody(partText(p))};
        partPending_[p] = send(partChannel(p), std::move(req), false, p);
        all = all && partPending_[p];
    }
    if (!all && syncFailure_.empty()) syncFailure_ = kUnreachable;
    if (partPending_ == std::array<bool, 4>{}) {
        sync_ = Sync::None;
        tip(syncFailure_);
        signalRequestFailed.emit(syncFailure_);
    }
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
    syncFailure_.clear();
    syncTold_ = false;
    bool all = true;
    for (int p = 0; p < 4; ++p) {
        auto keys = accountKeys(a);
        keys.emplace_back("jt", kParts[p]);
        keys.emplace_back("q", game_.gameGlobal.quHao);
        partPending_[p] = send(partChannel(p), {false, url("api/ycd/dd", keys), {}, {}}, false, p);
        all = all && partPending_[p];
    }
    if (!all && syncFailure_.empty()) syncFailure_ = kUnreachable;
    if (partPending_ == std::array<bool, 4>{}) {
        sync_ = Sync::None;
        tip(syncFailure_);
        signalRequestFailed.emit(syncFailure_);
    }
    return all;
}

std::string OnlineClient::uploadName() {
    unsigned char bytes[8] = {};
    if (sodium_init() >= 0) randombytes_buf(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string OnlineClient::randomAccountNumber() {
    if (sodium_init() < 0) return "1000000";
    return std::to_string(randombytes_uniform(10000000) + 1000000);
}

// ---------------------------------------------------------------- replies

void OnlineClient::storeAccount(const OnlineAccount& a) { game_.ggInfo.setAccount(a.uid, a.upwd); }

bool OnlineClient::generalReply(const std::string& body) {
    if (body == "cfzc") {
        // The name is taken: register a fresh random one instead.
        const OnlineAccount fresh{randomAccountNumber(), randomAccountNumber()};
        signalAccountDrawn.emit(fresh);
        if (!zc(fresh)) requestFailed(kUnreachable, -1);
    } else if (body == "zccg") {
        tip("注册成功，请保存账号密码！");
        storeAccount(sent_);
        signalRegistered.emit();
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
        if (sync_ != Sync::Download || held_[part]) return true;
        // Held aside; applied with the other three or not at all.
        // A copy stored as a string literal (the file form) is read through it.
        auto parsed =
            GameSaves::safe_parse_json(SaveText::parse(std::string_view(body).substr(bar + 1)));
        if (!parsed) return false;  // a broken part: the download is not complete
        held_[part] = std::move(*parsed);
        ++xzdasl;
    } else if (body == "cdmmcw") {
        tip("登录密码验证失败！");
    } else if (body == "cdcg") {
        if (sync_ != Sync::Upload) return true;
        if (++xzdasl == 4) {
            tip("存档成功");
            dl(sent_);  // refreshes the stored copy's level
        }
    } else if (body == "cdsb") {
        tip("存档失败！请再次尝试存档！");
    } else {
        return false;
    }
    return true;
}

bool OnlineClient::boardReply(const std::string& body) {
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
    } else {
        return false;
    }
    return true;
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
    const std::string failure = std::move(syncFailure_);
    syncFailure_.clear();
    if (was == Sync::Upload) {
        if (xzdasl < 4 && !failure.empty()) {
            tip(failure);
            signalRequestFailed.emit(failure);
        }
        return;
    }
    bool all = true;
    for (const auto& h : held_) all = all && h.has_value();
    if (all) {
        applyDownload();
    } else {
        // Said once, whatever failed (unless a reply, such as a wrong
        // password, already said why).
        const std::string text = "读档未完成，游戏数据未改动！";
        if (!failure.empty() || !syncTold_) tip(text);
        signalRequestFailed.emit(text);
    }
    held_ = {};
}

namespace {

std::filesystem::path backupOf(const std::filesystem::path& path) {
    auto backup = path;
    backup += OnlineClient::kBackupSuffix;
    return backup;
}

}  // namespace

void OnlineClient::applyDownload() {
    GgInfo& gg = game_.ggInfo;
    GameSaves& saves = game_.saves;
    // Every part into its shape first; one that does not fit changes nothing.
    // Read over the defaults, as a start reads the files.
    // Every value within the bounds a file's values keep.
    bounds::record(*held_[0]);
    bounds::slots(*held_[1], bounds::kMaxBagSlots);
    bounds::slots(*held_[2], Daojvlan::kBarSize);
    bounds::tasks(*held_[3]);
    PlayerRecord info;
    RenWuList rw;
    auto djl = slotsFromJson(*held_[1]);
    auto zbl = slotsFromJson(*held_[2]);
    if (!info.mergeFrom(*held_[0]) || !djl || !zbl || !rw.mergeFrom(*held_[3], gg.GetTime())) {
        tip("云端存档已损坏，游戏数据未改动！");
        signalRequestFailed.emit("云端存档已损坏，游戏数据未改动！");
        return;
    }
    // The account this device logged in with stays logged in.
    info.uid = sent_.uid;
    info.upwd = sent_.upwd;

    auto refuse = [&](const std::string& why) {
        const std::string text = "读档失败：" + why + "，本机存档未改动！";
        tip(text);
        signalRequestFailed.emit(text);
    };
    // Whatever waits is written first: the copies below are then of the
    // state the player had.
    if (!saves.flushSaves() && saves.writeFailing()) {
        refuse(GameSaves::describe(saves.writeProblem()));
        return;
    }
    // The files being replaced are kept, so that the download can be
    // undone; an absent file is kept as an empty copy (no save is empty).
    std::vector<std::filesystem::path> copies;
    auto dropCopies = [&] {
        for (const auto& c : copies) AtomicFile::removeFile(c);
    };
    for (SaveFile f : kPartFiles) {
        const auto& path = saves.pathOf(f);
        std::string bytes;
        const auto read = AtomicFile::readAll(path, bytes);
        if (read != AtomicFile::ReadStatus::Ok && read != AtomicFile::ReadStatus::Missing) {
            dropCopies();
            refuse("无法读取" + path.filename().string());
            return;
        }
        IoError e;
        if (!AtomicFile::clearWay(backupOf(path), &e) ||
            !AtomicFile::replace(backupOf(path), bytes, &e)) {
            dropCopies();
            refuse(GameSaves::describe(GameSaves::problemOf(e.code)));
            return;
        }
        copies.push_back(backupOf(path));
    }

    // Memory takes the copy, the four files are committed together, and only
    // then is the player told. A commit that fails puts memory back.
    if (!saves.replaceAll(std::move(info), std::move(*djl), std::move(*zbl), std::move(rw))) {
        const std::string why = GameSaves::describe(saves.writeProblem());
        dropCopies();
        refuse(why.empty() ? "无法写入存档文件" : why);
        return;
    }
    tip("读档成功！请重新登录游戏！");
    signalDownloadApplied.emit();
}

bool OnlineClient::hasBackupBeforeDownload() const {
    for (SaveFile f : kPartFiles) {
        if (AtomicFile::exists(backupOf(game_.saves.pathOf(f)))) return true;
    }
    return false;
}

bool OnlineClient::restoreBeforeDownload() {
    if (syncing() || !hasBackupBeforeDownload()) return false;
    GameSaves& saves = game_.saves;
    std::vector<SaveStore::FileWrite> writes;
    std::vector<std::filesystem::path> absent;
    for (SaveFile f : kPartFiles) {
        const auto& path = saves.pathOf(f);
        std::string bytes;
        const auto read = AtomicFile::readAll(backupOf(path), bytes);
        if (read == AtomicFile::ReadStatus::Missing) continue;  // a copy set from before
        if (read != AtomicFile::ReadStatus::Ok) return false;
        if (bytes.empty()) {
            absent.push_back(path);  // there was no such file
        } else {
            writes.push_back({path, std::move(bytes)});
        }
    }
    if (!saves.store().commit(writes)) return false;
    // A file that was absent is absent again, its backup with it (a
    // missing file beside its backup reads as that backup).
    for (const auto& p : absent) {
        if (!AtomicFile::removeFile(p) || !AtomicFile::removeFile(AtomicFile::bakPath(p))) {
            return false;
        }
    }
    for (SaveFile f : kPartFiles) AtomicFile::removeFile(backupOf(saves.pathOf(f)));
    // Read again as a start reads them; an absent record file starts from
    // the defaults, as it did then.
    if (std::find(absent.begin(), absent.end(), saves.pathOf(SaveFile::Info)) != absent.end()) {
        game_.ggInfo.playerData = PlayerRecord{};
    }
    saves.duqvshujv_all();
    return true;
}

}  // namespace xiyou
