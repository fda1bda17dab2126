#include "engine/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace xiyou {

namespace {
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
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
        const std::string value = trim(line.substr(eq + 1));
        if (key == "server_url" && !value.empty()) s.serverUrl = withSlash(value);
        if (key == "save_passphrase" && !value.empty()) s.savePassphrase = value;
        if (key == "fps" && (value == "60" || value == "30")) s.fps = std::stoi(value);
        if (key == "dev_controls") {
            s.devControls = value == "1" || value == "true" || value == "on" || value == "yes";
        }
    }
}

Settings Settings::load(const std::filesystem::path& dataDir) {
    Settings s;
    std::ifstream f(dataDir / "settings.ini");
    if (f) {
        std::stringstream buf;
        buf << f.rdbuf();
        parseInto(s, buf.str());
    }
    if (const char* u = std::getenv("XIYOU_SERVER_URL"); u && *u) s.serverUrl = withSlash(u);
    if (const char* p = std::getenv("XIYOU_SAVE_PASSPHRASE"); p && *p) s.savePassphrase = p;
    return s;
}

}  // namespace xiyou
