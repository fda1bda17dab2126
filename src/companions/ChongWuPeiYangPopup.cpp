/*
 * Builds the aptitude training popup and the four pet bars, which are free functions so that other
 * popups can share them. A cell press stores the choice and shows the item's description; the use
 * button sends that item and the selected pet's name to the screen's rules, then redraws. Pet data
 * is not cached here: refresh looks the record up by name each time and fills the bars, the 道行
 * line and the item counts from it.
 */
#include "companions/ChongWuPeiYangPopup.h"

#include <fmt/format.h>

#include "companions/ChongWuUI2.h"
#include "hub/FeatureContext.h"
#include "rules/CompanionRules.h"
#include "scene/UiBuilder.h"

namespace xiyou {

// The returned order is a contract with showPetBars, which fills the bars by index: 0 体力, 1 攻击, 2
// 防御, 3 成长. The bars are added to the parent, so the pointers must not be used after it is gone.
std::array<ProgressBar*, 4> buildPetBars(Node& parent, double top, double width) {
    static constexpr const char* kNames[4] = {"barTiLi", "barGongJi", "barFangYu", "barChengZhang"};
    static constexpr const char* kCaptions[4] = {"体力资质", "攻击资质", "防御资质", "成长"};
    static constexpr Color kFills[4] = {
        {220, 90, 80, 255}, {240, 160, 60, 255}, {90, 150, 230, 255}, {120, 200, 110, 255}};
    std::array<ProgressBar*, 4> bars{};
    for (int i = 0; i < 4; ++i) {
        const double y = top + i * 24;
        // Skipping three characters drops the "bar" prefix, so barTiLi gets the caption node
        // lblTiLi. A new name here needs a prefix of the same length.
        ui::text(parent, std::string("lbl") + (kNames[i] + 3), kCaptions[i], {20, y}, {70, 18},
                 theme::kPaperSmall);
        // Starting at x = 92 with a width of width - 110, a bar ends 18 short of the given width:
        // for 296 it is 186 wide and ends at 278.
        auto& bar = parent.add<ProgressBar>(kNames[i], Vec2{width - 110, 16});
        bar.position = {92, y + 1};
        // Growth has its own, far smaller cap; against the aptitude cap its bar would look empty.
        bar.maxValue = i < 3 ? CompanionRules::kAptitudeCap : CompanionRules::kGrowthCap;
        bar.fillColor = kFills[i];
        bar.showText = true;
        bars[static_cast<std::size_t>(i)] = &bar;
    }
    return bars;
}

// A null record is allowed and empties the bars, so values of the pet shown before do not linger.
void showPetBars(const std::array<ProgressBar*, 4>& bars, const PetRecord* pet) {
    bars[0]->value = pet ? pet->tlzz : 0;
    bars[1]->value = pet ? pet->gjzz : 0;
    bars[2]->value = pet ? pet->fyzz : 0;
    bars[3]->value = pet ? pet->cz : 0;
}

ChongWuPeiYangPopup::ChongWuPeiYangPopup(ChongWuUI2& screen)
    : FeaturePopup("ChongWuPeiYang", "灵兽培养", Vec2{320, 420},
                   {.closeName = "btnClosePeiYang", .band = theme::kBandNotice}),
      screen_(screen) {
    auto& paper = ui::panel(*this, "pnlPeiYang", {12, 54}, {296, 140}, PanelStyle::Paper);
    // A copy of the theme style, so making it bold leaves the shared one alone.
    theme::TextStyle bold = theme::kPaperBody;
    bold.bold = true;
    lblPet_ = &ui::text(paper, "lblPeiYangName", "", {20, 4}, {150, 20}, bold);
    lblDaoHang_ =
        &ui::text(paper, "lblDaoHang", "道行：0", {170, 4}, {110, 20}, theme::kPaperSmall);
    // Rows are 24 apart, so the last bar starts at 30 + 72 + 1 = 103 and ends at 119, inside the
    // 140-high paper.
    bars_ = buildPetBars(paper, 30, 296);

    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string item(kAptitudeItems[i]);
        // The cells start at 28, 122 and 216; the last ends at 292, which leaves the same margin
        // of 28 on the right of the 320-wide popup.
        auto& cell =
            ui::panel(*this, "pnlItem" + n, {28 + i * 94.0, 204}, {76, 84}, PanelStyle::Dark);
        ui::sprite(cell, "sprItem" + n, item, {38, 32}, {44, 44});
        // An item missing from the catalogue is shown under its key instead of a display name.
        const Item* row = screen.game().daojvlan.findWuPin(item);
        auto& name = ui::text(cell, "lblItemName" + n, row ? row->displayName() : item, {0, 56},
                              {76, 14}, theme::kCaption);
        name.fontSize = 10;
        name.align = Align::Center;
        auto& count = ui::text(cell, "lblItemNum" + n, "0", {40, 2}, {32, 14}, theme::kCaption);
        count.align = Align::Right;
        counts_[static_cast<std::size_t>(i)] = &count;
        auto& hit = ui::button(cell, "tBtnItem" + n, "", {0, 0}, {76, 84}, ButtonStyle::Plain);
        hit.signalPressed.connect(guard(), [this, i] { _on_tBtnItem_pressed(i); });
        cells_[static_cast<std::size_t>(i)] = &cell;
    }
    lblMiaoShu_ = &ui::paragraph(*this, "lblPeiYangMiaoShu", "选择一种道具，为灵兽提升资质",
                                 {20, 298}, {280, 40}, theme::kPaperSmall);
    auto& use =
        ui::button(*this, "btnShiYongPeiYang", "使用", {100, 352}, {120, 38}, ButtonStyle::Gold);
    use.signalPressed.connect(guard(), [this] { _on_btnShiYongPeiYang_pressed(); });
}

