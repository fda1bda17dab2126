// Fuzz target: what the game does with the game server's replies. The first
// byte picks what the game asked for (a download of the four parts, an upload,
// a login and the fishing rows); the rest, cut at each NUL, are the replies, in
// turn to the channels still waiting and then straight to the reply handlers.
// Whatever the server sends, nothing may crash, a download changes all four
// parts or none, and the zone's files read back whole afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "flow/Game.h"
#include "online/FakeHttpClient.h"
#include "online/OnlineClient.h"
#include "wiring/Screens.h"

namespace {

using namespace xiyou;

// One game for the whole run (the save key is derived once); every input
// starts from the same files.
struct World {
    World() {
        dir = std::filesystem::temp_directory_path() /
              ("xiyou-fuzz-reply-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameOptions o;
        o.seed = 7;
        o.dataDir = dir;
        o.settings.savePassphrase = "fuzzkey";
        game = std::make_unique<Game>(clock, std::move(o));
        registerScreens(*game);
        game->http = &http;
        game->saves.setZone("");
        game->saves.duqvshujv_all();
        game->ggInfo.playerData.uid = "1234567";  // logged in: uploads and downloads may start
        game->ggInfo.playerData.upwd = "7654321";
        game->saves.baocunshujv_info();
        game->saves.baocunshujv_daojulan();
        game->saves.baocunshujv_zhuangbeilan();
        game->saves.baocunshujv_renwu();
        if (!game->saves.flushSaves()) __builtin_trap();
        game->loop.handlerReturned();
    }
    ~World() {
        game->http = nullptr;
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    SettableClock clock;
    xiyou::testing::FakeHttpClient http;
    std::unique_ptr<Game> game;
};

World& world() {
    static World w;
    return w;
}

std::vector<std::string> repliesOf(std::string_view input) {
    std::vector<std::string> out;
    while (out.size() < 16) {
        const auto cut = input.find('\0');
        out.emplace_back(input.substr(0, cut));
        if (cut == std::string_view::npos) break;
        input.remove_prefix(cut + 1);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World& w = world();
    Game& g = *w.game;
    OnlineClient& client = *g.online;
    const OnlineAccount acc{"1234567", "7654321"};
    // The parts only a download replaces (a login also writes the account into the record).
    const auto parts = [&g] {
        return g.saves.serialiseDaojvlan() + '\n' + g.saves.serialiseZhuangbeilan() + '\n' +
               g.saves.serialiseRenwu();
    };
    const std::string before = parts();

    switch (data[0] % 3) {
        case 0:
            client.download(acc);
            break;
        case 1:
            client.upload(acc);
            break;
        default:
            client.dl(acc);
            client.phbRows();
            break;
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    bool applied = false;
    Lifetime life;
    client.signalDownloadApplied.connect(life.guard(), [&] { applied = true; });
    const HttpChannel order[] = {HttpChannel::One, HttpChannel::Two, HttpChannel::Three,
                                 HttpChannel::Four, HttpChannel::Board};
    std::size_t next = 0;
    for (const std::string& reply : repliesOf(input)) {
        while (next < std::size(order) && !w.http.waiting(order[next])) ++next;
        if (next < std::size(order)) {
            w.http.answer(order[next++], reply);
        } else if (!reply.empty() && reply[0] == '#') {
            client.boardReply(reply.substr(1));
        } else {
            client.generalReply(reply);
        }
        g.loop.handlerReturned();
    }
    // Whatever is left hanging runs into its time-out, so the next input starts clean.
    g.loop.advance(OnlineClient::kRequestTimeout + 1);
    g.loop.handlerReturned();
    if (client.syncing()) __builtin_trap();
    if (!applied && parts() != before) __builtin_trap();  // a half download

    // The files read back whole, and the next input starts from the same record.
    if (!g.saves.flushSaves()) __builtin_trap();
    g.saves.duqvshujv_all();
    for (int f = 0; f < kSaveFileCount; ++f) {
        if (g.saves.lastLoad(static_cast<SaveFile>(f)).state != SaveLoadReport::State::Good)
            __builtin_trap();
    }
    if (applied) {
        // The hero of this device again, logged in.
        g.ggInfo.playerData = PlayerRecord{};
        g.ggInfo.playerData.uid = acc.uid;
        g.ggInfo.playerData.upwd = acc.upwd;
        g.saves.baocunshujv_info();
        g.saves.flushSaves();
        g.loop.handlerReturned();
    }
    return 0;
}
