#pragma once
// OnlineClient: the game's side of the game-server protocol. Builds every
// request (keys in the server's order, values percent-encoded), sends it on
// its channel through the game's HttpClient, and reacts to the replies of the
// general handler and of the leaderboard's. One per game, owned by Game; the
// online screens call it and listen to its signals.
//
// Guards the protocol itself has no answer for:
// - every request gives up after kRequestTimeout ("请求超时"), so a stalled
//   server never blocks its channel;
// - upload and download share one part count, so only one of them runs at a
//   time ("正在同步，请稍候");
// - a download is held aside until all four parts arrived and parsed into
//   the right shapes; then all four change together and are written to disk
//   before the player is told it worked (the four files they replace are
//   kept as NAME.before-download, an absent one as an empty copy, so that
//   the undo brings back exactly what was there), or nothing changes;
// - every request that ends without its answer (no connection, an error
//   status, a reply no handler knows, the time-out) ends with a tip.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Loop.h"
#include "engine/Signal.h"
#include "online/HttpClient.h"

namespace xiyou {

class Game;

struct OnlineAccount {
    std::string uid;
    std::string upwd;
};

// One row of the daily fishing list, as a leaderboard reply gives it.
struct FishBoardRow {
    int row = 0;           // 1 upwards
    std::string name;      // "小虾米" when the server sent none
    std::string quality;   // shown as "鱼品质：" + quality
    std::string portrait;  // head index as text; "" keeps the row's portrait
};

class OnlineClient {
public:
    static constexpr double kRequestTimeout = 15.0;
    // What the player is told when a request fails without a reply of the
    // protocol: no connection, or a server that answers with an error or
    // with something no handler knows.
    static constexpr const char* kUnreachable = "无法连接服务器，请稍后再试";
    static constexpr const char* kServerError = "服务器出现错误！";
    static constexpr const char* kChannelsBusy = "上一个请求尚未完成，请稍候";
    static constexpr const char* kBackupSuffix = ".before-download";
    // The four save parts, in the order of their channels 1 to 4.
    static constexpr std::array<const char*, 4> kParts = {"info", "djl", "zbl", "rw"};

    explicit OnlineClient(Game& game);
    ~OnlineClient();
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    // --- the requests; each returns false when it could not be sent ---
    bool zc(const OnlineAccount& a);   // register
    bool dl(const OnlineAccount& a);   // log in
    bool da(const OnlineAccount& a);   // the stored copy's level
    bool phbTab();                     // a leaderboard tab press
    bool phbRows();                    // the fishing rows
    bool dy2(const OnlineAccount& a);  // today's fishing score
    // The four uploads / downloads at once. False (and a tip) while another
    // upload or download runs, or when not all four could be sent.
    bool upload(const OnlineAccount& a);
    bool download(const OnlineAccount& a);
    bool syncing() const { return sync_ != Sync::None; }
    // `xzdasl`: parts counted in the current upload or download.
    int xzdasl = 0;

    // The fishing text sent as `inpa` (before Base64).
    std::string fishScoreText(const OnlineAccount& a) const;
    // The JSON text of a part (0 info, 1 djl, 2 zbl, 3 rw) as memory holds it now.
    std::string partText(int part) const;
    // The upload body: the part's JSON text written as a string literal.
    static std::string uploadBody(const std::string& jsonText);
    // A random account name or password: 1000000 to 10999999 (7 or 8 digits),
    // from the system's secure generator.
    static std::string randomAccountNumber();
    // The name of one upload (16 random hex digits), sent with its four
    // parts as the query key `u`: the server keeps the parts of one upload
    // together. Servers that do not know the key ignore it.
    static std::string uploadName();

    // The four files the last download replaced, put back and read again.
    // False when there is no such copy (it is used once).
    bool restoreBeforeDownload();
    bool hasBackupBeforeDownload() const;

    // --- what the screens react to ---
    Signal<const std::string&, double> signalMsg;     // a tip
    Signal<bool> signalControlsShown;                 // upload, download, stored-copy label
    Signal<const std::string&> signalYCDXinXi;        // the stored-copy label's text
    Signal<> signalRegistered;                        // "zccg": hide the register button
    Signal<> signalLoggedIn;                          // "dlcg": close the account popup
    Signal<const OnlineAccount&> signalAccountDrawn;  // "cfzc": the fresh account
    Signal<const FishBoardRow&> signalFishRow;
    Signal<> signalDownloadApplied;
    // A request (or a whole upload or download) ended without the answer it
    // waited for; its tip was given. The screens leave their waiting state.
    Signal<const std::string&> signalRequestFailed;

    // The tips also go to the online screen the player opened last (it
    // shows them as the city's floating tip).
    void setTipSink(Guard owner, std::function<void(const std::string&)> sink) {
        sinkOwner_ = std::move(owner);
        sink_ = std::move(sink);
    }

    // The reply handlers (public for the tests of the exact texts). False
    // when the body is none the protocol knows.
    bool generalReply(const std::string& body);
    bool boardReply(const std::string& body);

private:
    enum class Sync { None, Upload, Download };

    std::string url(const char* path,
                    const std::vector<std::pair<std::string, std::string>>& keys) const;
    std::vector<std::pair<std::string, std::string>> accountKeys(const OnlineAccount& a) const;
    // Sends on the channel with the time-out; `board` picks the handler.
    // `quiet`: a reply the handlers do not know is no failure (the
    // leaderboard tab's request has no answer of its own).
    bool send(HttpChannel ch, HttpRequest req, bool board, int part = -1, bool quiet = false);
    void finished(HttpChannel ch, const HttpReply& reply, bool board, int part, bool quiet);
    // A request ended without its answer: told at once, or at the end of
    // the upload or download it belongs to (one tip for the four parts).
    void requestFailed(const std::string& text, int part);
    void partFinished(int part);
    bool channelsFree();
    void storeAccount(const OnlineAccount& a);
    void applyDownload();
    void tip(const std::string& text) {
        if (sync_ != Sync::None) syncTold_ = true;
        signalMsg.emit(text, 0);
        if (sink_ && sinkOwner_.alive()) sink_(text);
    }

    Game& game_;
    Lifetime life_;
    Guard sinkOwner_;
    std::function<void(const std::string&)> sink_;
    std::array<TaskId, kHttpChannelCount> timeouts_{};
    // The account of the last register/login sent: the fields' account.
    OnlineAccount sent_;
    Sync sync_ = Sync::None;
    std::array<bool, 4> partPending_{};
    std::string syncFailure_;  // the first failure of the running upload or download
    bool syncTold_ = false;    // a reply of the running one already told the player
    std::array<std::optional<nlohmann::ordered_json>, 4> held_;
};

}  // namespace xiyou
