#include "testing/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace xiyou::testing {

TempDir::TempDir(const std::string& prefix) {
    // Short paths: PostgreSQL puts its socket here, and socket paths are short.
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace xiyou::testing
