#pragma once
// The shop popup (`btnShangDian`): the pets and partners sold for jade, a
// tab each, every row with its figure, rarity, price and a buy button; a
// purchase asks first and then unlocks at once.
#include <vector>

#include "rules/ShangDian.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class ShangDianPopup : public FeaturePopup {
public:
    ShangDianPopup(FeatureContext& game, CityHost& host);

    // The tab shown: pets (true) or partners.
    void showTab(bool pets);
    // Asks to buy the shown row `index` (the confirmation decides).
    void _on_btnGouMai_pressed(int index);
    void _on_btnGouMaiQueRen_pressed();

protected:
    void opened() override;

private:
    void refresh();

    FeatureContext& game_;
    CityHost& host_;
    bool pets_ = true;
    std::vector<ShopItem> shown_;
    ScrollBox* list_ = nullptr;
    Label* jade_ = nullptr;
    FeaturePopup* confirm_ = nullptr;
    Label* confirmText_ = nullptr;
    int pending_ = -1;
};

}  // namespace xiyou
