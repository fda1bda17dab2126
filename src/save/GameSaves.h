#pragma once
// GameSaves: the save layer. Owns the paths of a zone's four save files
// (player record, inventory, equipment bar, tasks), reads and merges them
// when the player picks a zone, and writes them back. It is the RecordChanges
// behind the rules and screens.
//
// Writing is per event: `baocunshujv_*` marks its structure as changed and
// `flushSaves()` (run by the loop each time a handler returns) serialises
// every changed structure and commits those files together, so a crash never
// leaves the experience of a victory saved without its drop. A write that
// fails leaves the files and the memory as they were; the structure stays
// marked and the next flush tries again.
//
// Reading merges key by key: a value of the wrong type keeps that key's
// default, a broken slot reads empty, a broken task or pet entry is skipped,
// and the rest of the file is taken. A file that exists but cannot be read at
// all (bad tag, truncated, not JSON, not the file's structure) is moved aside as
// NAME.corrupt-<unixtime> and its last good copy NAME.bak is loaded instead; only with neither do
// the defaults apply. A plain-text file holding the JSON is accepted too.
//
// A save file that exists but was not read by this run (no zone picked yet)
// is never overwritten: its write waits until its reader has run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Signal.h"
#include "rules/Daojvlan.h"
#include "rules/PlayerRecord.h"
#include "rules/RecordChanges.h"
#include "rules/RenWuList.h"
#include "save/RecordText.h"

namespace xiyou {

class Clock;
class Daojvlan;
class GgInfo;
class SaveStore;
struct IoError;

using Json = nlohmann::ordered_json;

// What happened when a file was read: shown by the save checker and kept for tests.
struct SaveLoadReport {
    enum class State { Missing, Good, FromBackup, Defaults };
    State state = State::Missing;
    bool plainText = false;               // the file held plain JSON, not the container
    bool fromJournal = false;             // read-only: read from a journal not yet finished
    std::string problem;                  // why the file itself could not be used
    std::filesystem::path movedTo;        // where an unreadable file was moved
    std::filesystem::path backupMovedTo;  // where an unreadable backup was moved
    // Keys, slots or entries of a file that was read whose values could not
    // be used: they kept their defaults (a slot reads empty, an entry is
    // skipped) and the rest of the file was taken.
    std::vector<std::string> dropped;
};

class GameSaves : public RecordChanges {
public:
    static constexpr int DaoJuLanGeShu = 192;

    GameSaves(std::filesystem::path dataDir, const std::string& passphrase, const Clock& clock,
              GgInfo& ggInfo, Daojvlan& daojvlan);
    ~GameSaves() override;
    GameSaves(const GameSaves&) = delete;
    GameSaves& operator=(const GameSaves&) = delete;

    // --- paths: the first zone's files until a zone is picked ---
    std::filesystem::path savePathInfo;
    std::filesystem::path savePathDJL;
    std::filesystem::path savePathZBL;
    std::filesystem::path savePathRW;
    // The file suffix of a zone as the player numbers it: "" for zone 1, "1" for zone 2.
    static std::string zoneSuffix(std::string_view zone) { return zone == "2" ? "1" : ""; }
    // Points the four paths at the zone's files ("" first zone, "1" second).
    void setZone(const std::string& suffix);

    // The pass phrase of the save files (the `savePassphrase` setting).
    std::string encryKey;

    // The catalogue name index: item names in catalogue order.
    std::vector<std::string> shujvb;
    void buildShujvb();                      // builds it when empty
    int shujvbIndex(std::string_view name);  // catalogue row of the name, -1

