/*
 * Holds the table of screens that can be drawn and looks up a row by name. The first call to
 * shotScreens builds the table: the hand-written rows, then the city popups, the stills and a row
 * for each city button that cityButtonsForShots returns. A row joins a name and a description to a
 * function that prepares the game through a driver and returns an empty string, or the reason it
 * failed. The start-screen and pause-menu preparations live here; most others are defined in
 * sibling files and declared by hand below.
 */
#include "ShotScreens.h"

#include <fstream>

#include "wiring/Stills.h"

namespace xiyou {

namespace {

// The start screen once its loading label has moved one step.
std::string shotStart(ShotDriver& d) {
    // About 21 frames, with nothing pressed, so the picture shows the screen the game starts on.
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
    // Both files must be complete before btnQu1 is pressed. Each stream is a temporary that dies
    // at the end of its statement, which flushes and closes the file; a named stream could still
    // hold its text in a buffer at the press.
    std::ofstream(dir / "save-info.json", std::ios::binary) << "damaged";
    // The raw literal keeps its outer quotes and backslashes, so the file holds a single JSON
    // string whose text is itself a JSON array. Inside it, num is the text x where a number would
    // be expected.
    std::ofstream(dir / "save-rw.json", std::ios::binary) << R"("[[\"杀敌数\",{\"num\":\"x\"}]]")";
    if (!d.press("btnQu1")) return "the start screen has no button btnQu1";
    d.run(0.3);
    return {};
}

// The main city (first zone) with the pause menu open.
std::string shotPause(ShotDriver& d) {
    d.run(0.35);
    if (!d.press("btnQu1")) return "the start screen has no button btnQu1";
    // Waits up to the default 5 s for the change to finish, not just for the id to match, so the
    // pause button is looked for in a settled city.
    if (!d.waitForScreen(ScreenId::MainGame)) return "the main city did not open";
    d.run(0.5);
    if (!d.press("TextureButton")) return "the main city has no pause button TextureButton";
    d.run(0.4);
    return {};
}

// Continues from the open pause menu. A failure in shotPause is handed on unchanged, so the
// message names the step that really failed.
std::string shotSettings(ShotDriver& d) {
    if (std::string why = shotPause(d); !why.empty()) return why;
    if (!d.press("btnSheZhi")) return "the pause menu has no settings button btnSheZhi";
    d.run(0.4);
    return {};
}

}  // namespace

// These declarations stand in for headers. A parameter list that differs from the definition
// declares another overload, and the mistake shows up only at link time.
std::string shotBattle(ShotDriver& d);  // ShotBattle.cpp
std::string shotCity(ShotDriver& d);    // ShotCity.cpp
std::string shotIdle(ShotDriver& d);    // ShotCity.cpp
// ShotCity.cpp: the city's own popups, and what a city button opens.
std::string shotCityPopup(ShotDriver& d, const std::string& which);
std::string shotCityButton(ShotDriver& d, const std::string& button);
// Rows of the city's table that carry an action are left out, so the last loop below makes no
// picture for them.
std::vector<std::pair<std::string, std::string>> cityButtonsForShots();
std::string shotLingShou(ShotDriver& d);        // ShotCompanions.cpp
std::string shotPeiYang(ShotDriver& d);         // ShotCompanions.cpp
std::string shotXiLian(ShotDriver& d);          // ShotCompanions.cpp
std::string shotLingWu(ShotDriver& d);          // ShotCompanions.cpp
std::string shotHuoBan(ShotDriver& d);          // ShotCompanions.cpp
std::string shotZhanDouChongWu(ShotDriver& d);  // ShotCompanions.cpp
// ShotActivities.cpp
std::string shotActivity(ShotDriver& d, const std::string& name);
std::string shotBag(ShotDriver& d);           // ShotInventory.cpp
std::string shotBagEmpty(ShotDriver& d);      // ShotInventory.cpp
std::string shotBagDecompose(ShotDriver& d);  // ShotInventory.cpp
std::string shotBagSettings(ShotDriver& d);   // ShotInventory.cpp
std::string shotBagBin(ShotDriver& d);        // ShotInventory.cpp
std::string shotMail(ShotDriver& d);          // ShotInventory.cpp
// ShotGrowth.cpp
std::string shotAttributes(ShotDriver& d);
std::string shotSkills(ShotDriver& d);
std::string shotTreasures(ShotDriver& d);
std::string shotAscension(ShotDriver& d);
std::string shotTitles(ShotDriver& d);
std::string shotPortraits(ShotDriver& d);
std::string shotRename(ShotDriver& d);
std::string shotCloud(ShotDriver& d);         // ShotOnline.cpp
// Runs up to 120 s of game time, about 7200 frames, until the battle ends, and fails if it was
// lost. A change to the battle rules or to the seasoned hero can therefore break this picture.
std::string shotIdleWon(ShotDriver& d);       // ShotCity.cpp
std::string shotLongName(ShotDriver& d);      // ShotCity.cpp
std::string shotCloudAccount(ShotDriver& d);  // ShotOnline.cpp
std::string shotCloudConfirm(ShotDriver& d);  // ShotOnline.cpp
std::string shotLeaderboard(ShotDriver& d);   // ShotOnline.cpp
// Takes the picture a fixed 14.3 s after the line goes out and doesn't test for the bite, so new
// fishing timings need a new number there.
std::string shotFishing(ShotDriver& d);       // ShotOnline.cpp

// The table lives until the program ends and can't be changed after it is built, so references and
// row pointers taken from it stay valid.
const std::vector<ShotScreen>& shotScreens() {
    // The lambda is called on the spot, which lets loops fill the vector and still leaves it
    // const.
    static const std::vector<ShotScreen> kScreens = [] {
        // A preparation that takes only the driver is named directly. shotActivity also needs a
        // name, so its rows wrap it in a small lambda; the name there must be one that
        // shotActivity accepts.
        std::vector<ShotScreen> list = {
            {"start", "the start screen after its first loading tick", shotStart},
            {"privacy", "the start screen with the privacy policy open", shotPrivacy},
            {"savenotice", "the start screen telling of a save that was set aside", shotSaveNotice},
            {"pause", "the main city with the pause menu open", shotPause},
            {"settings", "the pause menu's settings: volumes, mute, frame rate, battery mode",
             shotSettings},
            {"battle", "a battle mid-fight: the hero's whirlwind lands", shotBattle},
            {"city", "the main city of a player some days in", shotCity},
            {"idle", "the idle map mid-battle, the hero's team on the field", shotIdle},
            {"idle-won", "the idle map just after a won battle: the victory and reward texts",
             shotIdleWon},
            {"city-longname", "the main city of a hero with a ten-character name", shotLongName},
            {"cloud", "the cloud save of a logged-in player, a stored copy shown", shotCloud},
            {"cloud-account", "the cloud save without an account: the account popup",
             shotCloudAccount},
            {"cloud-confirm", "the cloud save's download confirmation", shotCloudConfirm},
            {"leaderboard", "the leaderboard on its daily fishing tab, ten rows", shotLeaderboard},
            {"fishing", "fishing with the line out and the bite on", shotFishing},
            {"attributes", "the attributes screen, a point just put on physique", shotAttributes},
            {"skills", "the skill popup with 烈风卷 chosen", shotSkills},
            {"treasures", "the treasure popup with 番天印 chosen", shotTreasures},
            {"ascension", "the ascension popup", shotAscension},
            {"titles", "the titles popup, four titles unlocked", shotTitles},
            {"portraits", "the head-portrait popup, one head picked", shotPortraits},
            {"rename", "the rename popup", shotRename},
            {"bag", "the bag of a player some days in, a locked piece selected", shotBag},
            {"bag-empty", "the bag with nothing in it", shotBagEmpty},
            {"bag-decompose", "the bag's decompose-all confirmation", shotBagDecompose},
            {"bag-settings", "the bag's decompose settings for drops", shotBagSettings},
            {"bag-bin", "the bag's recycle bin after a discard and a decompose", shotBagBin},
            {"mail", "the mailbox with a message and two overflowed items", shotMail},
            {"huodong", "the events panel part-way through a day",
             [](ShotDriver& d) { return shotActivity(d, "huodong"); }},
            {"shijieboss", "the world-boss popup with its 21 difficulties",
             [](ShotDriver& d) { return shotActivity(d, "shijieboss"); }},
            {"zhuagui", "the ghost-catching popup counting down",
             [](ShotDriver& d) { return shotActivity(d, "zhuagui"); }},
            {"baotu", "the treasure-map popup counting down",
             [](ShotDriver& d) { return shotActivity(d, "baotu"); }},
            {"liandanlu", "the alchemy furnace",
             [](ShotDriver& d) { return shotActivity(d, "liandanlu"); }},
            {"wushentan", "the tower's floor select, the first floors won",
             [](ShotDriver& d) { return shotActivity(d, "wushentan"); }},
            {"lipinma", "the gift-code popup",
             [](ShotDriver& d) { return shotActivity(d, "lipinma"); }},
            {"tujian", "the equipment handbook",
             [](ShotDriver& d) { return shotActivity(d, "tujian"); }},
            {"chengjiu", "the achievements, stage goals claimable",
             [](ShotDriver& d) { return shotActivity(d, "chengjiu"); }},
            {"lingshou", "the pet screen with a re-rolled pet chosen", shotLingShou},
            {"peiyang", "the pet aptitude popup with a pill chosen", shotPeiYang},
            {"xilian", "the pet re-roll popup with a colour picked", shotXiLian},
            {"lingwu", "the pet skill popup with a book chosen", shotLingWu},
            {"huoban", "the partner screen with a deployed partner chosen", shotHuoBan},
            {"chongwuzhandou", "an idle battle with re-rolled pets fighting in their colours",
             shotZhanDouChongWu},
        };
        // Each name here needs a branch of the same name in shotCityPopup. One without a branch is
        // still listed, and fails with "no such popup" only when it is prepared.
        const std::pair<const char*, const char*> popups[] = {
            {"offline", "the offline reward after a night away"},
            {"welcome", "the welcome panel"},
            {"guide", "the guide popup over the welcome panel"},
            {"boss", "the stage-boss popup over the idle map"},
            {"about", "the pause menu's about popup"},
        };
        for (const auto& [name, what] : popups) {
            // The callback outlives this loop, so it keeps its own copy of the name. The prefix
            // belongs to the row alone: the row is "city-offline", but shotCityPopup receives
            // "offline".
            const std::string which = name;
            list.push_back({std::string("city-") + name, what,
                            [which](ShotDriver& d) { return shotCityPopup(d, which); }});
        }
        // The stills the browser page stages too (index.html?still=NAME): the same
        // moment of the same game, for comparing the two pictures.
        for (const Still& still : stills()) {
            // Only the name is captured, and stageStill gets it without the "still-" prefix when
            // the row is prepared. No frames are run here, so the moment shown is exactly the one
            // stageStill leaves.
            list.push_back({"still-" + still.name, still.what + " (also staged by the page)",
                            [n = still.name](ShotDriver& d) { return stageStill(d.game(), n); }});
        }
        // These rows share the "city-" prefix with the popups above. Should a button and a popup
        // ever have the same name, findShotScreen would return the popup, because it was added
        // first.
        for (const auto& [button, caption] : cityButtonsForShots()) {
            list.push_back({"city-" + button, "what the city's " + caption + " opens",
                            [b = button](ShotDriver& d) { return shotCityButton(d, b); }});
        }
        return list;
    }();
    return kScreens;
}

// Compares whole names, case included, from the front, and returns the first match. An unknown
// name gives null, which the caller must test for. The row belongs to the table, so it must not be
// deleted.
const ShotScreen* findShotScreen(const std::string& name) {
    for (const ShotScreen& s : shotScreens()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

}  // namespace xiyou
