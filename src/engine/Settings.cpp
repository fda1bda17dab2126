/*
 * Turns the text of settings.ini into a Settings value and back. Loading starts from the defaults,
 * lays the file over them through parseInto, then the environment over both, so the last source
 * that gives a value wins. Saving reads the file as it stands, has updatedText swap in the current
 * values and puts the result in place by a rename. keyOf applies the same line tests as parseInto,
 * so both agree on which lines hold a key.
 */
#include "engine/Settings.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace xiyou {

namespace {
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// An empty url stays empty; a url that already ends in a slash does not get a second one.
std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// The match is exact and case-sensitive: "on" is true, while "ON" and an empty value are false.
bool truthy(const std::string& value) {
    return value == "1" || value == "true" || value == "on" || value == "yes";
}

// A whole number 0..100, else nothing.
std::optional<int> percent(const std::string& value) {
    // At most three characters keeps v at 999 or less, so it cannot overflow. "85" runs 8, then 8
    // * 10 + 5 = 85; "070" gives 70, but "0100" is refused for its length.
    if (value.empty() || value.size() > 3) return std::nullopt;
    int v = 0;
    for (const char ch : value) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
    }
    if (v > 100) return std::nullopt;
    return v;
}

// The key of a `key = value` line, else "".
std::string keyOf(const std::string& rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') return {};
    const auto eq = line.find('=');
    if (eq == std::string::npos) return {};
    return trim(line.substr(0, eq));
}
}  // namespace

void Settings::parseInto(Settings& s, const std::string& iniText) {
    std::istringstream in(iniText);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        // Only the first '=' splits the line: "a = b=c" gives the key a and the value b=c.
        const std::string value = trim(line.substr(eq + 1));
        // Lines apply in file order, so the last valid one for a key wins. Except for the three
        // on/off keys, a value that fails its test leaves the field as it was.
        if (key == "server_url" && !value.empty()) s.serverUrl = withSlash(value);
        if (key == "save_passphrase" && !value.empty()) s.savePassphrase = value;
        // Only "60" and "30" get as far as std::stoi, so it cannot throw here.
        if (key == "fps" && (value == "60" || value == "30")) s.fps = std::stoi(value);
        if (key == "dev_controls") s.devControls = truthy(value);
        if (key == "battery") s.battery = truthy(value);
        if (key == "mute") s.mute = truthy(value);
        if (key == "music_volume") s.musicVolume = percent(value).value_or(s.musicVolume);
        if (key == "effect_volume") s.effectVolume = percent(value).value_or(s.effectVolume);
    }
}

std::string Settings::updatedText(const std::string& iniText, const Settings& s) {
    std::vector<std::pair<std::string, std::string>> keys{
        {"fps", std::to_string(s.fps)},
        {"battery", s.battery ? "on" : "off"},
        {"music_volume", std::to_string(s.musicVolume)},
        {"effect_volume", std::to_string(s.effectVolume)},
        {"mute", s.mute ? "on" : "off"},
    };
    // Runs parallel to keys by index; what is still false after the walk through the file is
    // appended at the end.
    std::vector<bool> written(keys.size(), false);
    std::string out;
    std::istringstream in(iniText);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = keyOf(line);
        bool replaced = false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (key != keys[i].first) continue;
            // A key given twice keeps one line, the first.
            if (!written[i]) out += keys[i].first + " = " + keys[i].second + "\n";
            written[i] = true;
            replaced = true;
        }
        if (!replaced) out += line + "\n";
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!written[i]) out += keys[i].first + " = " + keys[i].second + "\n";
    }
    return out;
}

bool Settings::save(const std::filesystem::path& dataDir) const {
    const auto path = dataDir / "settings.ini";
    std::string before;
    if (std::ifstream f(path); f) {
        std::stringstream buf;
        buf << f.rdbuf();
        before = buf.str();
    }
    // The error of create_directories is not looked at: if the directory is missing, opening the
    // temp file fails and returns false.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto temp = dataDir / "settings.ini.tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << updatedText(before, *this);
        // Flushing brings a failed write to light before the rename, so the old settings.ini is
        // replaced only by a complete text. The block then closes the file, which Windows needs
        // before a rename.
        f.flush();
        if (!f) return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

Settings Settings::load(const std::filesystem::path& dataDir) {
    Settings s;
    std::ifstream f(dataDir / "settings.ini");
    if (f) {
        std::stringstream buf;
        buf << f.rdbuf();
        parseInto(s, buf.str());
    }
    // A variable that is set but empty counts as not set.
    if (const char* u = std::getenv("XIYOU_SERVER_URL"); u && *u) s.serverUrl = withSlash(u);
    if (const char* p = std::getenv("XIYOU_SAVE_PASSPHRASE"); p && *p) s.savePassphrase = p;
    return s;
}

}  // namespace xiyou
