#pragma once
// HuoBanUI2: the partner screen of the main city (button 伙伴). A grid of the
// partner catalogue with rarity frames, the details of the tapped partner
// (with its magic skill's targets and damage factor), and two battle slots
// with deploy and rest. The first entry is the hero himself: selectable,
// never deployed. Every message goes out at once, with no delay.
#include <string>

#include "companions/CompanionRoster.h"
#include "rules/CompanionRules.h"
#include "scene/FeaturePopup.h"
#include "scene/Sprite.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class HuoBanUI2 : public FeaturePopup {
public:
    HuoBanUI2(FeatureContext& game, CityHost& host);

    static constexpr int kPartners = 10;
    int selectIndex = -1;
    void selectPartner(int row);
    // The skill line of a partner row: "技能：" + its skill, or the magic
    // skill's name with its target count and damage factor.
    static std::string skillLine(int row);

    void _on_btnChuZhan_pressed(int slot);
    void _on_btnXiuXi_pressed(int slot);

protected:
    void opened() override;

private:
    CompanionRules rules_;
    CompanionRoster roster_;
};

}  // namespace xiyou
