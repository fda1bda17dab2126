/*
 * Shows a grid of skill books and hands the chosen one, with the pet's name, to the rules object
 * of the pet screen, which decides the outcome. The popup itself remembers only the chosen cell;
 * the pet's record and the book counts are read through the screen on each refresh. Opening clears
 * the choice, a cell press sets it, and the use button acts on it, shows the messages and
 * refreshes.
 */
#include "companions/ChongWuLingWuPopup.h"

#include <fmt/format.h>

#include "companions/ChongWuUI2.h"
#include "hub/FeatureContext.h"
#include "rules/CompanionRules.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kHint = "选择一本要诀，让灵兽领悟技能";
constexpr double kLearnDelay = 0.3;
}  // namespace

ChongWuLingWuPopup::ChongWuLingWuPopup(ChongWuUI2& screen)
    : FeaturePopup("ChongWuLingWu", "灵兽领悟", Vec2{330, 440},
                   {.closeName = "btnCloseLWJN", .band = theme::kBandNotice}),
      screen_(screen) {
    lblPet_ = &ui::text(*this, "lblLingWuName", "", {20, 54}, {290, 22}, theme::kBodyOnDark);
    for (int i = 0; i < kBooks; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string book(kSkillBooks[i]);
        // Four cells to a row: i = 5 is column 1, row 1, so it stands at x = 17 + 75 = 92, y = 80
        // + 78 = 158.
        auto& cell = ui::panel(*this, "pnlLSYJ" + n, {17 + (i % 4) * 75.0, 80 + (i / 4) * 78.0},
                               {70, 72}, PanelStyle::Dark);
        ui::sprite(cell, "sprLSYJ" + n, book, {35, 28}, {38, 38});
        auto& name = ui::text(cell, "lblLSYJName" + n, screen.rules().bookSkill(book), {0, 52},
                              {70, 16}, theme::kCaption);
        name.fontSize = 10;
        name.align = Align::Center;
        auto& count = ui::text(cell, "lblLSYJNum" + n, "0", {36, 2}, {30, 14}, theme::kCaption);
        count.align = Align::Right;
        counts_[static_cast<std::size_t>(i)] = &count;
        auto& hit = ui::button(cell, "tBtnItemLSYJ" + n, "", {0, 0}, {70, 72}, ButtonStyle::Plain);
        // The index is captured by value because the loop variable is gone when a press arrives.
        hit.signalPressed.connect(guard(), [this, i] { _on_tBtnItemLSYJ_pressed(i); });
        cells_[static_cast<std::size_t>(i)] = &cell;
    }
    lblMiaoShu_ =
        &ui::paragraph(*this, "lblLSYJMiaoShu", kHint, {20, 318}, {290, 46}, theme::kBodyOnDark);
    auto& use =
        ui::button(*this, "btnShiYongLSYJ", "领悟", {105, 378}, {120, 38}, ButtonStyle::Gold);
    use.signalPressed.connect(guard(), [this] { _on_btnShiYongLSYJ_pressed(); });
}

// The popup object is reused between openings, so the old choice, its grey tint and its
// description are cleared here; otherwise a book picked for one pet would still be chosen for the
// next.
void ChongWuLingWuPopup::opened() {
    selectItem = -1;
    for (Panel* c : cells_) c->tint = Color::white();
    lblMiaoShu_->text = kHint;
    refresh();
}

// A pet without a record shows its bare name, as the chance is worked out from the skills in the
// record.
void ChongWuLingWuPopup::refresh() {
    const std::string name = screen_.selectedName();
    const PetRecord* pet = screen_.rules().pet(name);
    lblPet_->text =
        pet ? fmt::format("{}  领悟成功率：{}%", name, CompanionRules::learnChance(pet->jn)) : name;
    for (int i = 0; i < kBooks; ++i) {
        counts_[static_cast<std::size_t>(i)]->text = fmt::format(
            "{}", static_cast<long long>(screen_.game().ggInfo.GetWuPinCountNum(kSkillBooks[i])));
    }
}

void ChongWuLingWuPopup::_on_tBtnItemLSYJ_pressed(int cell) {
    if (cell < 0 || cell >= kBooks) return;
    selectItem = cell;
    for (int i = 0; i < kBooks; ++i)
        cells_[static_cast<std::size_t>(i)]->tint =
            i == cell ? Color{150, 150, 150, 255} : Color::white();
    const Item* row = screen_.game().daojvlan.findWuPin(kSkillBooks[cell]);
    lblMiaoShu_->text = row ? row->miaoshu() : std::string();
}

// With no cell chosen an empty book name goes to the rules, and whatever message comes back is
// shown. The choice survives a use, so a second press tries the same book again.
void ChongWuLingWuPopup::_on_btnShiYongLSYJ_pressed() {
    const std::string book = selectItem >= 0 ? std::string(kSkillBooks[selectItem]) : "";
    const auto result = screen_.rules().useSkillBook(screen_.selectedName(), book);
    if (!result.messages.empty()) screen_.say(result.messages.front());
    if (result.learned && result.messages.size() > 1) {
        // The second message is copied into the callback, since the result is gone by the time the
        // delay ends.
        const std::string later = result.messages[1];
        ChongWuUI2* screen = &screen_;
        screen_.game().loop.after(kLearnDelay, guard(), [screen, later] { screen->say(later); });
        screen_.petChanged();
    }
    // Runs whatever the outcome, so the counts and the chance match what the rules left behind.
    refresh();
}

}  // namespace xiyou