// Drops the choice of the last visit before the redraw, so an item is used only after a cell press
// in this visit.
void ChongWuPeiYangPopup::opened() {
    selectItem = -1;
    for (Panel* c : cells_) c->tint = Color::white();
    lblMiaoShu_->text = "选择一种道具，为灵兽提升资质";
    refresh();
}

// Works for a pet without a record too: the bars and 道行 fall to 0 while the name and the item
// counts still show.
void ChongWuPeiYangPopup::refresh() {
    const std::string name = screen_.selectedName();
    lblPet_->text = name;
    const PetRecord* pet = screen_.rules().pet(name);
    showPetBars(bars_, pet);
    lblDaoHang_->text = fmt::format("道行：{}", pet ? static_cast<long long>(pet->dh) : 0);
    for (int i = 0; i < 3; ++i) {
        counts_[static_cast<std::size_t>(i)]->text = fmt::format(
            "{}",
            static_cast<long long>(screen_.game().ggInfo.GetWuPinCountNum(kAptitudeItems[i])));
    }
}

// An index out of range leaves the earlier choice as it was. Tinting runs over all three cells, so
// choosing one also clears the grey of the one before.
void ChongWuPeiYangPopup::_on_tBtnItem_pressed(int cell) {
    if (cell < 0 || cell >= 3) return;
    selectItem = cell;
    for (int i = 0; i < 3; ++i)
        cells_[static_cast<std::size_t>(i)]->tint =
            i == cell ? Color{150, 150, 150, 255} : Color::white();
    const Item* row = screen_.game().daojvlan.findWuPin(kAptitudeItems[cell]);
    lblMiaoShu_->text = row ? row->miaoshu() : std::string();
}

// No choice is sent as an empty item name, since indexing the item list with -1 would read outside
// it. An empty reply from the rules shows no message.
void ChongWuPeiYangPopup::_on_btnShiYongPeiYang_pressed() {
    const std::string item = selectItem >= 0 ? std::string(kAptitudeItems[selectItem]) : "";
    const std::string text = screen_.rules().useAptitudeItem(screen_.selectedName(), item);
    if (!text.empty()) screen_.say(text);
    refresh();
}

}  // namespace xiyou
