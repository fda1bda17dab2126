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
//   the right shapes; then all four change together (and the four files they
//   replace are kept as NAME.before-download), or nothing changes.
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

    // The tips also go to the online screen the player opened last (it
    // shows them as the city's floating tip).
    void setTipSink(Guard owner, std::function<void(const std::string&)> sink) {
        sinkOwner_ = std::move(owner);
        sink_ = std::move(sink);
    }

    // The reply handlers (public for the tests of the exact texts).
    void generalReply(const std::string& body);
    void boardReply(const std::string& body);

private:
    enum class Sync { None, Upload, Download };

    std::string url(const char* path,
                    const std::vector<std::pair<std::string, std::string>>& keys) const;
    std::vector<std::pair<std::string, std::string>> accountKeys(const OnlineAccount& a) const;
    // Sends on the channel with the time-out; `board` picks the handler.
    bool send(HttpChannel ch, HttpRequest req, bool board, int part = -1);
    void finished(HttpChannel ch, const HttpReply& reply, bool board, int part);
    void partFinished(int part);
    bool channelsFree();
    void storeAccount(const OnlineAccount& a);
    void applyDownload();
    void tip(const std::string& text) {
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
    std::array<std::optional<nlohmann::ordered_json>, 4> held_;
};

}  // namespace xiyou
