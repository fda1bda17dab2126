#pragma once
// ChongWuUI2: the pet screen of the main city (button 灵兽). A grid of every
// catalogue pet with its rarity frame; the details of the tapped pet with the
// skill bar of its training record; three battle slots with deploy and rest;
// and the three training popups (aptitude, re-roll, skill learning). After a
// slot changes the city redraws the hero's followers at once.
#include <array>
#include <string>

#include "companions/CompanionRoster.h"
#include "rules/CompanionRules.h"
#include "scene/FeaturePopup.h"
#include "scene/Sprite.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class ChongWuPeiYangPopup;
class ChongWuXiLianPopup;
class ChongWuLingWuPopup;

class ChongWuUI2 : public FeaturePopup {
public:
    ChongWuUI2(FeatureContext& game, CityHost& host);
    ~ChongWuUI2() override;

    static constexpr int kPets = 28;
    static constexpr int kSkillCells = 12;

    // The selected pet's row, -1 before any choice.
    int selectIndex = -1;
    // A press on grid cell `row`.
    void selectPet(int row);
    // The selected pet's name, "" before any choice.
    std::string selectedName() const;

    CompanionRules& rules() { return rules_; }
    FeatureContext& game() { return game_; }
    // The training popups tell their results through this screen.
    void say(const std::string& text, double waitTime = 0) { msg(text, waitTime); }
    // A training record changed: the skill bar and every pet's tint anew.
    void petChanged();

    ChongWuPeiYangPopup& peiYang() { return *peiYang_; }
    ChongWuXiLianPopup& xiLian() { return *xiLian_; }
    ChongWuLingWuPopup& lingWu() { return *lingWu_; }

    // Handlers, by control.
    void _on_btnChuZhan_pressed(int slot);
    void _on_btnXiuXi_pressed(int slot);
    void _on_btnCWPY_pressed();
    void _on_btnLSXL_pressed();
    void _on_btnLWJN_pressed();

protected:
    void opened() override;

private:
    void buildGrid();
    void buildSkillBar();
    void showSkillBar();
    void showColours();
    // The opening check of the training buttons: false (and a message) when
    // the selected pet is locked or nothing is selected.
    bool mayTrain();

    FeatureContext& game_;
    CityHost& host_;
    CompanionRules rules_;
    CompanionRoster roster_;
    std::array<Sprite*, kSkillCells> skillIcons_{};
    std::array<Label*, kSkillCells> skillLabels_{};
    ChongWuPeiYangPopup* peiYang_ = nullptr;
    ChongWuXiLianPopup* xiLian_ = nullptr;
    ChongWuLingWuPopup* lingWu_ = nullptr;
};

}  // namespace xiyou
