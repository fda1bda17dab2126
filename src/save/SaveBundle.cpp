/*
 * Packs a zone's four parts into one text and unpacks such a text again. Export goes from JSON
 * through deflate, seal and Base64 to a prefix and checksum; reading undoes these steps in reverse
 * and stops at the first that fails. apply expects a bundle that read has accepted: it seals the
 * parts anew, commits them in one call and has the game reload them. The order of the four parts
 * is shared by kPartKeys, SaveBundle::parts and the SaveFile values, which apply reaches by
 * casting the index, so all three must change together.
 */
#include "save/SaveBundle.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Base64.h"
#include "rules/Daojvlan.h"
#include "rules/PlayerRecord.h"
#include "rules/RenWuList.h"
#include "save/AtomicFile.h"
#include "save/GameSaves.h"
#include "save/PackedText.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"
#include "save/ValueBounds.h"

namespace xiyou {

namespace {

constexpr const char* kPrefix = "XYEXPORT";
constexpr const char* kPartKeys[4] = {"info", "djl", "zbl", "rw"};
// The limit handed to inflateText, 32 MiB. kMaxText bounds only the compressed text, and a small
// deflate stream can expand about a thousandfold, so the output needs a bound of its own.
constexpr std::size_t kMaxPlain = 32u << 20;

using packed::crcHex;
using packed::deflateText;
std::optional<std::string> inflateText(const std::string& text) {
    return packed::inflateText(text, kMaxPlain);
}

// Each part must be what its file holds: a record, two slot lists, tasks.
bool partsHaveTheirShapes(const std::string (&parts)[4]) {
    // Depth is checked on the raw text of all four parts before the first one is parsed.
    for (const std::string& p : parts) {
        if (!SaveText::depthOk(p)) return false;
    }
    const auto info = SaveText::parse(parts[0]);
    const auto djl = SaveText::parse(parts[1]);
    const auto zbl = SaveText::parse(parts[2]);
    const auto rw = SaveText::parse(parts[3]);
    if (!info || !djl || !zbl || !rw) return false;
    // Scratch objects: the merges run for their verdict alone and the results are dropped, so
    // checking a bundle leaves the running game's record and tasks as they are.
    PlayerRecord record;
    RenWuList tasks;
    return record.mergeFrom(*info) && slotsFromJson(*djl) && slotsFromJson(*zbl) &&
           tasks.mergeFrom(*rw, "19700101");
}

}  // namespace

std::string SaveBundleCodec::fileName(int zoneNumber, const std::string& date,
                                      const std::string& time) {
    return fmt::format("xiyou-export-{}-{}-{}.txt", zoneNumber, date, time);
}

std::optional<std::string> SaveBundleCodec::exportZone(GameSaves& saves, const BundleSummary& s) {
    Json doc = Json::object();
    doc["v"] = kVersion;
    doc["zone"] = s.zone;
    doc["at"] = s.exportedAt;
    doc["when"] = s.when;
    doc["dj"] = s.level;
    doc["gq"] = s.stage;
    doc["zl"] = s.combatPower;
    Json parts = Json::object();
    // Each part goes in as a JSON string holding JSON text, not as a nested object; read accepts
    // the parts only in that form.
    parts["info"] = saves.serialiseInfo();
    parts["djl"] = saves.serialiseDaojvlan();
    parts["zbl"] = saves.serialiseZhuangbeilan();
    parts["rw"] = saves.serialiseRenwu();
    doc["parts"] = std::move(parts);
    return sealDocument(saves, doc.dump());
}

std::optional<std::string> SaveBundleCodec::sealDocument(GameSaves& saves,
                                                         const std::string& document) {
    // Compression must come before sealing, because ciphertext looks random and would not shrink.
    const auto packed = deflateText(document);
    if (!packed) return std::nullopt;
    const auto sealed = saves.store().seal(*packed);
    if (!sealed) return std::nullopt;
    const std::string body = base64Encode(*sealed);
    const std::string head = fmt::format("{}{}", kPrefix, kVersion);
    // The checksum covers the Base64 body alone, and read computes it over the same characters.
    // The result looks like "XYEXPORT1.", eight hex digits, "." and the body.
    return fmt::format("{}.{}.{}", head, crcHex(body), body);
}

std::optional<SaveBundle> SaveBundleCodec::read(GameSaves& saves, const std::string& raw,
                                                std::string& error) {
    // Whatever a chat app or an editor put around it goes.
    std::string text;
    text.reserve(raw.size());
    // Base64 uses none of these four characters, so a body wrapped over several lines is whole
    // again before its checksum is compared.
    for (char c : raw) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
    }
    const std::string prefix = kPrefix;
    if (text.empty()) {
        error = "剪贴板里没有存档文本";
        return std::nullopt;
    }
    if (text.size() > kMaxText || text.compare(0, prefix.size(), prefix) != 0) {
        error = "这不是西游挂机传的存档文本";
        return std::nullopt;
    }
    // A missing first dot makes dot1 npos, which is passed on as dot2, so one test covers both. In
    // "XYEXPORT1.…" the prefix is 8 characters long and dot1 is 9, which leaves "1" as the
    // version.
    const std::size_t dot1 = text.find('.', prefix.size());
    const std::size_t dot2 = dot1 == std::string::npos ? dot1 : text.find('.', dot1 + 1);
    if (dot2 == std::string::npos) {
        error = "存档文本不完整，已损坏";
        return std::nullopt;
    }
    // Compared as text, so "01" is refused. This comes before the checksum, so that a text of
    // another version is reported as that and not as damaged.
    if (text.substr(prefix.size(), dot1 - prefix.size()) != std::to_string(kVersion)) {
        error = "存档版本不符，无法导入";
        return std::nullopt;
    }
    const std::string body = text.substr(dot2 + 1);
    if (text.substr(dot1 + 1, dot2 - dot1 - 1) != crcHex(body)) {
        error = "存档文本已损坏，无法导入";
        return std::nullopt;
    }
    const auto sealed = base64Decode(body);
    if (!sealed) {
        error = "存档文本已损坏，无法导入";
        return std::nullopt;
    }
    std::string packed;
    // Every open error gets the same message, since the checksum has already caught ordinary
    // damage. A bundle from another device carries its own salt, so this call may have to derive a
    // key.
    if (saves.store().container().open(*sealed, packed) != SaveContainer::OpenError::None) {
        error = "存档口令不符，无法导入";
        return std::nullopt;
    }
    const auto plain = inflateText(packed);
    const auto doc = plain ? SaveText::parse(*plain) : std::nullopt;
    // Anyone can seal a text (the shipped pass phrase is public): every key
    // is looked up, never assumed, and a missing or mistyped one refuses.
    auto member = [&](const char* key) -> const Json* {
        const auto it = doc->find(key);
        return it == doc->end() ? nullptr : &*it;
    };
    // The tests on doc must stand before member, which dereferences it. A failed inflate or parse
    // leaves doc empty and both pointers null.
    const Json* parts = doc && doc->is_object() ? member("parts") : nullptr;
    const Json* v = doc && doc->is_object() ? member("v") : nullptr;
    if (!parts || !parts->is_object() || !v || !v->is_number()) {
        error = "存档内容有误，无法导入";
        return std::nullopt;
    }
    // Compared as a double, so 1.5 does not pass for version 1 as it would after a cast to int.
    if (v->get<double>() != kVersion) {
        error = "存档版本不符，无法导入";
        return std::nullopt;
    }
    // The summary only describes the text: a value out of its bounds reads as none.
    auto number = [&](const char* key) -> double {
        const Json* n = member(key);
        if (!n || !n->is_number()) return 0;
        const double x = n->get<double>();
        // A value such as -5 becomes 0; it is neither clamped nor a reason to refuse the bundle.
        return std::isfinite(x) && x >= 0 && x <= bounds::kMaxAmount ? x : 0;
    };
    auto textOf = [&](const char* key) -> std::string {
        const Json* t = member(key);
        return t && t->is_string() ? t->get<std::string>() : std::string();
    };
    SaveBundle b;
    b.summary.version = kVersion;
    b.summary.zone = textOf("zone");
    b.summary.exportedAt = static_cast<std::int64_t>(number("at"));
    b.summary.when = textOf("when");
    b.summary.level = number("dj");
    b.summary.stage = textOf("gq");
    b.summary.combatPower = number("zl");
    for (int i = 0; i < 4; ++i) {
        const auto p = parts->find(kPartKeys[i]);
        if (p == parts->end() || !p->is_string()) {
            error = "存档内容有误，无法导入";
            return std::nullopt;
        }
        b.parts[i] = p->get<std::string>();
    }
    if (!partsHaveTheirShapes(b.parts)) {
        error = "存档内容有误，无法导入";
        return std::nullopt;
    }
    return b;
}

