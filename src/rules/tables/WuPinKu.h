#pragma once
// The item catalogue: six sample animals, the catalogue equipment of levels
// 0 to 150 (helmet, body armour, weapon) and the eighteen consumables, in
// handbook order. 72 rows.
#include <vector>

namespace xiyou {

struct Item;

inline constexpr int kWuPinKuSize = 72;

// Fixed stats of the catalogue equipment by level band (level 0, 10, ... 150).
struct CatalogueEquipStats {
    int level;
    int helmetFy;
    int helmetSm;
    int bodyFy;
    int weaponGj;
};
extern const CatalogueEquipStats kCatalogueEquipStats[16];

// Builds the 72 rows, each an item record with keys in the catalogue's order.
std::vector<Item> buildWuPinKu();

}  // namespace xiyou
