#pragma once
// GgInfo: the player record, the task progress, the game's tables and the
// formulas over them: levels and experience, stats, catalogues, equipment
// generation and drops, tasks and the date helpers. Owned by Game; every
// screen, battle and tool reaches it as `game.ggInfo`.
//
// Rules change the record and ask for the file to be written through the
// narrow RecordChanges interface (`baocunshujv_info`, `_daojulan`, `_renwu`);
// the writes are coalesced and committed when the running handler returns to
// the loop, so a rule asks as often as it changes something. GgInfo knows only
// the peers it uses: the generator, the clock, the level table, the items. Rules never draw or show
// anything: what the player must know is for the screens to say.
//
// Sources by topic: GgInfo.cpp (the record's accessors), GgInfo_levels.cpp,
// GgInfo_stats.cpp, GgInfo_catalogues.cpp, GgInfo_equipment.cpp, GgInfo_tasks.cpp,
// GgInfo_away.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Daojvlan.h"
#include "rules/PlayerRecord.h"
#include "rules/RenWuList.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Magic.h"

namespace xiyou {

class Clock;
class Ggjy;
class RecordChanges;
class Rng;

class GgInfo {
public:
    // Everything it uses; `serverUrl` is the game server setting.
    GgInfo(Rng& rng, const Clock& clock, const Ggjy& ggjy, Daojvlan& daojvlan,
           RecordChanges& changes, std::string serverUrl);
    GgInfo(const GgInfo&) = delete;
    GgInfo& operator=(const GgInfo&) = delete;

    // --- state ---
    PlayerRecord playerData;  // saved in the info file
    RenWuList rwUserData;     // saved in the task file

    // Values of this run only, never saved.
    static constexpr double ScreenWidth = 360;
    static constexpr double ScreenHeight = 640;
    static constexpr double halfScreenWidth = 180;
    static constexpr double halfScreenHeight = 320;
    double thisLogoutTime = 0;  // seconds offline, worked out once per city entry; 0 not yet
    int thisGetLogoutGift = 0;  // 1 once this run's offline reward was granted
    std::string thisGetLogoutZhuangBeiStr;  // equipment line of the offline message
    double thisGetLogoutZBSP = 0;  // fragments credited this run for drops that found no room
    // The time away was settled this run: from then on every info write keeps
    // `lastlogintime` at the time of writing.
    bool awaySettled = false;
    std::string gsUrl;  // game server base URL (the setting)
    // Attributes tried out on the attributes screen before they are saved.
    double playerTempTZ = 0;
    double playerTempLL = 0;
    double playerTempNL = 0;

