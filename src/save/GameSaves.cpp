#include "save/GameSaves.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/Clock.h"
#include "rules/Daojvlan.h"
#include "rules/GgInfo.h"
#include "save/RecordText.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"

namespace xiyou {

namespace {

const char* const kBaseNames[kSaveFileCount] = {"save-info", "save-djl", "save-zbl", "save-rw"};

unsigned bit(SaveFile f) { return 1u << static_cast<int>(f); }

}  // namespace

// What the test build's audit remembers of the handler running now.
struct GameSaves::Audit {
    std::function<void(const std::string&)> report;
    int depth = 0;
    unsigned asked = 0;  // files asked for since the handler began
    Json info;
    Json tasks;
    SlotList inventory;
    SlotList bar;
};

GameSaves::GameSaves(std::filesystem::path dataDir, const std::string& passphrase,
                     const Clock& clock, GgInfo& ggInfo, Daojvlan& daojvlan)
    : encryKey(passphrase),
      dataDir_(std::move(dataDir)),
      clock_(clock),
      ggInfo_(ggInfo),
      daojvlan_(daojvlan),
      store_(std::make_unique<SaveStore>(dataDir_, passphrase)) {
    // The catalogue name index is built by the game once the catalogue exists.
    setZone("");
}

GameSaves::~GameSaves() = default;

void GameSaves::setZone(const std::string& suffix) {
    followClock_ = -1;
    ownedMask_ = 0;  // files of another zone: not read by this run yet
    for (auto& w : lastWritten_) w.clear();
    unchangedMask_ = 0;
    const auto& dir = dataDir_;
    savePathInfo = dir / (std::string(kBaseNames[0]) + suffix + ".json");
    savePathDJL = dir / (std::string(kBaseNames[1]) + suffix + ".json");
    savePathZBL = dir / (std::string(kBaseNames[2]) + suffix + ".json");
    savePathRW = dir / (std::string(kBaseNames[3]) + suffix + ".json");
}

const std::filesystem::path& GameSaves::pathOf(SaveFile f) const {
    switch (f) {
        case SaveFile::Info:
            return savePathInfo;
        case SaveFile::DJL:
            return savePathDJL;
        case SaveFile::ZBL:
            return savePathZBL;
        default:
            return savePathRW;
    }
}

void GameSaves::setReadOnly(bool readOnly) { store_->setReadOnly(readOnly); }
bool GameSaves::readOnly() const { return store_->readOnly(); }
SaveStore& GameSaves::store() {
    store_->container().setPassphrase(encryKey);
    return *store_;
}

// ---------------------------------------------------------------- catalogue index

void GameSaves::buildShujvb() {
    if (!shujvb.empty()) return;
    for (const Item& row : daojvlan_.wupinku) shujvb.push_back(row.name());
}

int GameSaves::shujvbIndex(std::string_view name) {
    buildShujvb();
    for (std::size_t i = 0; i < shujvb.size(); ++i) {
        if (shujvb[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------- the file layer

bool GameSaves::save_encrypted(const std::filesystem::path& path, const std::string& text) {
    auto sealed = store().seal(SaveText::serialise(text));
    if (!sealed) return false;
    return store().commit({{path, std::move(*sealed)}});
}

std::optional<Json> GameSaves::read_encrypted(const std::filesystem::path& path,
                                              std::optional<Json> def) {
    SaveStore::Loaded r = store().load(path);
    if (r.kind != SaveStore::Loaded::Kind::Ok || !r.value) return def;
    return r.value;
}

bool GameSaves::save(const std::filesystem::path& path, const std::string& text) {
    return store().commit({{path, SaveText::serialise(text)}});
}

std::optional<Json> GameSaves::read(const std::filesystem::path& path, std::optional<Json> def) {
    // The plain reader: whatever the file holds is taken as the serialised text.
    std::string bytes;
    if (AtomicFile::readAll(path, bytes) != AtomicFile::ReadStatus::Ok || bytes.empty()) {
        return def;
    }
    auto v = SaveText::deserialise(bytes);
    return v ? v : def;
}

std::optional<Json> GameSaves::safe_parse_json(const std::optional<Json>& value) {
    if (!value) return std::nullopt;
    if (value->is_array()) return value;
    if (value->is_string()) return SaveText::parse(value->get_ref<const std::string&>());
    return value;
}

// ---------------------------------------------------------------- readers

bool GameSaves::loadInto(SaveFile f, const std::function<bool(const Json&)>& apply) {
    SaveLoadReport& rep = reports_[static_cast<int>(f)];
    rep = SaveLoadReport{};
    // Memory is about to come from the file: an earlier request is moot, and
    // from now on this run may write the file.
    dirtyMask_ &= ~bit(f);
    ownedMask_ |= bit(f);
    if (audit_) audit_->asked |= bit(f);  // memory is what the file holds: nothing unsaved
    lastWritten_[static_cast<int>(f)].clear();
    unchangedMask_ &= ~bit(f);
    SaveStore& st = store();
    st.recover();  // a start that finds a complete journal finishes it first
    const std::filesystem::path path = pathOf(f);
    const std::filesystem::path bak = AtomicFile::bakPath(path);

    // The stored structure of one file, or why it is unusable.
    struct Attempt {
        bool ok = false;
        bool missing = false;
        bool plain = false;
        bool fromJournal = false;
        std::string problem;
    };
    auto attempt = [&](const std::filesystem::path& p) {
        Attempt a;
        SaveStore::Loaded r = st.load(p);
        a.missing = r.kind == SaveStore::Loaded::Kind::Missing;
        a.plain = r.plain;
        a.fromJournal = r.fromJournal;
        if (r.kind != SaveStore::Loaded::Kind::Ok) {
            a.problem = r.problem;
            return a;
        }
        const auto parsed = safe_parse_json(r.value);
        if (!parsed) {
            a.problem = "not JSON";
        } else if (!apply(*parsed)) {
            a.problem = "wrong shape";
        } else {
            a.ok = true;
        }
        return a;
    };

    const Attempt main = attempt(path);
    if (main.ok) {
        rep.state = SaveLoadReport::State::Good;
        rep.plainText = main.plain;
        rep.fromJournal = main.fromJournal;
        return true;
    }
    if (!main.missing) {
        rep.problem = main.problem;
        rep.movedTo = st.moveAside(path, clock_.unixSeconds());
    }
    // The last good copy: after damage, or when a crash fell between moving
    // the old file to its backup and renaming the new one into place.
    const Attempt backup = attempt(bak);
    if (backup.ok) {
        rep.state = SaveLoadReport::State::FromBackup;
        rep.plainText = backup.plain;
        markDirty(f);  // puts the file itself back at the next write
        return true;
    }
    if (!backup.missing) {
        // Kept aside as well, so that a later backup never overwrites it.
        rep.backupMovedTo = st.moveAside(bak, clock_.unixSeconds());
        if (rep.problem.empty()) rep.problem = "backup: " + backup.problem;
    }
    rep.state = main.missing && backup.missing ? SaveLoadReport::State::Missing
                                               : SaveLoadReport::State::Defaults;
    return false;
}

void GameSaves::duqvshujv_daojulan() {
    buildShujvb();
    Daojvlan& d = daojvlan_;
    const bool loaded = loadInto(SaveFile::DJL, [&](const Json& file) {
        Json v = file;
        bounds::slots(v, bounds::kMaxBagSlots, &droppedOf(SaveFile::DJL));
        auto slots = slotsFromJson(v, &droppedOf(SaveFile::DJL));
        if (!slots) return false;
        d.loadDaojvlan(std::move(*slots), DaoJuLanGeShu);
        return true;
    });
    if (!loaded) {
        // A first start: the starting inventory and a purple level-10 set,
        // which writes the inventory file.
        d.daojvlan = d.csdaojvlan;
        if (static_cast<int>(d.daojvlan.size()) < DaoJuLanGeShu) d.daojvlan.resize(DaoJuLanGeShu);
        ggInfo_.SetYiTaoZhaungBei("zi", 10);
    }
}

void GameSaves::duqvshujv_zhuangbeilan() {
    buildShujvb();
    Daojvlan& d = daojvlan_;
    const bool loaded = loadInto(SaveFile::ZBL, [&](const Json& file) {
        Json v = file;
        bounds::slots(v, Daojvlan::kBarSize, &droppedOf(SaveFile::ZBL));
        auto slots = slotsFromJson(v, &droppedOf(SaveFile::ZBL));
        if (!slots) return false;
        d.loadZhuangbeilan(std::move(*slots));
        return true;
    });
    if (!loaded) d.zhuangbeilan = SlotList(Daojvlan::kBarSize);
}

void GameSaves::duqvshujv_info() {
    // Nothing readable: the record stays as it is.
    loadInto(SaveFile::Info, [&](const Json& file) {
        Json v = file;
        bounds::record(v, &droppedOf(SaveFile::Info));
        return ggInfo_.playerData.mergeFrom(v, &droppedOf(SaveFile::Info));
    });
}

void GameSaves::duqvshujv_renwu() {
    const std::string today = ggInfo_.GetTime();
    const bool loaded = loadInto(SaveFile::RW, [&](const Json& file) {
        Json v = file;
        bounds::tasks(v, &droppedOf(SaveFile::RW));
        return ggInfo_.rwUserData.mergeFrom(v, today, &droppedOf(SaveFile::RW));
    });
    if (!loaded) ggInfo_.rwUserData.resetToTable();
}

void GameSaves::duqvshujv_all() {
    duqvshujv_daojulan();
    duqvshujv_zhuangbeilan();
    duqvshujv_info();
    duqvshujv_renwu();
}

// ---------------------------------------------------------------- writers

void GameSaves::markDirty(SaveFile f) {
    dirtyMask_ |= bit(f);
    unchangedMask_ &= ~bit(f);
    if (audit_) audit_->asked |= bit(f);
}

// ---------------------------------------------------------------- the audit

namespace {

// The record without the equipment sums it caches: those follow the bar and
// are refreshed by whatever shows them.
Json auditedRecord(const PlayerRecord& r) {
    PlayerRecord copy = r;
    copy.zbsmz = copy.zbshz = copy.zbfyz = copy.zbtz = copy.zbll = copy.zbnl = 0;
    return copy.toJson();
}

}  // namespace

void GameSaves::setAuditUnsavedChanges(std::function<void(const std::string&)> report) {
    if (!report) {
        audit_.reset();
        return;
    }
    audit_ = std::make_unique<Audit>();
    audit_->report = std::move(report);
}

void GameSaves::auditHandlerBegins() {
    if (!audit_ || audit_->depth++ > 0) return;
    audit_->asked = dirtyMask_;  // a write still pending was asked for before
    audit_->info = auditedRecord(ggInfo_.playerData);
    audit_->tasks = ggInfo_.rwUserData.toJson();
    audit_->inventory = daojvlan_.daojvlan;
    audit_->bar = daojvlan_.zhuangbeilan;
}

void GameSaves::auditHandlerReturned() {
    if (!audit_ || audit_->depth == 0) return;
    audit_->depth = 0;
    Audit& a = *audit_;
    std::string missed;
    auto check = [&](bool same, SaveFile f, const char* what) {
        if (!same && !(a.asked & bit(f))) missed += std::string(missed.empty() ? "" : ", ") + what;
    };
    const Json info = auditedRecord(ggInfo_.playerData);
    if (a.info != info && !(a.asked & bit(SaveFile::Info))) {
        // Name the keys, so the handler at fault is easy to find.
        std::string keys;
        for (const auto& d : Json::diff(a.info, info)) {
            const std::string path = d.value("path", "");
            if (keys.find(path) == std::string::npos) keys += " " + path;
        }
        missed += "player record (" + keys.substr(keys.empty() ? 0 : 1) + ")";
    }
    check(a.inventory == daojvlan_.daojvlan, SaveFile::DJL, "inventory");
    check(a.bar == daojvlan_.zhuangbeilan, SaveFile::ZBL, "equipment bar");
    check(a.tasks == ggInfo_.rwUserData.toJson(), SaveFile::RW, "tasks");
    if (!missed.empty()) a.report("a handler changed the " + missed + " and asked for no save");
}

namespace {
// Whether two slot lists are written as the same text.
bool sameText(const SlotList& a, const SlotList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value()) return false;
        if (!a[i]) continue;
        if (std::memcmp(&a[i]->number, &b[i]->number, sizeof(double)) != 0) return false;
        if (!SaveText::sameText(a[i]->data, b[i]->data)) return false;
    }
    return true;
}
}  // namespace

std::string GameSaves::serialiseInfo() const { return infoText_.write(ggInfo_.playerData); }
std::string GameSaves::serialiseDaojvlan() const {
    return SaveText::toJsonText(slotsToJson(daojvlan_.daojvlan));
}
std::string GameSaves::serialiseZhuangbeilan() const {
    const SlotList& bar = daojvlan_.zhuangbeilan;
    if (!barTextKept_ || !sameText(barWritten_, bar)) {
        barText_ = SaveText::toJsonText(slotsToJson(bar));
        barWritten_ = bar;
        barTextKept_ = true;
    }
    return barText_;
}
std::string GameSaves::serialiseRenwu() const {
    return SaveText::toJsonText(ggInfo_.rwUserData.toJson());
}

namespace {

// The serialisation of a slot list, written straight from the records.
std::string serialiseSlots(const SlotList& slots) {
    SaveText::Writer w(slots.size() * 320);  // a generated piece takes about 300 bytes
    w.raw("[");
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i) w.raw(",");
        if (!slots[i]) {
            w.raw("null");
            continue;
        }
        w.raw("[");
        w.number(slots[i]->number);
        w.raw(",");
        w.value(slots[i]->data);
        w.raw("]");
    }
    w.raw("]");
    return w.finish();
}

}  // namespace

std::string GameSaves::serialised(SaveFile f) const {
    switch (f) {
        case SaveFile::Info:
            return SaveText::serialiseValue(ggInfo_.playerData.toJson());
        case SaveFile::DJL:
            return serialiseSlots(daojvlan_.daojvlan);
        case SaveFile::ZBL:
            return serialiseSlots(daojvlan_.zhuangbeilan);
        default:
            return SaveText::serialiseValue(ggInfo_.rwUserData.toJson());
    }
}

void GameSaves::keepLoginTimeCurrent() {
    // Once this run settled the time away, every record written says the
    // player was here until now: a later entry (or a crash) pays only real
    // time away. A clock set back during the run never moves the stored time
    // back (setting it back and forth earns nothing). But when the stored
    // time already lay ahead of the clock as this run began (a clock once set
    // forward, then put right), the run paid nothing for it, and the record
    // follows the clock: the next entry pays from this play, instead of
    // nothing until the clock has caught up with the stored time.
    PlayerRecord& r = ggInfo_.playerData;
    if (!ggInfo_.awaySettled || r.lastlogintime == 0) return;
    const double now = static_cast<double>(clock_.unixSeconds());
    if (followClock_ < 0) followClock_ = now < r.lastlogintime ? 1 : 0;
    if (now > r.lastlogintime || followClock_ == 1) r.lastlogintime = now;
}

void GameSaves::saveAtExit() {
    // Before a zone was picked there is no record of the player's to write:
    // whatever waits is written, and no file is made for a zone never played.
    if (ownedMask_ & bit(SaveFile::Info)) baocunshujv_info();
    flushSaves();
}

std::string GameSaves::fingerprint(SaveFile f) {
    if (f != SaveFile::Info) return serialised(f);
    // The record without its time of presence, which moves every second.
    PlayerRecord& r = ggInfo_.playerData;
    const double at = r.lastlogintime;
    r.lastlogintime = 0;
    std::string text = serialised(f);
    r.lastlogintime = at;
    return text;
}

bool GameSaves::sameAsLastWrite(SaveFile f) {
    const int i = static_cast<int>(f);
    if (lastWritten_[i].empty()) return false;
    if (unchangedMask_ & bit(f)) return true;  // compared since it was last asked for
    const bool same = fingerprint(f) == lastWritten_[i];
    if (same) unchangedMask_ |= bit(f);
    return same;
}

void GameSaves::setUnwatched(const Clock* realTime) {
    realTime_ = realTime;
    deferredSince_ = -1;
}

std::string GameSaves::describe(WriteProblem p) {
    switch (p) {
        case WriteProblem::None:
            return "";
        case WriteProblem::DiskFull:
            return "磁盘已满";
        case WriteProblem::NoPermission:
            return "没有写入权限";
        case WriteProblem::InTheWay:
            return "有文件挡住了存档";
        case WriteProblem::Other:
            break;
    }
    return "无法写入存档文件";
}

GameSaves::WriteProblem GameSaves::problemOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return WriteProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteProblem::NoPermission;
        case EISDIR:
        case ENOTDIR:
        case ENOTEMPTY:
        case EEXIST:
        case ELOOP:
            return WriteProblem::InTheWay;
        default:
            return WriteProblem::Other;
    }
}

