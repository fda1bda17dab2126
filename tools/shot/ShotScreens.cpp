#include "ShotScreens.h"

#include <fstream>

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

// The start screen telling of a player record that could not be read and was
// set aside, and of a task file with one broken entry.
std::string shotSaveNotice(ShotDriver& d) {
    d.run(0.35);
    const auto dir = d.game().dataDir;
    std::ofstream(dir / "save-info.json", std::ios::binary) << "damaged";
    std::ofstream(dir / "save-rw.json", std::ios::binary) << R"("[[\"杀敌数\",{\"num\":\"x\"}]]")";
    if (!d.press("btnQu1")) return "the start screen has no button btnQu1";
    d.run(0.3);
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
// ShotCity.cpp: the city's own popups, and what a city button opens.
std::string shotCityPopup(ShotDriver& d, const std::string& which);
std::string shotCityButton(ShotDriver& d, const std::string& button);
std::vector<std::pair<std::string, std::string>> cityButtonsForShots();

const std::vector<ShotScreen>& shotScreens() {
    static const std::vector<ShotScreen> kScreens = [] {
        std::vector<ShotScreen> list = {
            {"start", "the start screen after its first loading tick", shotStart},
            {"privacy", "the start screen with the privacy policy open", shotPrivacy},
            {"savenotice", "the start screen telling of a save that was set aside", shotSaveNotice},
            {"pause", "the main city with the pause menu open", shotPause},
            {"battle", "a battle mid-fight: the hero's whirlwind lands", shotBattle},
            {"city", "the main city of a player some days in", shotCity},
            {"idle", "the idle map mid-battle, the hero's team on the field", shotIdle},
        };
        const std::pair<const char*, const char*> popups[] = {
            {"offline", "the offline reward after a night away"},
            {"welcome", "the welcome panel"},
            {"guide", "the guide popup over the welcome panel"},
            {"boss", "the stage-boss popup over the idle map"},
            {"about", "the pause menu's about popup"},
        };
        for (const auto& [name, what] : popups) {
            const std::string which = name;
            list.push_back({std::string("city-") + name, what,
                            [which](ShotDriver& d) { return shotCityPopup(d, which); }});
        }
        for (const auto& [button, caption] : cityButtonsForShots()) {
            list.push_back({"city-" + button, "what the city button " + caption + " opens",
                            [b = button](ShotDriver& d) { return shotCityButton(d, b); }});
        }
        return list;
    }();
    return kScreens;
}

const ShotScreen* findShotScreen(const std::string& name) {
    for (const ShotScreen& s : shotScreens()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

}  // namespace xiyou
