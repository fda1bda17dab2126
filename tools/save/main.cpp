// xiyou-save: looks into the game's save files without changing them.
//
//   xiyou-save dump FILE [--show-secrets]   the JSON a save file holds, pretty, UTF-8
//   xiyou-save check DIR [--zone 1|2]       reads a zone's four files as the game does
//   xiyou-save export DIR [--zone 1|2] [--out FILE]   the zone as one text (a save export)
//   xiyou-save import DIR [--zone 1|2] FILE           applies such a text to the zone
//                                           and says for each: good, missing or unreadable
//
// The pass phrase comes from settings.ini in the data directory (the file's
// directory for dump), overridden by XIYOU_SAVE_PASSPHRASE. The account
// password in the player record is masked unless --show-secrets is given.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ExportImport.h"
#include "engine/Clock.h"
#include "engine/Settings.h"
#include "flow/Game.h"
#include "save/AtomicFile.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"

namespace {

using namespace xiyou;
namespace fs = std::filesystem;

int usage() {
    std::cerr << "usage: xiyou-save dump FILE [--show-secrets]\n"
                 "       xiyou-save check DIR [--zone 1|2]\n"
                 "       xiyou-save export DIR [--zone 1|2] [--out FILE]\n"
                 "       xiyou-save import DIR [--zone 1|2] FILE\n";
    return 2;
}

// Masks every value stored under the key "upwd".
void maskSecrets(Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "upwd" && it->is_string() && !it->get<std::string>().empty()) {
                *it = "********";
            } else {
                maskSecrets(*it);
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) maskSecrets(e);
    }
}

int dump(const fs::path& file, bool showSecrets) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const Settings settings = Settings::load(dir);
    SaveStore store(dir, settings.savePassphrase);
    store.setReadOnly(true);
    const SaveStore::Loaded r = store.load(file);
    if (r.kind == SaveStore::Loaded::Kind::Missing) {
        std::cerr << file.string() << ": missing\n";
        return 1;
    }
    if (r.kind != SaveStore::Loaded::Kind::Ok) {
        std::cerr << file.string() << ": unreadable: " << r.problem << "\n";
        return 1;
    }
    Json value = *r.value;
    if (value.is_string()) {
        auto parsed = SaveText::parse(value.get<std::string>());
        if (!parsed) {
            std::cerr << file.string() << ": the stored text is not JSON\n";
            std::cout << value.get<std::string>() << "\n";
            return 1;
        }
        value = std::move(*parsed);
    }
    if (!showSecrets) maskSecrets(value);
    std::cout << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

const char* stateText(const SaveLoadReport& r) {
    switch (r.state) {
        case SaveLoadReport::State::Good:
            return "good";
        case SaveLoadReport::State::Missing:
            return "missing";
        default:
            return "unreadable";
    }
}

int check(const fs::path& dir, const std::string& zone) {
    if (!fs::is_directory(dir)) {
        std::cerr << dir.string() << ": not a directory\n";
        return 2;
    }
    SystemClock clock;
    GameOptions o;
    o.dataDir = dir;
    o.settings = Settings::load(dir);
    Game game(clock, std::move(o));
    GameSaves& gg = game.saves;
    gg.setReadOnly(true);  // before anything reads: nothing on disk may change
    gg.setZone(zone == "2" ? "1" : "");

    if (const auto journal = gg.store().pendingJournal()) {
        std::cout << SaveJournal::kFileName << ": complete, the game will finish it ("
                  << journal->size() << " files); checking its contents\n";
    } else if (fs::exists(dir / SaveJournal::kFileName)) {
        std::cout << SaveJournal::kFileName << ": incomplete, the game will ignore it\n";
    }

    gg.duqvshujv_all();
    bool bad = false;
    for (SaveFile f : {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW}) {
        const SaveLoadReport& r = gg.lastLoad(f);
        const fs::path& p = gg.pathOf(f);
        std::string line = p.filename().string() + ": ";
        if (r.state == SaveLoadReport::State::FromBackup && r.problem.empty()) {
            // The file is missing but its last good copy is there.
            line += "missing; " + AtomicFile::bakPath(p).filename().string() +
                    " is good and will be loaded";
        } else {
            line += stateText(r);
            if (r.state == SaveLoadReport::State::Good) {
                if (r.plainText) line += " (plain text)";
                if (r.fromJournal) line += " (from the journal)";
            } else if (r.state != SaveLoadReport::State::Missing) {
                bad = true;
                line += ": " + r.problem;
                if (r.state == SaveLoadReport::State::FromBackup) {
                    line += "; " + AtomicFile::bakPath(p).filename().string() +
                            " is good and will be loaded";
                } else {
                    line += "; the defaults will apply";
                }
            }
        }
        std::cout << line << "\n";
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    try {
        if (args[0] == "dump") {
            bool secrets = false;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--show-secrets") {
                    secrets = true;
                } else {
                    return usage();
                }
            }
            return dump(args[1], secrets);
        }
        if (args[0] == "check") {
            std::string zone = "1";
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--zone" && i + 1 < args.size()) {
                    zone = args[++i];
                    if (zone != "1" && zone != "2") return usage();
                } else {
                    return usage();
                }
            }
            return check(args[1], zone);
        }
        if (args[0] == "export" || args[0] == "import") {
            std::string zone = "1";
            std::optional<fs::path> file;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--zone" && i + 1 < args.size()) {
                    zone = args[++i];
                    if (zone != "1" && zone != "2") return usage();
                } else if (args[0] == "export" && args[i] == "--out" && i + 1 < args.size()) {
                    file = args[++i];
                } else if (args[0] == "import" && !file) {
                    file = args[i];
                } else {
                    return usage();
                }
            }
            if (args[0] == "export") return exportZoneCommand(args[1], zone, file);
            if (!file) return usage();
            return importZoneCommand(args[1], zone, *file);
        }
    } catch (const std::exception& e) {
        std::cerr << "xiyou-save: " << e.what() << "\n";
        return 2;
    }
    return usage();
}