void GameSaves::writeFailed(const IoError& e) {
    lastWriteError_ = e.text;
    const WriteProblem was = writeProblem_;
    writeProblem_ = problemOf(e.code);
    // The next turn tries again at once, then the waits double.
    const std::int64_t wait =
        failures_ == 0 ? 0
                       : std::min<std::int64_t>(std::int64_t{1} << std::min(failures_ - 1, 20),
                                                kMaxRetrySeconds);
    ++failures_;
    retryAt_ = clock_.unixSeconds() + wait;
    if (writeProblem_ != was) signalWriteStateChanged.emit();
}

void GameSaves::writeSucceeded() {
    failures_ = 0;
    retryAt_ = 0;
    if (writeProblem_ == WriteProblem::None) return;
    writeProblem_ = WriteProblem::None;
    signalWriteStateChanged.emit();
}

bool GameSaves::retryWaiting() const {
    if (failures_ == 0) return false;
    const std::int64_t now = clock_.unixSeconds();
    // A clock set back never makes the wait longer than the longest one.
    return now < retryAt_ && retryAt_ - now <= kMaxRetrySeconds;
}

bool GameSaves::commitTurn() {
    if (dirtyMask_ == 0) {
        deferredSince_ = -1;
        return true;
    }
    if (store_->readOnly()) return false;
    if (retryWaiting()) return false;  // the last commit failed: its wait is not over
    if (realTime_) {
        // Unwatched: only the timer writes. What waits is compared with the
        // disk once, when the timer is up, not at every turn.
        const std::int64_t now = realTime_->unixSeconds();
        if (deferredSince_ < 0) deferredSince_ = now;
        if (now >= deferredSince_ && now - deferredSince_ < kUnwatchedWriteSeconds) return true;
        for (int i = 0; i < kSaveFileCount; ++i) {
            const auto f = static_cast<SaveFile>(i);
            if (f != SaveFile::Info && (dirtyMask_ & bit(f)) && sameAsLastWrite(f)) {
                dirtyMask_ &= ~bit(f);
            }
        }
        return flushSaves();
    }
    // A real change: any file but the tasks whose text differs from its
    // last write. Files whose text is the same are not written again (the
    // record's time of presence is refreshed by the waiting write). The task
    // file never makes a change real, so it is compared only when its wait is over.
    bool real = false;
    for (int i = 0; i < kSaveFileCount && !real; ++i) {
        const auto f = static_cast<SaveFile>(i);
        if (!(dirtyMask_ & bit(f)) || f == SaveFile::RW) continue;
        if (f == SaveFile::Info) keepLoginTimeCurrent();  // memory says now, the disk may wait
        if (!sameAsLastWrite(f)) {
            real = true;
        } else if (f != SaveFile::Info) {
            dirtyMask_ &= ~bit(f);  // nothing to write
        }
    }
    const std::int64_t now = clock_.unixSeconds();
    if (!real) {
        if (dirtyMask_ == 0) {
            deferredSince_ = -1;
            return true;
        }
        if (deferredSince_ < 0) {
            deferredSince_ = now;
            return true;
        }
        // Waiting its time, unless the clock was set back meanwhile.
        if (now >= deferredSince_ && now - deferredSince_ < kDeferredWriteSeconds) return true;
        if ((dirtyMask_ & bit(SaveFile::RW)) && sameAsLastWrite(SaveFile::RW)) {
            dirtyMask_ &= ~bit(SaveFile::RW);
        }
    }
    return flushSaves();
}