    // --- the record (GgInfo.cpp). Setters marked "saves" write the info file. ---
    static bool ArrayHas(const std::vector<double>& list, double value);
    static bool ArrayHas(const std::vector<std::string>& list, std::string_view value);
    double GetPlayerDJ() const;
    void PlayerSetXianYu(double amount);  // adds (may be negative); saves
    double PlayerGetXianYu() const;
    // Unlocks, tower floors, gift codes, login days. The Get* answer 1 when the
    // list holds the value; absent: 0 for unlocks and floors, -1 for codes and
    // days. The Set* append unless present (then nothing is saved) and answer 1.
    int GetPlayerKaiTongChongWu(double index) const;
    int SetPlayerKaiTongChongWu(double index);
    int GetPlayerKaiTongPlayer(double index) const;
    int SetPlayerKaiTongPlayer(double index);
    int GetPlayerWuShenTan(double floor) const;
    int SetPlayerWuShenTan(double floor);
    int GetPlayerLiPinMa(std::string_view code) const;
    int SetPlayerLiPinMa(std::string_view code);
    int GetPlayerDengLuTianShu(std::string_view day) const;
    // A day before the latest login day is not added (a clock set back).
    int SetPlayerDengLuTianShu(std::string_view day);
    // Hero skill n (1..5): level / add to it and save. Other n: 0 / nothing.
    double GetPlayerJN(int n) const;
    void SetPlayerJN(int n, double amount = 1);
    // Treasure n (1..5, row n - 1 of fbdata): whole level / one level up and save.
    int GetFaBaoDengJi(int n) const;
    void SetFaBaoDengJi(int n);
    // Fragments: add (no save) and answer the new whole total / the whole total.
    double SetFaBaoSuiPian(double amount);
    double GetFaBaoSuiPian(double ignored = 0) const;
    double SetZhuangBeiSuiPian(double amount);
    double GetZhuangBeiSuiPian() const;
    // The idle stage one step on: 1-9 is followed by 2-1. No save.
    void SetGuanQiaShouLingAdd();
    // The stage number (gq1 - 1) * 10 + gq2.
    double stageNumber() const;
    // The pet record of that name: the last one in the list, else a new one
    // made from the pet catalogue, appended and saved, else nothing. The pointer is good until the
    // pet list changes.
    PetRecord* GetChongWuObj(std::string_view name);
    // Battle slots: pets 1..5 into `pet1..5`, partners 1..7 into
    // `player1..7`; -1 empties. Other slots: nothing. No save.
    void SetWarPet(int slot, double index);
    void SetWarPlayer(int slot, double index);
    // The catalogue row a slot deploys, or -1: the stored index; else the
    // fallbacks (pet slot 1 with pet 1 unlocked deploys row 0; partner slot s
    // with partner s unlocked deploys row s). A stored index that is no row
    // of the catalogue counts as an empty slot.
    int GetWarPetIndex(int slot) const;
    int GetWarPlayerIndex(int slot) const;

    // --- levels and experience (GgInfo_levels.cpp) ---
    // Table lookups at the first threshold >= the level; 999999999999999 beyond.
    double GetJingYanByDengJi(double level) const;
    double GetJiNengJingYanByDengJi(double level) const;
    double GetFaBaoJingYanByDengJi(double level) const;
    // Field battle experience at the hero's level.
    double GetYeGuaiJingYan() const;
    // Base experience of the current idle stage (stage 1-1: 621).
    double GetShouLingJingYan() const;
    // Adds to the experience pool (negative spends) and saves; no level change.
    void PlayerSetJingYan(double amount);
    // The level step: when the pool is strictly above the cost of the next
    // level, pay it, level + 1, 5 free points, +1 physique, strength and
    // endurance, save; true. Otherwise nothing changes; false.
    bool levelStep();
    // The level at which the hero may ascend: 100, 110 from 51 ascensions on,
    // then 10 more per 50 ascensions.
    int ascensionLevel() const;
    // Ascends when the level has reached the ascension level; true when it did.
    bool PlayerFeiSheng();
    // The record as an ascension leaves it, with no level condition (the
    // ascension pill, and PlayerFeiSheng once its level is reached); saved.
    void ascend();

    // --- the hero's growth (GgInfo_growth.cpp): skills, treasures, the
    //     one-press level-up-and-ascend, free points, titles and names ---
    // The outcome of an upgrade the player asked for.
    enum class Upgrade { NoChoice, TooHigh, NotEnough, Done };
    // Experience of a hundred skill levels from `level`: table 0 at level ..
    // level + 100 (101 values). A value past the table makes the whole price
    // the beyond-the-table figure, so it stays exact and is never affordable.
    double GetJiNengJingYan100ByDengJi(double level) const;
    // The skill level bound 500 + 500 x fs and the treasure bound 50 + 50 x fs.
    double jiNengShangXian() const;
    double faBaoShangXian() const;
    // Skill n (1..5) one / a hundred levels up for experience; treasure n
    // (1..5) one level up for fragments. Done saves; anything else changes nothing.
    Upgrade JiNengShengJi(int n);
    Upgrade JiNengShengJi100(int n);
    Upgrade FaBaoShengJi(int n);
    // Level steps while below the ascension level; once there, ascends. True
    // when it ascended; false when the experience ran out first.
    bool ShengJiFeiSheng();
    // Free points moved by one + press with that many free points, and by one
    // - press with q = attribute - level + 10 (100, 10, 1 or 0).
    static double shuXingJiaBu(double freePoints);
    static double shuXingJianBu(double q);
    // Wears title row `row` of chengHaoArr when it is unlocked (true), or no title.
    bool wearChengHao(int row);
    void hideChengHao();
    // The rename checks, in their order; Ok sets uname and saves.
    enum class NameCheck { Ok, Length, Special, Forbidden };
    static NameCheck checkName(std::string_view name);
    NameCheck SetPlayerName(std::string_view name);
    // Unlocks a title by its name (nothing when it is unlocked already); true when it was added.
    bool unlockChengHao(std::string_view title);
    // The attributes screen's points kept: level, free points, physique,
    // strength, endurance as the screen left them. Saves when any differs.
    void keepAttributes(double dj, double sysxd, double tz, double ll, double nl);
    // The portrait picked ("0", "1", ...). Saves when it differs from the stored one.
    void setPortrait(std::string_view uhead);
    // The cloud account the record logs in with; forgetAccount empties it. Both save.
    void setAccount(std::string_view uid, std::string_view upwd);
    void forgetAccount();