bool SaveBundleCodec::apply(GameSaves& saves, const SaveBundle& b, std::int64_t now,
                            std::vector<std::filesystem::path>& kept, std::string& error) {
    SaveStore& st = saves.store();
    std::vector<SaveStore::FileWrite> files;
    // All four parts are sealed in memory before the disk is touched, so a failure here has no
    // copies to clean up.
    for (int i = 0; i < 4; ++i) {
        // Written exactly as the game writes the file.
        const auto value = SaveText::parse(b.parts[i]);
        auto sealed = value ? st.seal(SaveText::serialiseValue(*value)) : std::nullopt;
        if (!sealed) {
            error = "无法加密存档";
            return false;
        }
        files.push_back({saves.pathOf(static_cast<SaveFile>(i)), std::move(*sealed)});
    }
    // The files replaced stay beside the saves, restorable.
    std::vector<std::filesystem::path> copies;
    for (const auto& f : files) {
        // A part that has no file yet has nothing to keep, and the import then creates it.
        if (!AtomicFile::exists(f.path)) continue;
        const std::filesystem::path copy =
            f.path.string() + ".before-import-" + std::to_string(now);
        std::error_code ec;
        // Copied, not renamed, so the current files stay in place until the commit. With `now`
        // 1700000000 the suffix is ".before-import-1700000000"; a second import with the same
        // `now` overwrites the first one's copies.
        std::filesystem::copy_file(f.path, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) {
            for (const auto& c : copies) std::filesystem::remove(c, ec);
            error = "无法保留当前存档：" + ec.message();
            return false;
        }
        copies.push_back(copy);
    }
    // One call for all four, because commit journals several files of the save directory as a
    // group; separate calls could leave parts of two different saves side by side.
    if (!st.commit(files, &error)) {
        std::error_code ec;
        for (const auto& c : copies) std::filesystem::remove(c, ec);
        return false;
    }
    // Set only once the commit has succeeded, so a failed import leaves the caller's list as it
    // was.
    kept = copies;
    // Memory follows the files: the zone's four readers run again.
    saves.duqvshujv_all();
    return true;
}

}  // namespace xiyou
