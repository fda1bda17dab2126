/*
 * Ties the pet grid, details, skill bar, battle slots and training popups together around one
 * piece of shared state, selectIndex. The roster draws the grid, details and slots and calls back
 * here on a press. The training popups hold a reference to this screen: they read the pet through
 * selectedName() and rules(), and report through say() and petChanged(). A selection therefore has
 * to be made before a training button opens its popup, which mayTrain() checks.
 */
#include "companions/ChongWuUI2.h"

#include "battle/PetLook.h"
#include "companions/ChongWuLingWuPopup.h"
#include "companions/ChongWuPeiYangPopup.h"
#include "companions/ChongWuXiLianPopup.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Magic.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
using Roster = CompanionRoster;

// Three slots under the skill bar; their buttons in a smaller text.
const Roster::SlotLayout kSlots{.first = {14, 408},
                                .step = 110,
                                .size = {104, 100},
                                .spriteCenter = {52, 38},
                                .spriteSize = 40,
                                .nameTop = 56,
                                .deploy = {4, 72, 46, 24},
                                .rest = {54, 72, 46, 24},
                                .fontSize = 13};
}  // namespace

// rules_ is handed to roster_, so it has to stay declared before it in the class: members are
// initialised in declaration order, not in the order of this list.
ChongWuUI2::ChongWuUI2(FeatureContext& game, CityHost& host)
    : FeaturePopup("ChongWuUI2", "灵兽", Vec2{352, 560}),
      game_(game),
      host_(host),
      rules_(game.ggInfo, game.daojvlan, game.rng, game.saves),
      roster_(*this, host, game.ggInfo, rules_, Roster::Kind::Pet) {
    buildGrid();
    roster_.buildDetails(
        *this,
        {.paper = {14, 208, 324, 94}, .hint = "点击上方灵兽查看详情", .skill = {10, 68, 306, 20}});
    buildSkillBar();
    roster_.buildSlots(
        *this, kSlots, [this](int s) { _on_btnChuZhan_pressed(s); },
        [this](int s) { _on_btnXiuXi_pressed(s); });

    auto& py = ui::button(*this, "btnCWPY", "培养", {14, 514}, {100, 36});
    auto& xl = ui::button(*this, "btnLSXL", "洗练", {126, 514}, {100, 36});
    auto& lw = ui::button(*this, "btnLWJN", "领悟", {238, 514}, {100, 36});
    py.signalPressed.connect(guard(), [this] { _on_btnCWPY_pressed(); });
    xl.signalPressed.connect(guard(), [this] { _on_btnLSXL_pressed(); });
    lw.signalPressed.connect(guard(), [this] { _on_btnLWJN_pressed(); });

    // Added as children of this screen, which they reach by reference; the stored pointers are
    // only shortcuts to them.
    peiYang_ = &add<ChongWuPeiYangPopup>(*this);
    xiLian_ = &add<ChongWuXiLianPopup>(*this);
    lingWu_ = &add<ChongWuLingWuPopup>(*this);
}

ChongWuUI2::~ChongWuUI2() = default;

// The pets scroll: 28 cells do not fit the screen.
void ChongWuUI2::buildGrid() {
    auto& box = add<ScrollBox>("scrollChongWu", Vec2{328, 150});
    box.position = {12, 54};
    // Division rounded up, so a last row that is only partly filled still counts towards the
    // scroll height. If there were 5 columns, 28 pets would give (28 + 4) / 5 = 6 rows.
    const int rows = (kPets + Roster::kColumns - 1) / Roster::kColumns;
    box.contentHeight = rows * Roster::kRowStep;
    roster_.buildGrid(box.content(), {2, 2}, [this](int i) { selectPet(i); });
}

void ChongWuUI2::buildSkillBar() {
    auto& bar = ui::panel(*this, "pnlJiNengLan", {14, 306}, {324, 98}, PanelStyle::Dark);
    for (int i = 0; i < kSkillCells; ++i) {
        const std::string n = std::to_string(i + 1);
        // Two rows of six: i = 7 is column 1, row 1, so it stands at x = 57, y = 50 and ends at
        // 95, just inside the 98-high bar.
        const Vec2 at{4 + (i % 6) * 53.0, 3 + (i / 6) * 47.0};
        auto& cell = ui::panel(bar, "pnlJiNeng" + n, at, {51, 45}, PanelStyle::Flat);
        cell.fill = Color{255, 255, 255, 28};
        cell.radius = 6;
        skillIcons_[static_cast<std::size_t>(i)] =
            &ui::sprite(cell, "sprJiNeng" + n, "", {25.5, 20}, {45, 45});
        // Hidden until showSkillBar() gives the icon its art.
        skillIcons_[static_cast<std::size_t>(i)]->visible = false;
        auto& l = ui::text(cell, "lblJiNeng" + n, "", {0, 31}, {51, 14}, theme::kCaption);
        l.fontSize = 10;
        l.align = Align::Center;
        skillLabels_[static_cast<std::size_t>(i)] = &l;
    }
}

