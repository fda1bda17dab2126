// xiyou-shot "cloud", "cloud-account", "cloud-confirm", "leaderboard" and
// "fishing": the online popups over the main city, with the server's replies
// played in, and fishing with the line out.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "ShotScreens.h"
#include "city/MapZhuCheng.h"
#include "online/HttpClient.h"
#include "online/OnlineClient.h"
#include "scene/SceneTree.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {

namespace {

// A transport that takes every request and never answers: the pictures play
// the replies in themselves.
class SilentHttp : public HttpClient {
public:
    bool send(HttpChannel, HttpRequest, Done) override { return true; }
    bool busy(HttpChannel) const override { return false; }
    void cancel(HttpChannel) override {}
    void poll() override {}
};

MapZhuCheng& onlineCity(ShotDriver& d, bool withAccount) {
    static SilentHttp silent;
    Game& game = d.game();
    game.http = &silent;
    seasonedHero(game);
    PlayerRecord& p = game.ggInfo.playerData;
    if (withAccount) {
        p.uid = "5831946";
        p.upwd = "2749163";
    }
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    return city;
}

}  // namespace

std::string shotCloud(ShotDriver& d) {
    MapZhuCheng& city = onlineCity(d, true);
    city.get<Button>("UIShuXingYunCunDang").press();
    d.run(0.1);
    d.game().online->generalReply("da|26");
    d.run(0.4);
    return {};
}

std::string shotCloudAccount(ShotDriver& d) {
    MapZhuCheng& city = onlineCity(d, false);
    city.get<Button>("UIShuXingYunCunDang").press();
    d.run(0.5);
    return {};
}

std::string shotCloudConfirm(ShotDriver& d) {
    MapZhuCheng& city = onlineCity(d, true);
    city.get<Button>("UIShuXingYunCunDang").press();
    d.run(0.1);
    d.game().online->generalReply("da|26");
    city.get<Button>("btnYCDXZ").press();
    d.run(0.4);
    return {};
}

std::string shotLeaderboard(ShotDriver& d) {
    MapZhuCheng& city = onlineCity(d, true);
    city.get<Button>("btnPaiHangBang").press();
    d.run(0.1);
    d.game().online->boardReply(
        "infody2|齐天小圣=1020=17|卷帘大将=1018=3|=1015=|天蓬元帅=1012=8|白龙=1009=21|"
        "金角=1007=5|银角=1006=6|红孩儿=1004=12|=1003=|牛魔王=1001=27");
    d.run(0.4);
    return {};
}

std::string shotFishing(ShotDriver& d) {
    MapZhuCheng& city = onlineCity(d, true);
    d.game().ggInfo.SetRenWu("每日钓鱼品质", 1012);
    city.openFeature("DiaoYuPopup");
    d.run(0.1);
    city.get<Button>("btnKSDY").press();
    d.run(14.3);  // every hint out, the last call to pull
    return {};
}

}  // namespace xiyou