    // --- time away (GgInfo_away.cpp): the offline reward ---
    // Experience of that many minutes away (beyond 2^53 saturates).
    double offlineExperience(std::int64_t minutes);
    // Pays that many minutes away: experience, treasure fragments, one
    // equipment drop per minute; the drops' line goes to
    // thisGetLogoutZhuangBeiStr with the fragments credited since
    // `zbspBefore` (of thisGetLogoutZBSP). Marks the run's reward as granted.
    void grantOfflineMinutes(std::int64_t minutes, double zbspBefore);
    // What the city's entry found of the time away: nothing to say, the
    // welcome panel (time away, but not a minute), or a reward of `minutes`.
    struct AwayAtEntry {
        enum class Show { Nothing, Welcome, Reward };
        Show show = Show::Nothing;
        std::int64_t minutes = 0;
    };
    // The time away settled on entering the city at `now` (Unix seconds):
    // worked out once per run from the stored time of presence and paid
    // once; a stored time that makes no sense, or a clock set back, pays
    // nothing. The stored time of presence becomes `now` whenever it is
    // settled. Sets awaySettled.
    AwayAtEntry settleAwayAtEntry(double now);
    // The time away of a running game come back from the background at
    // `now`: the whole minutes paid (0: none, the stored time kept unless
    // it made no sense).
    std::int64_t settleReturnAway(double now);

    // --- stats (GgInfo_stats.cpp) ---
    double GetChengHaoShuXing() const;  // title bonus in attribute points
    // Hero health, damage, defence (whole numbers) and combat power, from the
    // equipment caches as they stand.
    double GetPlayerSMZ() const;
    double GetPlayerSHZ() const;
    double GetPlayerFYZ() const;
    double GetZhanLiZhi() const;
    // Sums over the equipment bar; each also stores its sum in its cache field.
    double GetPlayerZBSMZ();
    double GetPlayerZBSHZ();
    double GetPlayerZBFYZ();
    double GetPlayerZBTZ();
    double GetPlayerZBLL();
    double GetPlayerZBNL();
    // All six sums at once, after the bar changed.
    void refreshEquipmentSums();
    // The physique, strength and endurance sums at once (the head panel's refresh).
    void refreshEquipmentAttributes();
    // The attributes screen's preview from playerTempTZ/LL/NL (no equipment, no titles).
    double GetPlayerTempSMZ() const;
    double GetPlayerTempSHZ() const;
    double GetPlayerTempFYZ() const;
    // Monster stats at a monster level with its physique / strength / endurance.
    double GetYeGuaiSMZ(double level, double tizhi) const;
    double GetYeGuaiSHZ(double level, double liliang) const;
    double GetYeGuaiFYZ(double level, double naili) const;
    // Equipment quality factor (pinyin code or Chinese name; unknown: 1).
    static double GetXiYouDuJiaCheng(std::string_view quality);
    // Companion rarity by name (pet row first, then partner row, else "白")
    // and its damage factor.
    static std::string GetXiYouDuStr(std::string_view name);
    static double GetXiYouDuXiShuStr(std::string_view name);
    // Treasure rolls (draw 0..9999, success when at most the chance value),
    // from the game's generator or from a battle's own.
    int GetPlayerFaBaoXiSHu() { return GetPlayerFaBaoXiSHu(rng_); }  // 2 magic critical, else 1
    int GetPlayerShanBi() { return GetPlayerShanBi(rng_); }          // 1 dodge, else 0
    int GetPlayerFuHuo() { return GetPlayerFuHuo(rng_); }            // 1 revive, else 0
    int GetPlayerFaBaoXiSHu(Rng& rng) const;
    int GetPlayerShanBi(Rng& rng) const;
    int GetPlayerFuHuo(Rng& rng) const;
    double GetPlayerZengShangXiSHu() const;  // damage bonus fraction
    double GetPlayerJianShangXiSHu() const;  // damage reduction fraction
    // Chance value of treasure n in 1/10000: 0 when locked, else
    // 500 + 5 d + (d / 5) * 10 for level d.
    int faBaoChance(int n) const;

