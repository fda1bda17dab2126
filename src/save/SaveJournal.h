#pragma once
// SaveJournal: the roll-forward journal that makes the files of one commit
// change together. It holds the complete new content of every file of the
// commit and ends in a BLAKE2b checksum over everything before it; only a
// journal that parses to its end and whose checksum matches is complete.
//
//   "XYJR" | version (1) | count (u32) | { name length (u32) | name | size (u64) | bytes }*
//   | checksum (32)
//
// Names are bare file names of the save directory; anything else makes the
// journal invalid, so a damaged journal can never write outside it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class SaveJournal {
public:
    static constexpr const char* kFileName = "save-journal.bin";

    struct Entry {
        std::string name;   // bare file name in the save directory
        std::string bytes;  // the file's complete new content
    };

    static std::string encode(const std::vector<Entry>& entries);
    // The entries of a complete journal, or nothing.
    static std::optional<std::vector<Entry>> decode(std::string_view bytes);
    static bool validName(std::string_view name);
};

}  // namespace xiyou
