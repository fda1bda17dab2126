#include "save/ReplayStore.h"

#include <nlohmann/json.hpp>

#include "save/AtomicFile.h"
#include "save/SaveText.h"

namespace xiyou {

namespace {
using Json = nlohmann::json;
constexpr int kFileVersion = 1;
constexpr const char* kKindKeys[kReplayKinds] = {"shouling", "wushenta", "shijieboss"};

// The replays of a file's text; nothing when it is not such a file.
std::optional<std::array<std::vector<Replay>, kReplayKinds>> parseFile(const std::string& text) {
    if (!SaveText::depthOk(text)) return std::nullopt;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::array<std::vector<Replay>, kReplayKinds> out;
    for (int k = 0; k < kReplayKinds; ++k) {
        auto it = j.find(kKindKeys[k]);
        if (it == j.end() || !it->is_array()) continue;
        for (const Json& e : *it) {
            auto r = replayFromJson(e);
            // A replay filed under the wrong kind is not one of this list.
            if (r && static_cast<int>(r->kind) == k) out[static_cast<std::size_t>(k)].push_back(*r);
            if (out[static_cast<std::size_t>(k)].size() == ReplayStore::kKeep) break;
        }
    }
    return out;
}
}  // namespace

ReplayStore::ReplayStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

std::filesystem::path ReplayStore::pathOf(const std::string& zone) const {
    return dir_ / ("replays" + zone + ".json");
}

ReplayStore::Zone& ReplayStore::zone(const std::string& name) {
    auto it = zones_.find(name);
    if (it != zones_.end()) return it->second;
    Zone& z = zones_[name];
    load(name, z);
    return z;
}

void ReplayStore::load(const std::string& name, Zone& z) {
    if (dir_.empty()) return;
    const std::filesystem::path path = pathOf(name);
    for (const auto& p : {path, AtomicFile::bakPath(path)}) {
        std::string text;
        if (AtomicFile::readAll(p, text) != AtomicFile::ReadStatus::Ok) continue;
        if (auto kinds = parseFile(text)) {
            z.kinds = std::move(*kinds);
            return;
        }
    }
}

const std::vector<Replay>& ReplayStore::list(const std::string& zoneName, ReplayKind kind) {
    return zone(zoneName).kinds[static_cast<std::size_t>(kind)];
}

bool ReplayStore::add(const std::string& zoneName, Replay replay) {
    Zone& z = zone(zoneName);
    auto& list = z.kinds[static_cast<std::size_t>(replay.kind)];
    list.insert(list.begin(), std::move(replay));
    if (list.size() > kKeep) list.resize(kKeep);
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
    if (dir_.empty()) {
        z.dirty = false;
        return true;
    }
    Json j = Json::object();
    j["v"] = kFileVersion;
    for (int k = 0; k < kReplayKinds; ++k) {
        Json list = Json::array();
        for (const Replay& r : z.kinds[static_cast<std::size_t>(k)]) list.push_back(toJson(r));
        j[kKindKeys[k]] = std::move(list);
    }
    const std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::filesystem::path path = pathOf(name);
    IoError error;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    bool canExchange = true;
    AtomicFile::Staged staged;
    AtomicFile::Swap how{};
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
