// xiyou-save: looks into the game's save files without changing them.
//
//   xiyou-save dump FILE [--show-secrets]   the JSON a save file holds, pretty, UTF-8
//   xiyou-save check DIR [--zone 1|2]       reads a zone's four files as the game does
//                                           and says for each: good, missing or unreadable,
//                                           and lists the copies the game set aside
//   xiyou-save restore DIR --zone 1|2 FILE  puts a set-aside copy (NAME.corrupt-TIME) back
//                                           in place of NAME; the file it replaces is set
//                                           aside in turn, so nothing is lost
//   xiyou-save export DIR [--zone 1|2] [--out FILE]   the zone as one text (a save export)
//   xiyou-save import DIR [--zone 1|2] FILE           applies such a text to the zone
//
// The pass phrase comes from settings.ini in the data directory (the file's
// directory for dump), overridden by XIYOU_SAVE_PASSPHRASE. The account
// password in the player record is masked unless --show-secrets is given.
#include <algorithm>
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

// Returns 2 so that main can print the help and leave in one statement, with the same code as an
// unusable directory.
int usage() {
    std::cerr << "usage: xiyou-save dump FILE [--show-secrets]\n"
                 "       xiyou-save check DIR [--zone 1|2]\n"
                 "       xiyou-save export DIR [--zone 1|2] [--out FILE]\n"
                 "       xiyou-save import DIR [--zone 1|2] FILE\n"
                 "       xiyou-save restore DIR --zone 1|2 FILE\n";
    return 2;
}

