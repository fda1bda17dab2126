/*
 * Shows the selected pet beside a preview in the picker's colour, and on confirmation sends that
 * colour to the rules for a re-roll. The constructor builds the widgets once; opened() loads the
 * selected pet's art and stored tint at each opening. Picking or drawing a random colour changes
 * only the picker and the preview, so nothing is recorded until reRoll is called. After a
 * successful re-roll, refresh() reads the count, bars and tint again, and the owning screen is
 * told that its pet changed.
 */
#include "companions/ChongWuXiLianPopup.h"

#include <fmt/format.h>

#include "battle/PetLook.h"
#include "companions/ChongWuPeiYangPopup.h"
#include "companions/ChongWuUI2.h"
#include "hub/FeatureContext.h"
#include "rules/CompanionRules.h"
#include "scene/UiBuilder.h"

namespace xiyou {

ChongWuXiLianPopup::ChongWuXiLianPopup(ChongWuUI2& screen)
    : FeaturePopup("ChongWuXiLian", "灵兽洗练", Vec2{330, 520},
                   {.closeName = "btnClosePop2", .band = theme::kBandNotice}),
      screen_(screen) {
    lblCount_ =
        &ui::text(*this, "lblXianLiuLu", "仙柳露数量：0", {20, 54}, {290, 22}, theme::kBodyOnDark);
    auto& stage = ui::panel(*this, "pnlXiLianYuLan", {12, 80}, {306, 110}, PanelStyle::Dark);
    // Both figures start without art, because the pet is known only when the popup opens; opened()
    // fills them in.
    current_ = &companionSprite(stage, "sprXiLianDangQian", "", {80, 50}, 70);
    preview_ = &companionSprite(stage, "sprXiLianYuLan", "", {226, 50}, 70);
    auto& a = ui::text(stage, "lblXiLianDangQian", "当前", {30, 88}, {100, 18}, theme::kCaption);
    auto& b = ui::text(stage, "lblXiLianYuLan", "预览", {176, 88}, {100, 18}, theme::kCaption);
    a.align = Align::Center;
    b.align = Align::Center;
    ui::text(stage, "lblXiLianJianTou", "→", {133, 36}, {40, 28}, theme::kGoldNumber).align =
        Align::Center;

    auto& paper = ui::panel(*this, "pnlXiLian", {12, 196}, {306, 130}, PanelStyle::Paper);
    bars_ = buildPetBars(paper, 8, 290);
    lblDaoHang_ =
        &ui::text(paper, "lblXiLianDaoHang", "道行：0", {20, 104}, {140, 20}, theme::kPaperSmall);
    theme::TextStyle good = theme::kPaperBody;
    good.color = theme::kGood;
    good.bold = true;
    lblRise_ = &ui::text(paper, "lblChengZhangJia", "", {240, 104}, {56, 20}, good);
    lblRise_->align = Align::Right;

    picker_ = &add<ColorPicker>("ColorPicker", Vec2{300, 120});
    picker_->position = {15, 334};
    // The picker drives the preview alone. The current figure takes its tint from the record in
    // refresh(), so the two can be compared before confirming.
    picker_->signalColorChanged.connect(guard(), [this](Color c) { preview_->tint = c; });

    auto& suiJi =
        ui::button(*this, "btnSuiJi", "随机颜色", {24, 466}, {130, 38}, ButtonStyle::Secondary);
    confirm_ = &ui::button(*this, "btnJieGuoQueDing", "确定洗练", {176, 466}, {130, 38},
                           ButtonStyle::Gold);
    suiJi.signalPressed.connect(guard(), [this] { _on_btnSuiJi_pressed(); });
    confirm_->signalPressed.connect(guard(), [this] { _on_btnJieGuoQueDing_pressed(); });
}

void ChongWuXiLianPopup::opened() {
    // The widgets outlive a closing, so the button state and the last rise have to be reset here,
    // or the previous visit would show through.
    confirm_->disabled = false;
    lblRise_->text.clear();
    const int row = screen_.selectIndex;
    current_->art = petArt(row);
    preview_->art = petArt(row);
    const auto tint = petTint(screen_.game().ggInfo, screen_.selectedName());
    // A pet without a stored tint starts from white, and the picker and preview begin with the
    // same colour.
    picker_->color = tint.value_or(Color::white());
    preview_->tint = picker_->color;
    refresh();
}

// Reads everything afresh from the game record and the rules, but leaves the preview and the rise
// label to the callers.
void ChongWuXiLianPopup::refresh() {
    GgInfo& gg = screen_.game().ggInfo;
    lblCount_->text =
        fmt::format("仙柳露数量：{}", static_cast<long long>(gg.GetWuPinCountNum("dj-lsxll")));
    const PetRecord* pet = screen_.rules().pet(screen_.selectedName());
    showPetBars(bars_, pet);
    // A missing record gives a null pet, which is shown as 0 here.
    lblDaoHang_->text = fmt::format("道行：{}", pet ? static_cast<long long>(pet->dh) : 0);
    current_->tint = petTint(gg, screen_.selectedName()).value_or(Color::white());
}

void ChongWuXiLianPopup::_on_btnSuiJi_pressed() {
    Rng& rng = screen_.game().rng;
    const auto r = static_cast<std::uint8_t>(rng.range(0, 255));
    const auto g = static_cast<std::uint8_t>(rng.range(0, 255));
    const auto b = static_cast<std::uint8_t>(rng.range(0, 255));
    // Only the three colour channels are drawn at random; alpha is fixed at 255.
    picker_->pick(Color{r, g, b, 255});
    preview_->tint = picker_->color;
}

void ChongWuXiLianPopup::_on_btnJieGuoQueDing_pressed() {
    // Disabled before the rules are asked, and enabled again only on the success path below.
    confirm_->disabled = true;
    const Color c = picker_->color;
    // The colour goes over with alpha first, then red, green and blue, unlike the order used to
    // build a Color.
    const auto result = screen_.rules().reRoll(screen_.selectedName(), c.a, c.r, c.g, c.b);
    if (!result.done) {
        // Stays disabled until the popup is opened again.
        screen_.say(result.message);
        return;
    }
    confirm_->disabled = false;
    preview_->tint = Color::white();
    // One decimal is kept, so a rise of 1.26 reads "+1.3".
    lblRise_->text = fmt::format("+{:.1f}", result.rise);
    refresh();
    screen_.petChanged();
    screen_.say(result.message);
}

}  // namespace xiyou