    // --- the file layer ---
    // Replaces the file with the encrypted container holding the text's
    // serialisation (atomic; the old version becomes NAME.bak). False when
    // the write failed: the old file is then unchanged.
    bool save_encrypted(const std::filesystem::path& path, const std::string& text);
    // The value stored in the file (the container, else the plain-text
    // fallback), or `def` when the file is missing, empty or unreadable.
    std::optional<Json> read_encrypted(const std::filesystem::path& path,
                                       std::optional<Json> def = std::nullopt);
    bool save(const std::filesystem::path& path, const std::string& text);
    std::optional<Json> read(const std::filesystem::path& path,
                             std::optional<Json> def = std::nullopt);
    // Nothing for nothing; a list as it is; a text parsed as JSON (nothing
    // when it is not JSON); any other value as it is.
    static std::optional<Json> safe_parse_json(const std::optional<Json>& value);

    // --- the four readers (run once when a zone is picked, in the order
    //     inventory, bar, info, tasks) and writers ---
    void duqvshujv_daojulan();
    void duqvshujv_zhuangbeilan();
    void duqvshujv_info();
    void duqvshujv_renwu();
    // All four in that order (the zone pick).
    void duqvshujv_all();

    // The writers `baocunshujv_info`, `_daojulan`, `_zhuangbeilan`, `_renwu`
    // are those of RecordChanges.

    // Writes every structure asked for since the last flush, all files in one
    // commit. True when nothing was pending or the commit succeeded; false
    // when it failed or a file was held back (see lastWriteError).
    bool flushSaves();
    // A zone's four structures replaced together (a cloud download): memory
    // takes them (the inventory and the bar re-linked as the readers do) and
    // all four files are committed at once. When the commit fails, memory is
    // put back as it was and the answer is false (writeProblem says why).
    bool replaceAll(PlayerRecord info, SlotList inventory, SlotList bar, RenWuList tasks);
    bool savesPending() const { return dirtyMask_ != 0; }
    // The commit point of a loop turn (and of the start of a battle). Every
    // structure asked for goes out in one commit, unless all that would be
    // written is a task counter or the same bytes as the last write: that
    // waits for the next real change, or until it has waited
    // kDeferredWriteSeconds, or for flushSaves (pause, background, quit).
    // In a game a window shows, what the player was shown is therefore on
    // disk when this returns.
    bool commitTurn();
    static constexpr std::int64_t kDeferredWriteSeconds = 30;
    // A run nobody watches (the headless simulator) shows no reward, so no
    // turn has anything that must be on disk when it ends: every write waits
    // for the write timer, which runs on `realTime` (the wall clock, a few
    // real seconds as on a device, however fast the game's own clock runs),
    // and for flushSaves (quit). Null: a window shows the game (the default),
    // and commitTurn keeps the rule above.
    void setUnwatched(const Clock* realTime);
    bool unwatched() const { return realTime_ != nullptr; }
    static constexpr std::int64_t kUnwatchedWriteSeconds = 3;
    // Something asked for is waiting (a task counter, an unchanged record).
    bool writesDeferred() const { return dirtyMask_ != 0 && deferredSince_ >= 0; }
    // The game is closing or going to the background: the record is written
    // once more, with the time the player left, and everything waiting with it.
    void saveAtExit();
    // Commits done and files written since the game started (benchmarks, tests).
    std::uint64_t commitCount() const { return commits_; }
    std::uint64_t fileWriteCount() const { return fileWrites_; }
    std::uint64_t fileWriteCount(SaveFile f) const { return writesOf_[static_cast<int>(f)]; }
    const SaveLoadReport& lastLoad(SaveFile f) const { return reports_[static_cast<int>(f)]; }

    // What a flush writes for a file (before encryption): the serialised JSON text.
    std::string serialised(SaveFile f) const;
    // The JSON text each file would hold now.
    std::string serialiseInfo() const;
    std::string serialiseDaojvlan() const;
    std::string serialiseZhuangbeilan() const;
    std::string serialiseRenwu() const;

    const std::filesystem::path& pathOf(SaveFile f) const;

    // Read-only mode (the save checker): reads as the game does, but moves,
    // finishes and writes nothing.
    void setReadOnly(bool readOnly);
    bool readOnly() const;
    // Why the last failed flush failed ("" after a good one).
    const std::string& lastWriteError() const { return lastWriteError_; }

