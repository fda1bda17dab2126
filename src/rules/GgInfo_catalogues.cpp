// GgInfo: look-ups over the catalogues, quality display and ghost names.
#include "engine/Clock.h"
#include "engine/Rng.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/RecordChanges.h"
#include "rules/tables/Monsters.h"
#include "rules/tables/Rarity.h"

namespace xiyou {

namespace {

// The range check comes before the cast: a negative row turned into size_t would become a huge
// index. The pointer refers to the table's own row, so nothing is copied.
template <typename Table>
const typename Table::value_type* rowAt(const Table& table, int row) {
    if (row < 0 || row >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(row)];
}

// A linear scan from the front, so of several rows sharing a name the earliest wins;
// GetPlayerJiNengStr scans partners from the back instead.
template <typename Table>
const typename Table::value_type* firstNamed(const Table& table, std::string_view name) {
    for (const auto& row : table)
        if (row.name == name) return &row;
    return nullptr;
}

// Accepts either spelling, so "zi" and its Chinese name reach the same row. Null leaves the
// fallback to each caller.
const QualityRow* qualityRow(std::string_view quality) {
    for (const QualityRow& q : kQualityTable)
        if (q.code == quality || q.name == quality) return &q;
    return nullptr;
}

}  // namespace

const MagicRow* GgInfo::GetMagicInfoByIndex(int row) { return rowAt(mfdata, row); }

const MagicRow* GgInfo::GetMagicInfoByName(std::string_view name) {
    return firstNamed(mfdata, name);
}

const MagicRow* GgInfo::GetFaBaoInfoByIndex(int row) { return rowAt(fbdata, row); }

const MagicRow* GgInfo::GetFaBaoInfoByName(std::string_view name) {
    return firstNamed(fbdata, name);
}

const CompanionRow* GgInfo::petRowByName(std::string_view name) { return firstNamed(cwdata, name); }

const CompanionRow* GgInfo::partnerRowByName(std::string_view name) {
    return firstNamed(hbdata, name);
}

std::string GgInfo::GetPlayerJiNengStr(std::string_view name) {
    std::string_view result;
    // The last partner row of the name.
    for (auto it = hbdata.rbegin(); it != hbdata.rend(); ++it) {
        if (it->name == name) {
            result = it->jn;
            break;
        }
    }
    // The pet's magic overrides the partner text found above. This look-up can append a pet record
    // and ask for a save, so the method cannot be const.
    if (const PetRecord* pet = GetChongWuObj(name)) {
        // Keyed by the skill text rather than the pet's name, so a pet whose skills change simply
        // misses and is worked out afresh.
        auto known = magicOfSkills_.find(pet->jn);
        if (known == magicOfSkills_.end()) {
            // The last magic row the skills name; nothing when they name none.
            std::string_view magic;
            for (const MagicRow& row : mfdata)
                if (pet->jn.find(row.name) != std::string::npos) magic = row.name;
            // Clearing must precede the emplace, or `known` would dangle. Texts that name no magic
            // are cached too, as an empty view.
            if (magicOfSkills_.size() >= 64) magicOfSkills_.clear();
            known = magicOfSkills_.emplace(pet->jn, magic).first;
        }
        if (!known->second.empty()) result = known->second;
    }
    return std::string(result);
}

std::string GgInfo::GetXiYouDuName(std::string_view quality) {
    const QualityRow* q = qualityRow(quality);
    return std::string(q ? q->name : kQualityTable[0].name);
}

std::string GgInfo::GetDrawColor(std::string_view quality) {
    const QualityRow* q = qualityRow(quality);
    return std::string(q ? q->color : kQualityTable[0].color);
}

int GgInfo::qualityRank(std::string_view quality) {
    const QualityRow* q = qualityRow(quality);
    return q ? q->rank : 0;
}

std::string GgInfo::GetGuiName() {
    auto pick = [this](const auto& list) {
        // Both bounds of the draw are inclusive, hence size - 1.
        return std::string(
            list[static_cast<std::size_t>(rng_.range(0, static_cast<int>(list.size()) - 1))]);
    };
    // Separate statements fix the order of the three draws, which a single concatenated expression
    // might not.
    std::string name = pick(shiChenArr);
    name += "时";
    name += pick(KeShuArr);
    name += "刻";
    name += pick(GuiTypeArr);
    return name;
}

}  // namespace xiyou
