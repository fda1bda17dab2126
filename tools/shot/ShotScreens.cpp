#include "ShotScreens.h"

namespace xiyou {

namespace {

// The start screen once its loading label has moved one step.
std::string shotStart(ShotDriver& d) {
    d.run(0.35);
    return {};
}

// The start screen with the privacy policy open.
std::string shotPrivacy(ShotDriver& d) {
    d.run(0.35);
    if (!d.press("btnYSCL")) return "the start screen has no button btnYSCL";
    d.run(0.2);
    return {};
}

// The main city (first zone) with the pause menu open.
std::string shotPause(ShotDriver& d) {
    d.run(0.35);
    if (!d.press("btnQu1")) return "the start screen has no button btnQu1";
    if (!d.waitForScreen(ScreenId::MainGame)) return "the main city did not open";
    d.run(0.5);
    if (!d.press("TextureButton")) return "the main city has no pause button TextureButton";
    d.run(0.4);
    return {};
}

}  // namespace

std::string shotBattle(ShotDriver& d);  // ShotBattle.cpp
std::string shotCity(ShotDriver& d);    // ShotCity.cpp
std::string shotIdle(ShotDriver& d);    // ShotCity.cpp
std::string shotCloud(ShotDriver& d);         // ShotOnline.cpp
std::string shotCloudAccount(ShotDriver& d);  // ShotOnline.cpp
std::string shotCloudConfirm(ShotDriver& d);  // ShotOnline.cpp
std::string shotLeaderboard(ShotDriver& d);   // ShotOnline.cpp
std::string shotFishing(ShotDriver& d);       // ShotOnline.cpp

const std::vector<ShotScreen>& shotScreens() {
    static const std::vector<ShotScreen> kScreens = {
        {"start", "the start screen after its first loading tick", shotStart},
        {"privacy", "the start screen with the privacy policy open", shotPrivacy},
        {"pause", "the main city with the pause menu open", shotPause},
        {"battle", "a battle mid-fight: the hero's whirlwind lands", shotBattle},
        {"city", "the main city of a player some days in", shotCity},
        {"idle", "the idle map mid-battle, the hero's team on the field", shotIdle},
        {"cloud", "the cloud save of a logged-in player, a stored copy shown", shotCloud},
        {"cloud-account", "the cloud save without an account: the account popup",
         shotCloudAccount},
        {"cloud-confirm", "the cloud save's download confirmation", shotCloudConfirm},
        {"leaderboard", "the leaderboard on its daily fishing tab, ten rows", shotLeaderboard},
        {"fishing", "fishing with the line out and the bite on", shotFishing},
    };
    return kScreens;
}

const ShotScreen* findShotScreen(const std::string& name) {
    for (const ShotScreen& s : shotScreens()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

}  // namespace xiyou