// The selection outlives a closing, so the pet is selected again to bring its details and skill
// bar up to date. Before any choice this is skipped.
void ChongWuUI2::opened() {
    roster_.showSlots(true);
    showColours();
    if (selectIndex >= 0) selectPet(selectIndex);
}

// An empty name stands for "no pet", and callers look it up like any other. The range check keeps
// -1 from indexing the catalogue.
std::string ChongWuUI2::selectedName() const {
    if (selectIndex < 0 || selectIndex >= kPets) return {};
    return std::string(cwdata[static_cast<std::size_t>(selectIndex)].name);
}

// selectIndex is set first because showSkillBar() finds the pet through selectedName(). A row out
// of range changes nothing.
void ChongWuUI2::selectPet(int row) {
    if (row < 0 || row >= kPets) return;
    selectIndex = row;
    const CompanionRow& pet = cwdata[static_cast<std::size_t>(row)];
    // This skill text comes from the catalogue row, while the skill bar below lists the skills of
    // the training record, so the two can differ.
    roster_.showDetails(row, "技能：" + std::string(pet.jn));
    // The chosen cell in view (a tap is always on a visible one; a reopening
    // or a chosen pet further down may not be).
    auto& box = get<ScrollBox>("scrollChongWu");
    const double top = Roster::cellTop(row);
    // A cell even partly outside the view, above or below, is scrolled so that its lower edge lies
    // 4 units above the bottom of the box.
    if (top < box.scrollY || top + Roster::kCell.y > box.scrollY + box.size.y)
        box.scrollTo(top + Roster::kCell.y - box.size.y + 4);
    showSkillBar();
}

// `next` counts filled cells, not names read: a skill missing from cwjnData is skipped without a
// gap. For skills A, X, B with X unknown, A takes cell 0 and B cell 1.
void ChongWuUI2::showSkillBar() {
    std::size_t next = 0;
    if (const PetRecord* pet = rules_.pet(selectedName())) {
        for (const std::string& part : CompanionRules::splitSkills(pet->jn)) {
            // Skills beyond the twelfth cell are dropped; without this stop the arrays would be
            // overrun.
            if (next >= skillIcons_.size()) break;
            for (const PetSkillRow& skill : cwjnData) {
                if (skill.name != part) continue;
                skillIcons_[next]->art = std::string(skill.icon);
                skillIcons_[next]->visible = true;
                skillLabels_[next]->text = part;
                ++next;
                break;
            }
        }
    }
    // Clears the cells left over from the pet shown before: going from five skills to two empties
    // cells 2 to 4. Without a record the whole bar is cleared.
    for (; next < skillIcons_.size(); ++next) {
        skillIcons_[next]->visible = false;
        skillLabels_[next]->text.clear();
    }
}

void ChongWuUI2::showColours() {
    for (int i = 0; i < kPets; ++i) {
        // Grid cells and catalogue rows share one index. A pet without a tint is set to white,
        // which also removes a colour it had earlier.
        roster_.cellSprite(i).tint = petTint(game_.ggInfo, cwdata[static_cast<std::size_t>(i)].name)
                                         .value_or(Color::white());
    }
}

void ChongWuUI2::petChanged() {
    showSkillBar();
    showColours();
    roster_.showSlots(false);
    // A re-rolled colour shows on the followers too.
    host_.refreshHeroLook();
}

// Slots count from 1, unlike grid rows. selectIndex is passed on as it is, -1 included.
void ChongWuUI2::_on_btnChuZhan_pressed(int slot) {
    if (slot < 1 || slot > CompanionRules::kPetSlots) return;
    roster_.deploy(slot, selectIndex);
}

void ChongWuUI2::_on_btnXiuXi_pressed(int slot) { roster_.rest(slot); }

// The checks run in order and stop at the first failure, so a press shows one message at most.
bool ChongWuUI2::mayTrain() {
    if (roster_.shownLocked()) {
        msg("未解锁");
        return false;
    }
    if (roster_.nameUnchosen() || selectIndex < 0) {
        msg("请先选择灵兽！");
        return false;
    }
    return true;
}

void ChongWuUI2::_on_btnCWPY_pressed() {
    if (mayTrain()) peiYang_->open();
}

void ChongWuUI2::_on_btnLSXL_pressed() {
    if (mayTrain()) xiLian_->open();
}

void ChongWuUI2::_on_btnLWJN_pressed() {
    if (mayTrain()) lingWu_->open();
}

}  // namespace xiyou
