#pragma once
// The support commands of xiyou-server: list the kept versions of a player's
// cloud copy, and make an earlier one current again (to undo an upload that
// overwrote the player's progress with an older or empty save).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "Store.h"

namespace xiyou {

// Prints every kept version (time, size, level, parts) of the account's zone,
// or of all its zones. Returns the process exit code.
int printHistory(Store& store, const std::string& account, const std::optional<std::string>& zone,
                 std::ostream& out, std::ostream& err);

// Makes the state of `version` of the zone current again as a new version.
int restoreVersion(Store& store, const std::string& account, const std::string& zone,
                   std::int64_t version, std::int64_t now, std::ostream& out, std::ostream& err);

}  // namespace xiyou
