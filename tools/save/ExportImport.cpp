/*
 * Carries one zone's saves out to a single text file and back in. Both directions build a Game on
 * the data directory, point it at the zone and load the saves before SaveBundleCodec touches them.
 * Export then seals a bundle with a short summary and writes it in one replace; import reads and
 * checks the bundle first and applies it only if that succeeded. Exit code 1 is kept for a refused
 * bundle, 2 for other failures.
 */
#include "ExportImport.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>

#include "engine/Clock.h"
#include "engine/Settings.h"
#include "flow/Game.h"
#include "rules/Numbers.h"
#include "save/AtomicFile.h"
#include "save/SaveBundle.h"

namespace xiyou {

namespace {

namespace fs = std::filesystem;

// The zone suffix goes into both the saves and gameGlobal.quHao, which export later copies into
// the summary. Both callers declare the clock before the game, so it is destroyed after it.
std::unique_ptr<Game> zoneGame(Clock& clock, const fs::path& dir, const std::string& zone) {
    GameOptions o;
    o.dataDir = dir;
    o.settings = Settings::load(dir);
    auto game = std::make_unique<Game>(clock, std::move(o));
    game->saves.setZone(GameSaves::zoneSuffix(zone));
    game->gameGlobal.quHao = GameSaves::zoneSuffix(zone);
    return game;
}

}  // namespace

int exportZoneCommand(const fs::path& dir, const std::string& zone,
                      const std::optional<fs::path>& out) {
    if (!fs::is_directory(dir)) {
        std::cerr << dir.string() << ": not a directory\n";
        return 2;
    }
    SystemClock clock;
    auto game = zoneGame(clock, dir, zone);
    game->saves.setReadOnly(true);  // an export changes nothing on disk
    // Must come before the summary is filled: level, stage and combat power are taken from the
    // player record this load fills.
    game->saves.duqvshujv_all();
    GgInfo& gg = game->ggInfo;
    const PlayerRecord& r = gg.playerData;
    const LocalDateTime t = clock.local();
    BundleSummary s;
    s.zone = game->gameGlobal.quHao;
    s.exportedAt = clock.unixSeconds();
    s.when = fmt::format("{}年{}月{}日 {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
    s.level = r.dj;
    s.stage = fmt::format("{}-{}", toInt64(r.gq1), toInt64(r.gq2));
    s.combatPower = gg.GetZhanLiZhi();
    const auto text = SaveBundleCodec::exportZone(game->saves, s);
    if (!text) {
        std::cerr << "xiyou-save: the bundle could not be sealed\n";
        return 2;
    }
    // Without an explicit path the name carries the time as six digits, so 9:05:07 becomes 090507.
    const fs::path file =
        out ? *out
            : dir / SaveBundleCodec::fileName(
                        zone == "2" ? 2 : 1, gg.GetTime(),
                        fmt::format("{:02}{:02}{:02}", t.hour, t.minute, t.second));
    IoError error;
    if (!AtomicFile::replace(file, *text, &error)) {
        std::cerr << file.string() << ": " << error.text << "\n";
        return 2;
    }
    std::cout << file.string() << ": level " << toInt64(s.level) << ", stage " << s.stage
              << ", power " << toInt64(s.combatPower) << "\n";
    return 0;
}

int importZoneCommand(const fs::path& dir, const std::string& zone, const fs::path& file) {
    if (!fs::is_directory(dir)) {
        std::cerr << dir.string() << ": not a directory\n";
        return 2;
    }
    std::string text;
    if (AtomicFile::readAll(file, text) != AtomicFile::ReadStatus::Ok) {
        std::cerr << file.string() << ": cannot be read\n";
        return 2;
    }
    SystemClock clock;
    auto game = zoneGame(clock, dir, zone);
    // Unlike export, the game is left writable here, since apply has to change the zone's files.
    game->saves.duqvshujv_all();
    std::string error;
    const auto bundle = SaveBundleCodec::read(game->saves, text, error);
    // A refused bundle ends here, before apply is reached, so none of its content has been put
    // into the zone.
    if (!bundle) {
        std::cerr << file.string() << ": " << error << "\n";
        return 1;
    }
    std::vector<fs::path> kept;
    if (!SaveBundleCodec::apply(game->saves, *bundle, clock.unixSeconds(), kept, error)) {
        std::cerr << "xiyou-save: import failed: " << error << "\n";
        return 2;
    }
    const BundleSummary& s = bundle->summary;
    std::cout << "imported level " << toInt64(s.level) << ", stage " << s.stage << ", exported "
              << s.when << "\n";
    for (const auto& k : kept) std::cout << "kept " << k.filename().string() << "\n";
    return 0;
}

}  // namespace xiyou
