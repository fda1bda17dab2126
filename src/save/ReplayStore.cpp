/*
 * Keeps the newest replays of each kind for each zone, in memory and in one JSON file per zone. A
 * zone is loaded on first use, from its file or else the backup. Beside each list of replays runs
 * a list of their JSON texts, index for index, so that a write joins ready texts instead of
 * dumping every replay again. An added replay goes to the front and the whole zone is written at
 * once; a failed write leaves the zone marked dirty.
 */
#include "save/ReplayStore.h"

#include <nlohmann/json.hpp>

#include "save/AtomicFile.h"
#include "save/SaveText.h"

namespace xiyou {

namespace {
using Json = nlohmann::json;
constexpr int kFileVersion = 1;
// Indexed by the value of ReplayKind, so the order must follow the enum; otherwise parseFile would
// drop the entries as filed under the wrong kind.
constexpr const char* kKindKeys[kReplayKinds] = {"shouling", "wushenta", "shijieboss"};

// The replays of a file's text; nothing when it is not such a file.
std::optional<std::array<std::vector<Replay>, kReplayKinds>> parseFile(const std::string& text) {
    if (!SaveText::depthOk(text)) return std::nullopt;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::array<std::vector<Replay>, kReplayKinds> out;
    for (int k = 0; k < kReplayKinds; ++k) {
        auto it = j.find(kKindKeys[k]);
        // A missing or ill-typed list leaves this kind empty and the others still load.
        if (it == j.end() || !it->is_array()) continue;
        for (const Json& e : *it) {
            auto r = replayFromJson(e);
            // A replay filed under the wrong kind is not one of this list.
            if (r && static_cast<int>(r->kind) == k) out[static_cast<std::size_t>(k)].push_back(*r);
            // Lists are stored newest first, so stopping here leaves out the oldest.
            if (out[static_cast<std::size_t>(k)].size() == ReplayStore::kKeep) break;
        }
    }
    return out;
}
// A replay's text as the file holds it.
std::string replayText(const Replay& r) {
    // Broken UTF-8 is written as replacement characters; the default handler would throw.
    return toJson(r).dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

ReplayStore::ReplayStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

std::filesystem::path ReplayStore::pathOf(const std::string& zone) const {
    return dir_ / ("replays" + zone + ".json");
}

ReplayStore::Zone& ReplayStore::zone(const std::string& name) {
    auto it = zones_.find(name);
    if (it != zones_.end()) return it->second;
    // Entered before loading, so a zone with no readable file stays as an empty one and is not
    // read again on each call.
    Zone& z = zones_[name];
    load(name, z);
    return z;
}

void ReplayStore::load(const std::string& name, Zone& z) {
    if (dir_.empty()) return;
    const std::filesystem::path path = pathOf(name);
    // The first file that parses wins. The backup is tried when the main file cannot be read or is
    // not a JSON object, not when its lists are merely empty.
    for (const auto& p : {path, AtomicFile::bakPath(path)}) {
        std::string text;
        if (AtomicFile::readAll(p, text) != AtomicFile::ReadStatus::Ok) continue;
        if (auto kinds = parseFile(text)) {
            z.kinds = std::move(*kinds);
            for (std::size_t k = 0; k < z.kinds.size(); ++k) {
                for (const Replay& r : z.kinds[k]) z.texts[k].push_back(replayText(r));
            }
            return;
        }
    }
}

const std::vector<Replay>& ReplayStore::list(const std::string& zoneName, ReplayKind kind) {
    // This refers to the live list: a later `add` of the same kind shifts its elements, so
    // references to them must not be kept.
    return zone(zoneName).kinds[static_cast<std::size_t>(kind)];
}

bool ReplayStore::add(const std::string& zoneName, Replay replay) {
    Zone& z = zone(zoneName);
    const auto k = static_cast<std::size_t>(replay.kind);
    auto& list = z.kinds[k];
    auto& texts = z.texts[k];
    // The text must be made before the next line moves the replay away.
    texts.insert(texts.begin(), replayText(replay));
    list.insert(list.begin(), std::move(replay));
    if (list.size() > kKeep) list.resize(kKeep);
    if (texts.size() > kKeep) texts.resize(kKeep);
    // Set before writing, so after a failure the replay stays listed, writePending reports it, and
    // the next `add` to this zone writes everything again.
    z.dirty = true;
    return write(zoneName, z);
}

bool ReplayStore::writePending() const {
    for (const auto& [name, z] : zones_) {
        if (z.dirty) return true;
    }
    return false;
}

bool ReplayStore::write(const std::string& name, Zone& z) {
    // Without a directory the store lives in memory only, and a write counts as done.
    if (dir_.empty()) {
        z.dirty = false;
        return true;
    }
    // The file's object, its members in the order the JSON library writes
    // them (by key).
    std::map<std::string, std::string> members;
    members["v"] = std::to_string(kFileVersion);
    // 64 covers the braces, keys and punctuation, which take 45 bytes with a one-digit version.
    std::size_t size = 64;
    for (int k = 0; k < kReplayKinds; ++k) {
        std::string list = "[";
        for (const std::string& t : z.texts[static_cast<std::size_t>(k)]) {
            if (list.size() > 1) list += ',';
            list += t;
        }
        list += ']';
        size += list.size();
        members[kKindKeys[k]] = std::move(list);
    }
    std::string text;
    text.reserve(size);
    text += '{';
    // The values are already JSON and go in unescaped. The map yields shijieboss, shouling, v,
    // wushenta.
    for (const auto& [key, value] : members) {
        if (text.size() > 1) text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += value;
    }
    text += '}';
    const std::filesystem::path path = pathOf(name);
    IoError error;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    bool canExchange = true;
    AtomicFile::Staged staged;
    AtomicFile::Swap how{};
    // The steps run in this order and the first failure skips the rest, leaving its reason in
    // `error`.
    const bool ok = AtomicFile::clearWay(path, &error) &&
                    AtomicFile::clearWay(AtomicFile::bakPath(path), &error) &&
                    AtomicFile::clearWay(AtomicFile::tmpPath(path), &error) &&
                    AtomicFile::stage(path, text, canExchange, staged, &error) &&
                    AtomicFile::swapIn(staged, canExchange, how, &error);
    if (!ok) {
        AtomicFile::dropStaged(staged);
        lastError_ = error.text.empty() ? "write failed" : error.text;
        return false;
    }
    // If this fails after the swap has succeeded, the zone still stays dirty and counts as
    // unwritten.
    if (!AtomicFile::fsyncDir(dir_, &error)) {
        lastError_ = error.text;
        return false;
    }
    z.dirty = false;
    lastError_.clear();
    ++writes_;
    return true;
}

}  // namespace xiyou
