#pragma once
// Games on a data directory the test keeps, so that a second game (the next
// start) reads what the first one wrote.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Clock.h"
#include "flow/Game.h"
#include "support/TestGame.h"

namespace xiyou::testing {

inline std::unique_ptr<Game> gameOn(Clock& clock, const std::filesystem::path& dir,
                                    const std::string& passphrase = "testkey") {
    GameOptions o;
    o.seed = 7;
    o.dataDir = dir;
    o.settings.savePassphrase = passphrase;
    return std::make_unique<Game>(clock, std::move(o));
}

inline std::string slurpFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Names of the files in a directory that start with `prefix`.
inline int countFilesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

}  // namespace xiyou::testing
