#pragma once
// HuoBanUI2: the partner screen of the main city (button 伙伴). A grid of the
// partner catalogue with rarity frames, the details of the tapped partner
// (with its magic skill's targets and damage factor), and two battle slots
// with deploy and rest. The first entry is the hero himself: selectable,
// never deployed. Every message goes out at once, with no delay.
#include <array>
#include <string>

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
    // Draws the battle slots; `readRecord` reads what they show first (the
    // slot reads, with their defaults), as every opening does.
    void showSlots(bool readRecord);

    FeatureContext& game_;
    CityHost& host_;
    CompanionRules rules_;
    std::array<Panel*, kPartners> cells_{};
    std::array<AnimatedSprite*, CompanionRules::kPartnerSlots> slotSprites_{};
    std::array<Label*, CompanionRules::kPartnerSlots> slotLabels_{};
    // The row each battle slot shows, -1 for none: a rested slot stays empty
    // until the screen shows the slots afresh.
    std::array<int, CompanionRules::kPartnerSlots> shown_{-1, -1};
    void clearSlot(int slot);
    Label* lblName_ = nullptr;
    Label* lblMiaoShu_ = nullptr;
    Label* lblHuoQu_ = nullptr;
    Label* lblJiNeng_ = nullptr;
    Label* lblXiYouDu_ = nullptr;
    Label* lblJieSuo_ = nullptr;
};

}  // namespace xiyou
