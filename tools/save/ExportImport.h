#pragma once
// xiyou-save export / import: a zone's saves as one text and back, the same
// bundle the pause menu writes and reads.
#include <filesystem>
#include <optional>
#include <string>

namespace xiyou {

// Writes the zone's bundle to `out` (or the data directory, named by date)
// and prints where. 0 on success.
int exportZoneCommand(const std::filesystem::path& dir, const std::string& zone,
                      const std::optional<std::filesystem::path>& out);
// Checks the bundle in `file` and applies it to the zone, keeping the files
// it replaces. 0 on success, 1 when the bundle is refused, 2 on other errors.
int importZoneCommand(const std::filesystem::path& dir, const std::string& zone,
                      const std::filesystem::path& file);

}  // namespace xiyou
