#pragma once
// The game's settings: the game server's base URL, the save pass phrase, the
// frame rate and whether test controls are shown. Read from settings.ini in
// the data directory (`key = value` lines, `#` comments), the first two
// overridden by XIYOU_SERVER_URL and XIYOU_SAVE_PASSPHRASE.
#include <filesystem>
#include <string>

namespace xiyou {

struct Settings {
    static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:8089/";
    static constexpr const char* kDefaultPassphrase = "xiyouji";

    std::string serverUrl = kDefaultServerUrl;  // always ends with '/'
    std::string savePassphrase = kDefaultPassphrase;
    // Frames a second while the player touches the game (`fps`: 60 or 30).
    int fps = 60;
    // `dev_controls`: the screens' test controls are shown (default off).
    bool devControls = false;

    // Settings of the data directory plus the environment.
    static Settings load(const std::filesystem::path& dataDir);
    // Parses the text of a settings.ini into `s` (unknown keys are ignored).
    static void parseInto(Settings& s, const std::string& iniText);
};

}  // namespace xiyou