// Masks every value stored under the key "upwd".
void maskSecrets(Json& j) {
    // Works in place on the tree it is given. Numbers, booleans and other strings match neither
    // branch, which ends the recursion.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty password is left as it is, so the dump still shows that none is set.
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

// Prints the JSON behind one save file. The settings, and with them the pass phrase, come from the
// file's own directory, so a file copied elsewhere is read with the settings found there. A
// missing and an unreadable file both give 1 and differ in the message.
int dump(const fs::path& file, bool showSecrets) {
    // "saves/a.json" gives "saves"; a bare "a.json" has no parent part and would give an empty
    // path, so "." stands in for the current directory.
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
    // A copy, so that unwrapping and masking alter what is printed and not the loaded result.
    Json value = *r.value;
    // The saved value may be a JSON string whose text is JSON again. One level is unwrapped here,
    // as maskSecrets looks at keys and would find none inside a plain string.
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
    // Non-ASCII text is printed as UTF-8 rather than escaped, and the replace handler substitutes
    // invalid bytes where the default handler would throw.
    std::cout << value.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

// FromBackup falls into the default too, because the main file itself could not be used; check
// appends the note about the backup.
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

// Declared ahead because check calls it, while its definition follows the two helpers it relies
// on.
void listSetAside(GameSaves& gg, const fs::path& dir);

// Loads the zone through the game's own code and turns the load reports into one line per file.
// The result is 1 if a file was there but unreadable, even when its backup is good; a missing file
// alone still gives 0.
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
    gg.setZone(GameSaves::zoneSuffix(zone));

    // Looked at before the load, so the reader knows why a file may be reported as coming from the
    // journal. A journal file that exists but yields no pending journal is the incomplete case
    // below.
    if (const auto journal = gg.store().pendingJournal()) {
        std::cout << SaveJournal::kFileName << ": complete, the game will finish it ("
                  << journal->size() << " files); checking its contents\n";
    } else if (fs::exists(dir / SaveJournal::kFileName)) {
        std::cout << SaveJournal::kFileName << ": incomplete, the game will ignore it\n";
    }

    // Fills the reports that lastLoad returns in the loop below.
    gg.duqvshujv_all();
    bool bad = false;
    for (SaveFile f : {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW}) {
        const SaveLoadReport& r = gg.lastLoad(f);
        const fs::path& p = gg.pathOf(f);
        std::string line = p.filename().string() + ": ";
        // An empty problem is what tells a missing main file from a damaged one, as both end in
        // FromBackup. This case does not set bad.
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
                // A damaged file with a good backup reads "NAME: unreadable: PROBLEM; BACKUP is
                // good and will be loaded" and still makes the command return 1.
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
        // A file can load well and yet hold entries that were not taken over. They are listed, but
        // the exit code stays as it was.
        if (r.state == SaveLoadReport::State::Good && !r.dropped.empty()) {
            line += "; not usable, the defaults kept:";
            for (const std::string& d : r.dropped) line += " " + d;
        }
        std::cout << line << "\n";
    }
    listSetAside(gg, dir);
    return bad ? 1 : 0;
}

// The name a set-aside copy was moved from: "save-info.json.corrupt-1767225600"
// and "save-info.json.bak.corrupt-1767225600-1" both belong to save-info.json.
std::string setAsideOrigin(const std::string& name) {
    const auto cut = name.find(".corrupt-");
    // An empty result means "not a set-aside copy". A name that starts with the marker counts as
    // such, since nothing would be left in front of it.
    if (cut == std::string::npos || cut == 0) return {};
    std::string origin = name.substr(0, cut);
    constexpr std::string_view kBak = ".bak";
    // For "save-info.json.bak.corrupt-1767225600-1" the marker is at 18, leaving
    // "save-info.json.bak"; dropping 4 characters gives the 14 of "save-info.json". The size test
    // keeps a bare ".bak" from shrinking to nothing.
    if (origin.size() > kBak.size() && origin.ends_with(kBak)) {
        origin.resize(origin.size() - kBak.size());
    }
    return origin;
}

// Whether a set-aside copy reads with the pass phrase in force, as a short text.
std::string readability(GameSaves& gg, const fs::path& p) {
    const SaveStore::Loaded r = gg.store().load(p);
    if (r.kind != SaveStore::Loaded::Kind::Ok) return "does not read: " + r.problem;
    // The store could open the file, but its content must also parse as a save before it is
    // reported as readable.
    if (!GameSaves::safe_parse_json(r.value)) return "does not read: not JSON";
    return "reads with this pass phrase";
}

void listSetAside(GameSaves& gg, const fs::path& dir) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string origin = setAsideOrigin(e.path().filename().string());
        // Matching against the names of the zone in force leaves out copies that belong to the
        // other zone, as well as unrelated files, whose origin is empty.
        for (SaveFile f : {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW}) {
            if (origin == gg.pathOf(f).filename().string()) copies.push_back(e.path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the listing the same from run to
    // run.
    std::sort(copies.begin(), copies.end());
    if (copies.empty()) {
        std::cout << "set aside: none\n";
        return;
    }
    for (const fs::path& p : copies) {
        std::error_code sizeEc;
        const auto bytes = fs::file_size(p, sizeEc);
        // A size that cannot be read is shown as 0 instead of ending the listing.
        std::cout << "set aside: " << p.filename().string() << " (" << (sizeEc ? 0 : bytes)
                  << " bytes, " << readability(gg, p) << ")\n";
    }
}

// Puts a set-aside copy back under its original name. The checks that can refuse the request come
// before the first rename; then the current file is moved aside, the copy takes its place and the
// directory is flushed. Unlike dump and check, this leaves the store writable.
int restore(const fs::path& dir, const std::string& zone, const fs::path& file) {
    if (!fs::is_directory(dir)) {
        std::cerr << dir.string() << ": not a directory\n";
        return 2;
    }
    // A bare name, as check prints it, is looked up in the data directory; a path with a directory
    // part is taken as given.
    const fs::path source = file.has_parent_path() ? file : dir / file;
    const std::string origin = setAsideOrigin(source.filename().string());
    SystemClock clock;
    GameOptions o;
    o.dataDir = dir;
    o.settings = Settings::load(dir);
    Game game(clock, std::move(o));
    GameSaves& gg = game.saves;
    gg.setZone(GameSaves::zoneSuffix(zone));
    fs::path target;
    for (SaveFile f : {SaveFile::Info, SaveFile::DJL, SaveFile::ZBL, SaveFile::RW}) {
        // The target stays empty if the name has no set-aside marker or belongs to the other zone,
        // and the next test refuses it. A copy of a backup also maps to the main file, not to the
        // backup.
        if (origin == gg.pathOf(f).filename().string()) target = gg.pathOf(f);
    }
    if (target.empty()) {
        std::cerr << source.filename().string() << ": not a set-aside copy of a save file of zone "
                  << zone << "\n";
        return 1;
    }
    // Both sides are resolved first, so "saves/../saves" and "saves" compare equal. Source and
    // target thus share a directory, and the rename below stays within it.
    if (fs::weakly_canonical(source.parent_path()) != fs::weakly_canonical(dir)) {
        std::cerr << source.string() << ": not in " << dir.string() << "\n";
        return 1;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a link bearing a copy's name is refused, as are a
    // directory and a missing file.
    if (!fs::is_regular_file(fs::symlink_status(source, ec))) {
        std::cerr << source.string() << ": no such set-aside copy\n";
        return 1;
    }
    SaveStore& st = gg.store();
    // A journal the game has not finished would put its own files back over ours.
    if (st.pendingJournal()) {
        std::cerr << "a save of the game is still being finished (" << SaveJournal::kFileName
                  << "): start the game once, then restore\n";
        return 1;
    }
    // Has to be found out before the rename, after which the source path no longer exists. It only
    // informs: a copy that does not read is still restored.
    const std::string reads = readability(gg, source);
    fs::path displaced;
    // With no current file there is nothing to keep; displaced stays empty, and the later steps
    // use that to tell whether a file was moved.
    if (AtomicFile::exists(target)) {
        displaced = st.moveAside(target, clock.unixSeconds());
        if (displaced.empty()) {
            std::cerr << target.string() << ": could not be set aside; nothing changed\n";
            return 1;
        }
    }
    fs::rename(source, target, ec);
    if (ec) {
        if (!displaced.empty()) fs::rename(displaced, target, ec);  // put it back as it was
        std::cerr << source.string() << ": could not be put back: " << ec.message() << "\n";
        return 1;
    }
    // A rename changes directory entries, so the directory itself is flushed, once both moves are
    // done.
    AtomicFile::fsyncDir(dir);
    std::cout << "restored " << source.filename().string() << " as " << target.filename().string()
              << " (" << reads << ")\n";
    if (!displaced.empty()) {
        std::cout << "the file it replaced is kept as " << displaced.filename().string() << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Each command needs an argument after its name; this guarantees that args[1] exists in the
    // branches below.
    if (args.size() < 2) return usage();
    // Exceptions from loading settings, the game or the file system end up in the handler below as
    // a message and exit code 2.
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
                // Testing i + 1 keeps the ++i inside the list; a trailing "--zone" without a value
                // goes to usage instead.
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
            // Holds the output path for export and the input path for import. Left empty, it makes
            // export choose its own name, while import shows the usage.
            std::optional<fs::path> file;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--zone" && i + 1 < args.size()) {
                    zone = args[++i];
                    if (zone != "1" && zone != "2") return usage();
                } else if (args[0] == "export" && args[i] == "--out" && i + 1 < args.size()) {
                    file = args[++i];
                } else if (args[0] == "import" && !file) {
                    // Takes the first free argument as the file; a second one fails the !file test
                    // and goes to usage.
                    file = args[i];
                } else {
                    return usage();
                }
            }
            if (args[0] == "export") return exportZoneCommand(args[1], zone, file);
            if (!file) return usage();
            return importZoneCommand(args[1], zone, *file);
        }
        if (args[0] == "restore") {
            // Starts empty rather than at "1", so restore, which moves files, has no default zone.
            std::string zone;
            std::string file;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (args[i] == "--zone" && i + 1 < args.size()) {
                    zone = args[++i];
                } else if (file.empty()) {
                    file = args[i];
                } else {
                    return usage();
                }
            }
            // Checked after the loop because the zone and the file may come in either order, and
            // either may be absent.
            if ((zone != "1" && zone != "2") || file.empty()) return usage();
            return restore(args[1], zone, file);
        }
    } catch (const std::exception& e) {
        std::cerr << "xiyou-save: " << e.what() << "\n";
        return 2;
    }
    // Reached when the first word is none of the known commands.
    return usage();
}
