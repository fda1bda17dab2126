#pragma once
// The game's settings: the game server's base URL, the save pass phrase, the
// frame rate, the battery mode, the sound and whether test controls are
// shown. Read from settings.ini in the data directory (`key = value` lines,
// `#` comments), the first two overridden by XIYOU_SERVER_URL and
// XIYOU_SAVE_PASSPHRASE. The settings screen writes back the keys it shows
// (`save`), leaving every other line of the file as it was.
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
    // `battery`: the rates of a resting game (30 fps, ambient motion at half
    // its rate) all the time, touched or not.
    bool battery = false;
    // `music_volume`, `effect_volume`: 0..100; `mute`: nothing plays.
    int musicVolume = 70;
    int effectVolume = 80;
    bool mute = false;

    // Settings of the data directory plus the environment.
    static Settings load(const std::filesystem::path& dataDir);
    // Parses the text of a settings.ini into `s` (unknown keys are ignored).
    static void parseInto(Settings& s, const std::string& iniText);
    // The text of a settings.ini with the keys the settings screen shows set
    // to `s` (their lines replaced, missing ones added at the end).
    static std::string updatedText(const std::string& iniText, const Settings& s);
    // Writes those keys into dataDir/settings.ini (atomically); false when
    // the file cannot be written (the settings still apply to this run).
    bool save(const std::filesystem::path& dataDir) const;
};

}  // namespace xiyou
