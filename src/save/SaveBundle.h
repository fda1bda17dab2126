#pragma once
// SaveBundle: a zone's four save parts as one text the player can keep or
// move to another device (export), and the way back in (import).
//
//   "XYEXPORT" version "." crc32 (8 hex digits of the rest) "." Base64 of
//   the sealed container (the save pass phrase, as the files) of the
//   zlib-compressed JSON: {"v", "zone", "at", "when", "dj", "gq", "zl", "parts"}
//
// The checksum tells a damaged text (a character lost in a chat app) from a
// bundle sealed with another pass phrase, which the container refuses.
// Importing checks everything first and applies all four parts together, or
// none; the files it replaces stay beside the saves, restorable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace xiyou {

class GameSaves;

struct BundleSummary {
    int version = 0;
    std::string zone;             // "" first zone, "1" second: where it was exported
    std::int64_t exportedAt = 0;  // Unix seconds
    std::string when;             // the local date and time of the export, as shown
    double level = 0;
    std::string stage;  // "3-4"
    double combatPower = 0;
};

// A bundle read and checked, ready to apply.
struct SaveBundle {
    BundleSummary summary;
    std::string parts[4];  // the JSON texts of info, inventory, bar, tasks
};

class SaveBundleCodec {
public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxText = 8u << 20;  // what any real bundle stays under

    // The current zone's four parts as a bundle.
    static std::optional<std::string> exportZone(GameSaves& saves, const BundleSummary& summary);
    // Reads and checks a bundle: nothing, and the player's message in
    // `error`, when it is damaged, of another version, sealed with another
    // pass phrase or holds parts of the wrong shape.
    static std::optional<SaveBundle> read(GameSaves& saves, const std::string& text,
                                          std::string& error);
    // Applies the four parts to the current zone's files and memory together.
    // The files replaced are kept as NAME.before-import-<time>; `kept` lists
    // them. False (nothing changed) when the write failed.
    static bool apply(GameSaves& saves, const SaveBundle& bundle, std::int64_t now,
                      std::vector<std::filesystem::path>& kept, std::string& error);
    // The text of a bundle holding `document` (the JSON text of the inner
    // object) exactly as it stands, framed and sealed as an export is. What
    // `read` must judge, whoever made it: the export, the tests and the fuzzer.
    static std::optional<std::string> sealDocument(GameSaves& saves, const std::string& document);
    // The file name an export is written under: "xiyou-export-<zone>-<date>-<time>.txt".
    static std::string fileName(int zoneNumber, const std::string& date, const std::string& time);
};

}  // namespace xiyou