    // --- catalogues (GgInfo_catalogues.cpp) ---
    static const MagicRow* GetMagicInfoByIndex(int row);
    static const MagicRow* GetMagicInfoByName(std::string_view name);
    static const MagicRow* GetFaBaoInfoByIndex(int row);  // row from 0
    static const MagicRow* GetFaBaoInfoByName(std::string_view name);
    // Companion rows by name (the first of that name), or nothing.
    static const CompanionRow* petRowByName(std::string_view name);
    static const CompanionRow* partnerRowByName(std::string_view name);
    // The magic skill text of a combatant: a partner's skill text, a pet's
    // "荡魔剑" when it has that skill (the last magic row its skills name).
    std::string GetPlayerJiNengStr(std::string_view name);
    // Quality display: Chinese name and colour (six hex digits); unknown: white.
    static std::string GetXiYouDuName(std::string_view quality);
    static std::string GetDrawColor(std::string_view quality);
    // Rank of a quality, code or Chinese name: 0 white .. 5 orange.
    static int qualityRank(std::string_view quality);
    // A ghost's name: double-hour + "时" + quarter + "刻" + kind, drawn.
    std::string GetGuiName();

    // --- items and equipment (GgInfo_equipment.cpp) ---
    // Adds (n > 0) or removes (n <= 0) a catalogue item by name; writes the
    // inventory file when it changed something.
    void SetWuPin(std::string_view name, double n = 1);
    void SetDaoJu(std::string_view name, double n = 1);
    double GetWuPinCountNum(std::string_view name) const;
    // One catalogue item into the first empty slot (does not stack).
    void SetZB(std::string_view name);
    // A new equipment piece (type 0 helmet, 1 body armour, 2 weapon) of that
    // quality code and level, not stored; nothing for another type.
    std::optional<Item> GetZBByTypeTemp(int type, std::string_view quality, int level);
    // One generated piece into the inventory at the level rounded down to a
    // multiple of 10, with its bonus attributes. A full inventory turns it
    // into level / 10 equipment fragments instead (also counted in
    // thisGetLogoutZBSP). True when the piece was stored.
    bool SetZBByTypeAndDengJi(int type, std::string_view quality, int level);
    // The same at the level of the current stage number.
    bool SetZBByType(int type, std::string_view quality);
    // A purple helmet, body armour and weapon of that level (the quality
    // argument is not used: the set is always purple).
    void SetYiTaoZhaungBei(std::string_view quality, int level);
    // One equipment drop per minute by the fixed quality odds; qualities with
    // their decompose switch set become fragments. The summary text. Any
    // number of minutes takes the same time (the counts are drawn at once).
    std::string GetZBByMin(std::int64_t minutes);
    // Equipment / treasure fragments worth that many offline minutes.
    double GetNowZhuangBeiShuiPian(double minutes) const;
    double GetNowFaBaoSuiPian(double minutes) const;