    // --- failed commits: told, and tried again ---
    // What stopped the last commit, from the system's answer; None once a
    // commit went through. The changes stay in memory and marked meanwhile:
    // the next turn tries again, then every 1, 2, 4 ... up to
    // kMaxRetrySeconds seconds (flushSaves always tries at once).
    enum class WriteProblem { None, DiskFull, NoPermission, InTheWay, Other };
    WriteProblem writeProblem() const { return writeProblem_; }
    bool writeFailing() const { return writeProblem_ != WriteProblem::None; }
    // The problem in plain words for the player ("磁盘已满" ...; "" for None).
    static std::string describe(WriteProblem p);
    static WriteProblem problemOf(int systemError);
    // Commits that failed in a row (0 after a good one).
    int writeFailures() const { return failures_; }
    static constexpr std::int64_t kMaxRetrySeconds = 60;
    // Emitted when commits begin to fail, fail for another reason, or succeed again.
    Signal<> signalWriteStateChanged;
    // The directory layer (tests and tools).
    SaveStore& store();

    // --- the test build's check: a handler that changed a saved structure
    //     must have asked for its file. When on, each handler's changes are
    //     compared with what it asked for; a miss is reported here. ---
    void setAuditUnsavedChanges(std::function<void(const std::string&)> report);
    // The loop calls these around every handler when the audit is on.
    void auditHandlerBegins();
    void auditHandlerReturned();

protected:
    void fileChanged(SaveFile f) override { markDirty(f); }

private:
    void markDirty(SaveFile f);
    std::vector<std::string>& droppedOf(SaveFile f) {
        return reports_[static_cast<int>(f)].dropped;
    }
    void keepLoginTimeCurrent();
    // Whether the stored time of presence follows the clock back (decided at
    // the first write after this run settled its time away; -1 not yet).
    int followClock_ = -1;
    // What the last-write comparison sees of a file (the record without its time of presence).
    std::string fingerprint(SaveFile f);
    // Whether the file's text now is what it last wrote (false when it has not written it).
    bool sameAsLastWrite(SaveFile f);
    // Reads one file and hands its structure to `apply`, which takes it into
    // memory and returns true, or returns false (changing nothing) when the
    // structure has the wrong shape. False from here: the defaults apply.
    bool loadInto(SaveFile f, const std::function<bool(const Json&)>& apply);

    // The texts a replay takes at every boss fight, kept with what they were
    // written from: a part that is the same text as last time is not written again.
    mutable RecordTextWriter infoText_;
    mutable SlotList barWritten_;
    mutable std::string barText_;
    mutable bool barTextKept_ = false;

    std::filesystem::path dataDir_;
    const Clock& clock_;
    GgInfo& ggInfo_;
    Daojvlan& daojvlan_;
    std::unique_ptr<SaveStore> store_;
    struct Audit;
    std::unique_ptr<Audit> audit_;
    unsigned dirtyMask_ = 0;
    unsigned ownedMask_ = 0;  // files of the current zone this run read or wrote
    std::uint64_t commits_ = 0;
    std::uint64_t fileWrites_ = 0;
    std::uint64_t writesOf_[kSaveFileCount] = {};
    std::string lastWriteError_;
    void writeFailed(const IoError& e);
    void writeSucceeded();
    bool retryWaiting() const;
    WriteProblem writeProblem_ = WriteProblem::None;
    int failures_ = 0;
    std::int64_t retryAt_ = 0;  // unix time of the next try while failing
    SaveLoadReport reports_[kSaveFileCount];
    // The serialised text of each file's last write by this run ("" none):
    // a request that would write the same again is no real change.
    std::string lastWritten_[kSaveFileCount];
    std::int64_t deferredSince_ = -1;  // unix time the waiting writes were first held
    // Files asked for again whose text was found the same as their last write
    // since that request: no need to serialise them again to know it.
    unsigned unchangedMask_ = 0;
    const Clock* realTime_ = nullptr;  // the write timer's clock when unwatched
};

}  // namespace xiyou
