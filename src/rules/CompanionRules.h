#pragma once
// CompanionRules: deploying pets and partners into their battle slots and
// training pets (aptitude pills, growth re-roll with a colour, skill books).
// The pet and partner screens call these and show what they answer; every
// change of the record or the inventory is asked to be saved here.
//
// A pet's training record is looked up by name on every call and never kept:
// the pet list may grow between two presses (a pet met for the first time
// gets its record appended), which would leave a kept pointer dangling.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class Daojvlan;
class GgInfo;
class RecordChanges;
class Rng;
struct PetRecord;

class CompanionRules {
public:
    CompanionRules(GgInfo& gg, const Daojvlan& items, Rng& rng, RecordChanges& changes);

    // --- pets: three battle slots `pet1..3` ---
    static constexpr int kPetSlots = 3;
    bool petUnlocked(int row) const;
    // The pet row a slot shows (the slot read, with its default), or -1.
    int petInSlot(int slot) const;
    // Puts pet `row` into slot 1..3. Answers the refusal ("未解锁", "已上阵",
    // "请先选择灵兽！" for no pet) or "" when it was deployed and saved.
    // "已上阵" asks what the slots show: `shown` (a screen's slots, -1 for an
    // empty one) when given, else the slot reads with their default.
    std::string deployPet(int slot, int row, std::span<const int> shown = {});
    // Empties slot 1..3 and saves.
    void restPet(int slot);

    // --- partners: screen slot 1 is `player2`, slot 2 is `player3` ---
    static constexpr int kPartnerSlots = 2;
    bool partnerUnlocked(int row) const;
    int partnerInSlot(int slot) const;
    // As deployPet; row 0 (the hero himself) is silently never deployed ("").
    // `deployed` tells whether the slot changed.
    std::string deployPartner(int slot, int row, bool* deployed = nullptr,
                              std::span<const int> shown = {});
    void restPartner(int slot);

    // --- pet training ---
    static constexpr double kAptitudeCap = 2000;
    static constexpr double kGrowthCap = 3;
    // The pet's training record (created from the catalogue on first use), or
    // nothing for a name outside the catalogue. Good until the pet list changes.
    PetRecord* pet(std::string_view name);

    // Uses one aptitude item ("dj-lszzd" factor 1, "dj-lsdzzd" / "dj-lsxll"
    // factor 2) on the pet. The message to show; "" when the picked aptitude
    // was already at the cap (the item is spent all the same).
    std::string useAptitudeItem(std::string_view petName, std::string_view item);

    struct ReRoll {
        bool done = false;
        std::string message;  // "洗练成功！" or the refusal
        double rise = 0;      // 0.1, 0.2 or 0.3 (before the cap)
    };
    // Re-rolls the growth with one "dj-lsxll" and stores the colour (ARGB).
    ReRoll reRoll(std::string_view petName, std::uint8_t a, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b);

    struct Learn {
        bool learned = false;
        // Messages in order; when learned the second one comes 0.3 s later.
        std::vector<std::string> messages;
    };
    // Uses one skill book ("dj-lsyj-…") on the pet.
    Learn useSkillBook(std::string_view petName, std::string_view book);

    // The skill a book teaches: its description's first line after "-".
    std::string bookSkill(std::string_view book) const;
    // The learning chance in percent for a pet with that skill text.
    static int learnChance(std::string_view jn);
    // The skill text split at "，" (an empty text is one empty part).
    static std::vector<std::string> splitSkills(std::string_view jn);
    // A colour as eight hex digits, alpha first ("ff3a7bd5").
    static std::string argbHex(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Growth after a rise: float noise removed (2.9 + 0.3 is 3), capped at 3.
    static double grownBy(double cz, double rise);

private:
    GgInfo& gg_;
    const Daojvlan& items_;
    Rng& rng_;
    RecordChanges& changes_;
};

// The aptitude items and skill books in the order the popups show them.
inline constexpr std::string_view kAptitudeItems[3] = {"dj-lszzd", "dj-lsdzzd", "dj-lsxll"};
inline constexpr std::string_view kSkillBooks[12] = {
    "dj-lsyj-bs", "dj-lsyj-lj", "dj-lsyj-xy", "dj-lsyj-xx", "dj-lsyj-zj", "dj-lsyj-ql",
    "dj-lsyj-qz", "dj-lsyj-cs", "dj-lsyj-db", "dj-lsyj-zs", "dj-lsyj-fy", "dj-lsyj-dmj"};

}  // namespace xiyou