    // --- the inventory screen and item use (GgInfo_items.cpp). Each saves
    //     what it changed; records that found no free slot are handed back
    //     in `overflow` for the caller to keep (the mailbox), never dropped. ---
    struct ItemOutcome {
        std::vector<std::string> msgs;  // the first at once, each next 0.3 s later
        std::vector<Item> overflow;     // records the full inventory could not take
    };
    // A generated piece with its bonus attribute lines, not stored.
    std::optional<Item> GetZBWithBonus(int type, std::string_view quality, int level);
    // Wear the record of an inventory slot (equipment: into its bar slot,
    // swapping with a worn piece of its kind); false when nothing moved.
    bool wearSlot(int slot);
    // The bag's 穿戴 on an inventory slot: equipment is worn (wearSlot) and
    // the worn sums refreshed, anything else is used (useItem). The record
    // is written either way, so the file keeps the sums of the bar worn.
    ItemOutcome wearOrUse(int slot);
    // Wear the highest level held of each kind (equal levels never swap).
    void wearBest();
    // Removes every unlocked piece whose quality rank (0 white .. 5 orange;
    // no or an unknown quality counts as white) is ticked; the fragments
    // gained, and the removed records with their slots when asked.
    double decomposeAll(const std::array<bool, 6>& tickedByRank,
                        std::vector<std::pair<int, Item>>* removed = nullptr);
    // Records first by catalogue number, then empty slots up to 200.
    void sortDaojvlan();
    // The catalogue sets of cleared tower floors whose helmet is held nowhere.
    ItemOutcome repairTowerSets();
    // Uses the record of an inventory slot that is no equipment.
    ItemOutcome useItem(int slot);
    // Adds a catalogue item; what finds no room comes back as a record.
    std::optional<Item> addOrOverflow(std::string_view name, double n);
    // The detail panel's text of a record.
    static std::string detailText(const Item& item);
    // The decompose flag of a quality rank (0 white .. 5 orange): fj6 .. fj1.
    double* decomposeFlag(int rank);
    // The decompose settings: which quality ranks a drop turns into
    // fragments. Saves when any flag changed.
    void setDecomposeFlags(const std::array<bool, 6>& byRank);

    // --- tasks and dates (GgInfo_tasks.cpp). Every task operation first
    //     calls AddNewRenWuItem; the setters write the task file. ---
    double GetRenWu(std::string_view name);
    double GetRenWuYaoQiu(std::string_view name);
    int GetRenWuWanCheng(std::string_view name);
    void SetRenWu(std::string_view name, double value);
    void SetRenWuAdd(std::string_view name, double amount = 1);
    void SetRenWuWanCheng(std::string_view name);
    // The goal of the task is reached and not yet claimed: GetRenWuYaoQiu <=
    // GetRenWu and GetRenWuWanCheng 0, with one lookup for all three.
    bool RenWuKeLingQu(std::string_view name);
    // Adds today's entry of a task touched for the first time today (and
    // writes the task file then).
    void AddNewRenWuItem(std::string_view name);
    // The task file's merge with today's date (see RenWuList::mergeFrom).
    bool mergeRenWuFile(const nlohmann::ordered_json& file);
    // Local date "20240305" / date and time 20240305090703.
    std::string GetTime() const;
    std::int64_t GetTimeFullInt() const;
    // The text with "0" added on the left until it has `length` characters.
    static std::string pleft(std::string_view text, int length);

private:
    // The task's entry of today (added first when due, which marks the task
    // file), the first valid one or, `last`, the last.
    RenWuEntry* taskEntry(std::string_view name, bool last = false);
    // The spread factor 1 + (j - 4) / 100 of a generated stat, j drawn 0..9.
    double spreadFactor();

    // The last magic row a pet's skill text names, by the text: asked at
    // every strike, for a handful of different texts.
    std::map<std::string, std::string_view, std::less<>> magicOfSkills_;

    Rng& rng_;
    const Clock& clock_;
    const Ggjy& ggjy_;
    Daojvlan& daojvlan_;
    RecordChanges& changes_;
};

}  // namespace xiyou
