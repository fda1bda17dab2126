#pragma once
// RenWuList: the task progress `rwUserData` of GgInfo, the content of the task
// file. Entries are kept in the order they were added; a daily task has one
// entry per day on which it was touched or loaded, and entries of earlier
// days stay. Nothing is reset in place: a new day simply has no valid entry
// yet, and the first access of the day appends a fresh one. A clock set
// back to an earlier day finds the latest day played still current.
//
// In the task file: [["杀敌数", {"num":0,"cnum":30,"rq":"","wc":0,"sd":1}], ...].
//
// Tasks are asked for by name many times a second (the city's red dots, every
// kill): the list keeps the positions of each name's entries and the latest
// day a daily entry carries, worked out again after the list was replaced and
// kept up to date by its own appends. The entries a look-up hands out are for
// their progress and their claim (`num`, `wc`); a name, a day or a kind
// changes only with the whole list (setEntries).
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xiyou {

struct RenWuEntry {
    std::string name;
    double num = 0;   // progress
    double cnum = 0;  // target
    std::string rq;   // the day the entry belongs to (GetTime's text), "" in the table
    double wc = 0;    // 1 once the reward was taken
    double sd = 0;    // 1 daily, anything else permanent
    // Keys we do not know, written back after the known ones.
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    bool isDaily() const { return sd == 1; }
    // Valid for `today`: permanent, or daily and dated today.
    bool validOn(std::string_view today) const { return !isDaily() || rq == today; }

    nlohmann::ordered_json toJson() const;
    // Nothing for a wrong shape: not a pair of a text and a map, or a known key
    // of the wrong type. Missing keys keep their defaults.
    static std::optional<RenWuEntry> fromJson(const nlohmann::ordered_json& j);

    bool operator==(const RenWuEntry&) const = default;
};

class RenWuList {
public:
    // A fresh list is a copy of the whole task table.
    RenWuList() { resetToTable(); }

    const std::vector<RenWuEntry>& entries() const { return entries_; }
    // The list replaced as a whole, as it is.
    void setEntries(std::vector<RenWuEntry> list);

    // A copy of the whole task table, dates empty (the task file is missing).
    void resetToTable();

    // The merge of a task file read back: the file's list becomes the
    // progress as it is, then each table row is appended (daily rows dated
    // today) unless an entry of that name is valid already. A broken entry
    // (not a task pair, or a known key of the wrong type) is skipped and named
    // in `dropped` when given. False, and the progress unchanged, only when
    // the value is not a list at all.
    bool mergeFrom(const nlohmann::ordered_json& file, const std::string& today,
                   std::vector<std::string>* dropped = nullptr);
    bool mergeFrom(const nlohmann::json& file, const std::string& today,
                   std::vector<std::string>* dropped = nullptr);

    nlohmann::ordered_json toJson() const;

    // The day the tasks count as today: `today`, unless a daily entry is
    // dated later (the device clock was set back): then that latest day
    // played, so that an earlier day is never opened again for claims.
    std::string taskDay(std::string_view today) const;

    // The first / last entry of that name valid for today, or nothing.
    RenWuEntry* firstValid(std::string_view name, std::string_view today);
    const RenWuEntry* lastValid(std::string_view name, std::string_view today) const;

    // Appends today's entry when entries of the name exist but none is valid:
    // progress 0, target and kind copied from the last entry of the name, not
    // done. A name without any entry gets none. True when an entry was appended.
    bool addNewItem(std::string_view name, std::string_view today);

    // Both at once, the task day worked out once: today's entry appended when
    // it is due (`appended` says whether it was), then the first (or, `last`,
    // the last) valid one.
    RenWuEntry* entryFor(std::string_view name, std::string_view today, bool last = false,
                         bool* appended = nullptr);
    // The same, the first and the last valid entries at once (both nothing,
    // or both set).
    struct ValidEntries {
        RenWuEntry* first = nullptr;
        RenWuEntry* last = nullptr;
    };
    ValidEntries entriesFor(std::string_view name, std::string_view today,
                            bool* appended = nullptr);

private:
    // The same, for a task day already worked out.
    RenWuEntry* validOnDay(std::string_view name, std::string_view day, bool last);
    bool addNewItemOnDay(std::string_view name, std::string_view day);
    // Today's entry of a name, from the last entry of the name.
    void appendFrom(const RenWuEntry& last, std::string_view day);

    // --- the index ---
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Positions = std::vector<std::uint32_t>;
    // The positions of the name's entries in list order, nothing without any.
    const Positions* positionsOf(std::string_view name) const;
    void indexEntry(std::size_t position) const;
    void buildIndex() const;

    std::vector<RenWuEntry> entries_;
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, Positions, NameHash, std::equal_to<>> byName_;
    // The latest day a daily entry carries, with its key; empty without any.
    mutable std::string latestDay_;
    mutable std::uint64_t latestKey_ = 0;
};

}  // namespace xiyou