bool GameSaves::replaceAll(PlayerRecord info, SlotList inventory, SlotList bar, RenWuList tasks) {
    PlayerRecord oldInfo = std::move(ggInfo_.playerData);
    SlotList oldInventory = std::move(daojvlan_.daojvlan);
    SlotList oldBar = std::move(daojvlan_.zhuangbeilan);
    RenWuList oldTasks = std::move(ggInfo_.rwUserData);
    ggInfo_.playerData = std::move(info);
    daojvlan_.loadDaojvlan(std::move(inventory), DaoJuLanGeShu);
    daojvlan_.loadZhuangbeilan(std::move(bar));
    ggInfo_.rwUserData = std::move(tasks);
    baocunshujv_daojulan();
    baocunshujv_info();
    baocunshujv_renwu();
    baocunshujv_zhuangbeilan();
    if (flushSaves()) return true;
    ggInfo_.playerData = std::move(oldInfo);
    daojvlan_.daojvlan = std::move(oldInventory);
    daojvlan_.zhuangbeilan = std::move(oldBar);
    ggInfo_.rwUserData = std::move(oldTasks);
    return false;
}

bool GameSaves::flushSaves() {
    if (dirtyMask_ == 0) return true;
    if (store_->readOnly()) return false;
    SaveStore& st = store();
    std::vector<SaveStore::FileWrite> files;
    unsigned writing = 0;
    std::string texts[kSaveFileCount];
    std::string held;
    for (int i = 0; i < kSaveFileCount; ++i) {
        const auto f = static_cast<SaveFile>(i);
        if (!(dirtyMask_ & bit(f))) continue;
        // A save on disk that this run never read is not replaced by whatever
        // memory holds (the defaults, most likely): it waits for its reader.
        if (!(ownedMask_ & bit(f)) &&
            (AtomicFile::exists(pathOf(f)) || AtomicFile::exists(AtomicFile::bakPath(pathOf(f))))) {
            held += (held.empty() ? "" : ", ") + pathOf(f).filename().string();
            continue;
        }
        writing |= bit(f);
        if (f == SaveFile::Info) keepLoginTimeCurrent();
        texts[i] = serialised(f);
        auto sealed = st.seal(texts[i]);
        if (!sealed) {
            writeFailed({"no key for the save files", 0});
            return false;
        }
        files.push_back({pathOf(f), std::move(*sealed)});
    }
    IoError error;
    if (!files.empty() && !st.commit(files, &error)) {
        writeFailed(error);
        return false;  // files and marks unchanged: the next flush tries again
    }
    if (!files.empty()) writeSucceeded();
    for (int i = 0; i < kSaveFileCount; ++i) {
        if (!((writing >> i) & 1u)) continue;
        ++writesOf_[i];
        lastWritten_[i] = i == static_cast<int>(SaveFile::Info) ? fingerprint(SaveFile::Info)
                                                                : std::move(texts[i]);
    }
    dirtyMask_ &= ~writing;
    ownedMask_ |= writing;
    if (dirtyMask_ == 0) deferredSince_ = -1;
    if (!files.empty()) {
        ++commits_;
        fileWrites_ += files.size();
    }
    if (!held.empty()) {
        lastWriteError_ = held + ": not read by this run, not overwritten";
        return false;
    }
    lastWriteError_.clear();
    return true;
}

}  // namespace xiyou
