/*
 * Lets the player pick a portrait from a scrolling grid and confirm it. A press on a cell only
 * records it in `picked_` and marks it; the record changes when the confirm button hands the
 * number to `setPortrait` as text. `storedIndex()` then decides whether the record holds a usable
 * portrait, and with it whether the hero is redrawn and the popup closed.
 */
#include "hero/UITouXiangPopup.h"

#include <fmt/format.h>

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "hub/HeadPortraits.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
// The tint of the picked cell.
constexpr Color kPickedTint{0xf1, 0xf5, 0x72, 255};
constexpr int kColumns = 5;
constexpr double kCell = 54;
constexpr double kGap = 4;
}  // namespace

std::string UITouXiangPopup::touXiangArt(int index) { return touXiangArtKey(index); }

UITouXiangPopup::UITouXiangPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("UITouXiangPopup", "更换头像", Vec2{320, 520}), game_(game), host_(host) {
    const Rect body = bodyRect();
    // Five cells and the four gaps between them: 5 * 54 + 4 * 4 = 286.
    const double gridW = kColumns * kCell + (kColumns - 1) * kGap;
    grid_ = &add<ScrollBox>("scTouXiang", Vec2{gridW, 340});
    grid_->position = {body.x + (body.w - gridW) / 2, body.y + 4};
    Node& content = grid_->content();
    // Division rounded up, so a part-filled last row still counts: 15 cells would need 3 rows and
    // 16 would need 4.
    const int rows = (kCount + kColumns - 1) / kColumns;
    content.size = {gridW, rows * (kCell + kGap)};
    for (int i = 0; i < kCount; ++i) {
        // Cell 7 sits in column 2 and row 1, at x = 116 and y = 58.
        const double x = (i % kColumns) * (kCell + kGap);
        const double y = (i / kColumns) * (kCell + kGap);
        auto& cell = ui::button(content, fmt::format("btnTouXiang{}", i), "", {x, y},
                                {kCell, kCell}, ButtonStyle::Icon);
        cell.icon = touXiangArt(i);
        cell.signalPressed.connect(guard(), [this, i] { _on_btnTouXiang_pressed(i); });
    }
    const double by = body.y + 352;
    auto& up = ui::button(*this, "btnTouXiangUp", "上翻", {body.x + 8, by}, {90, 36},
                          ButtonStyle::Secondary);
    up.signalPressed.connect(guard(), [this] { _on_btnTouXiangUp_pressed(); });
    auto& down = ui::button(*this, "btnTouXiangDown", "下翻", {body.x + body.w - 98, by}, {90, 36},
                            ButtonStyle::Secondary);
    down.signalPressed.connect(guard(), [this] { _on_btnTouXiangDown_pressed(); });
    auto& ok = ui::button(*this, "btnTouXiangQueDing", "确定", {body.x + body.w / 2 - 70, by + 46},
                          {140, 42}, ButtonStyle::Gold);
    ok.signalPressed.connect(guard(), [this] { _on_btnTouXiangQueDing_pressed(); });
}

void UITouXiangPopup::opened() {
    // Forgets an unconfirmed pick from the last opening, so that confirming straight away cannot
    // store it.
    picked_ = -1;
    for (int i = 0; i < kCount; ++i) {
        get<Button>(fmt::format("btnTouXiang{}", i)).tint = Color::white();
    }
}

void UITouXiangPopup::_on_btnTouXiang_pressed(int index) {
    if (index < 0 || index >= kCount) return;
    picked_ = index;
    // Goes over the whole grid, so the cell marked before loses its mark as the new one gains it.
    for (int i = 0; i < kCount; ++i) {
        Button& b = get<Button>(fmt::format("btnTouXiang{}", i));
        b.tint = i == index ? kPickedTint : Color::white();
        b.style = i == index ? ButtonStyle::Gold : ButtonStyle::Icon;
    }
}

void UITouXiangPopup::_on_btnTouXiangUp_pressed() { grid_->scrollTo(grid_->scrollY - kScrollStep); }

void UITouXiangPopup::_on_btnTouXiangDown_pressed() {
    grid_->scrollTo(grid_->scrollY + kScrollStep);
}

void UITouXiangPopup::_on_btnTouXiangQueDing_pressed() {
    // A reference, not a copy: `uhead` is tested below after `setPortrait` has run, and must be
    // the record's present value.
    PlayerRecord& p = game_.ggInfo.playerData;
    if (picked_ >= 0) {
        game_.ggInfo.setPortrait(std::to_string(picked_));
    }
    // Without a portrait to show (none picked, none stored) the popup stays.
    if (storedIndex(p.uhead) < 0) return;
    host_.refreshHeroLook();
    close();
}

// Turns the stored text into a number, or -1 if it is empty or has anything but digits; a minus
// sign is refused too. "16" goes 1, then 1 * 10 + 6 = 16.
int UITouXiangPopup::storedIndex(const std::string& uhead) {
    // Nine digits reach at most 999999999, which fits a 32-bit int; a tenth could overflow the sum
    // below.
    if (uhead.empty() || uhead.size() > 9) return -1;
    int index = 0;
    for (char ch : uhead) {
        if (ch < '0' || ch > '9') return -1;
        index = index * 10 + (ch - '0');
    }
    return index;
}

}  // namespace xiyou
