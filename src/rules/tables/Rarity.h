#pragma once
// Qualities and rarities. Equipment qualities carry a pinyin code ("b", "lv",
// "lan", "zi", "hong", "cheng": white .. orange, in rank order) or the Chinese
// name; companions carry the Chinese rarity. The two scales differ: purple
// equipment counts 1.3, a purple companion 1.4. Anything unknown reads as white.
#include <array>
#include <string_view>

namespace xiyou {

struct QualityRow {
    std::string_view code;   // pinyin code of generated equipment
    std::string_view name;   // Chinese name shown
    std::string_view color;  // draw colour, six hex digits
    double factor;           // equipment quality factor
    int rank;                // 0 white .. 5 orange
};

inline constexpr std::array<QualityRow, 6> kQualityTable{{
    {"b", "白", "ffffff", 1.0, 0},
    {"lv", "绿", "60ff57", 1.1, 1},
    {"lan", "蓝", "545ae7", 1.2, 2},
    {"zi", "紫", "da57ff", 1.3, 3},
    {"hong", "红", "ff0505", 1.4, 4},
    {"cheng", "橙", "ff8300", 1.5, 5},
}};

struct RarityFactor {
    std::string_view xyd;
    double factor;
};

// Damage factor of a companion's ordinary attack by its rarity.
inline constexpr std::array<RarityFactor, 6> xiYouDuXiShu{{
    {"白", 1},
    {"绿", 1.1},
    {"蓝", 1.2},
    {"紫", 1.4},
    {"红", 1.6},
    {"橙", 1.8},
}};

struct PetAptitude {
    std::string_view xyd;
    double tlzz;  // physique aptitude
    double gjzz;  // attack aptitude
    double fyzz;  // defence aptitude
    double cz;    // growth
};

// A new pet record's aptitudes and growth by the pet's rarity.
inline constexpr std::array<PetAptitude, 6> kPetAptitudeByRarity{{
    {"白", 1600, 1380, 1180, 1},
    {"绿", 1620, 1400, 1200, 1.1},
    {"蓝", 1640, 1420, 1220, 1.2},
    {"紫", 1660, 1440, 1240, 1.4},
    {"红", 1680, 1460, 1260, 1.6},
    {"橙", 1700, 1500, 1300, 1.8},
}};

}  // namespace xiyou
