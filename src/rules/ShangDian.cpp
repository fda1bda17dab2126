/*
 * Sells companions from two fixed catalogues for jade. items() lists the rows that are sold, each
 * with its catalogue row and price; buy() checks the item against the catalogue again before it
 * takes jade and unlocks. The class holds no player state: the jade and what is owned are read and
 * changed through GgInfo.
 */
#include "rules/ShangDian.h"

#include "rules/GgInfo.h"
#include "rules/tables/Companions.h"

namespace xiyou {

namespace {
constexpr std::string_view kSoldHere = "商店";

// Only the beginning of `hqfs` counts, so text after the word does not matter; a shorter text
// simply does not match.
bool soldHere(const CompanionRow& row) { return row.hqfs.substr(0, kSoldHere.size()) == kSoldHere; }
}  // namespace

double ShangDian::price(std::string_view xyd) {
    struct Price {
        std::string_view xyd;
        double jade;
    };
    static constexpr Price kPrices[] = {{"白", 100},  {"绿", 300},  {"蓝", 800},
                                        {"紫", 2000}, {"红", 5000}, {"橙", 10000}};
    for (const Price& p : kPrices) {
        if (p.xyd == xyd) return p.jade;
    }
    return 0;
}

const std::vector<ShopItem>& ShangDian::items() {
    // The catalogues are fixed: the list is made once.
    static const std::vector<ShopItem> kItems = [] {
        std::vector<ShopItem> out;
        for (std::size_t i = 0; i < cwdata.size(); ++i) {
            if (soldHere(cwdata[i]))
                out.push_back({true, static_cast<int>(i), price(cwdata[i].xyd)});
        }
        for (std::size_t i = 0; i < hbdata.size(); ++i) {
            if (soldHere(hbdata[i]))
                out.push_back({false, static_cast<int>(i), price(hbdata[i].xyd)});
        }
        return out;
    }();
    return kItems;
}

std::string ShangDian::name(const ShopItem& item) {
    const auto& table = item.pet ? cwdata.data() : hbdata.data();
    return std::string(table[item.row].name);
}

bool ShangDian::owned(const GgInfo& gg, const ShopItem& item) {
    return item.pet ? gg.GetPlayerKaiTongChongWu(item.row) == 1
                    : gg.GetPlayerKaiTongPlayer(item.row) == 1;
}

ShangDian::Result ShangDian::buy(GgInfo& gg, const ShopItem& item) {
    const std::size_t rows = item.pet ? cwdata.size() : hbdata.size();
    if (item.row < 0 || static_cast<std::size_t>(item.row) >= rows || item.price <= 0) {
        return Result::NotSold;
    }
    const auto i = static_cast<std::size_t>(item.row);
    const CompanionRow& row = item.pet ? cwdata[i] : hbdata[i];
    // An item made by hand or with an outdated price is refused: a "蓝" row must come with exactly
    // 800.
    if (!soldHere(row) || price(row.xyd) != item.price) return Result::NotSold;
    if (owned(gg, item)) return Result::Owned;
    if (gg.PlayerGetXianYu() < item.price) return Result::NoJade;
    // The refusals all lie above, so nothing has been paid when one is returned. The call gets a
    // change, not a new balance: -800 for a "蓝" row.
    gg.PlayerSetXianYu(-item.price);
    if (item.pet) {
        gg.SetPlayerKaiTongChongWu(item.row);
    } else {
        gg.SetPlayerKaiTongPlayer(item.row);
    }
    return Result::Bought;
}

}  // namespace xiyou
