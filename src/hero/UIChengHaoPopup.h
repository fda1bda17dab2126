#pragma once
// The titles popup: one row per title of the title list (`btnChengHao0` ..
// `btnChengHao15`), enabled only for the titles unlocked, and
// `btnChengHaoYinCang` to wear none. A choice closes the popup and refreshes
// the title shown above the hero.
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class UIChengHaoPopup : public FeaturePopup {
public:
    UIChengHaoPopup(FeatureContext& game, CityHost& host);

    void _on_btnChengHao_pressed(int row);
    void _on_btnChengHaoYinCang_pressed();

protected:
    void opened() override;

private:
    FeatureContext& game_;
    CityHost& host_;
};

}  // namespace xiyou
