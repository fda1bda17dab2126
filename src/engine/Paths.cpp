/*
 * Picks the user data directory from the environment, falling back to the working directory, and
 * tries to create it on each call.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <system_error>

namespace xiyou {

std::filesystem::path userDataDir() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* d = std::getenv("XIYOU_DATA_DIR"); d && *d) {
        dir = d;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        dir = fs::path(x) / "xiyou";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = fs::path(h) / ".local" / "share" / "xiyou";
    } else {
        dir = fs::current_path() / "xiyou-data";
    }
    // With an error code a failed creation does not throw; the path is returned regardless.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace xiyou
