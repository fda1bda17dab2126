#pragma once
// The shop: the pets and partners the catalogue says are bought ("商店…"),
// for jade, at a price by rarity. Buying pays and unlocks in one step, and
// the record is saved.
#include <string>
#include <string_view>
#include <vector>

namespace xiyou {

class GgInfo;

struct ShopItem {
    bool pet = true;  // a pet of cwdata, else a partner of hbdata
    int row = 0;      // the catalogue row
    double price = 0;
};

class ShangDian {
public:
    enum class Result { Bought, Owned, NoJade, NotSold };

    // Jade for a rarity ("白" 100 … "橙" 10000); 0 for none of the six.
    static double price(std::string_view xyd);
    // Everything the shop sells, pets first, in catalogue order.
    static const std::vector<ShopItem>& items();
    static std::string name(const ShopItem& item);
    static bool owned(const GgInfo& gg, const ShopItem& item);
    // Pays the price and unlocks; nothing changes unless the answer is Bought.
    static Result buy(GgInfo& gg, const ShopItem& item);
};

}  // namespace xiyou
