/*
 * Builds a button for each entry of `chengHaoArr` once, then has `opened()` set from the player
 * record which are enabled and which is gold. A press changes the worn title through `GgInfo`,
 * then closes the popup and has the city host redraw the hero. The row number a button carries is
 * the title's index in the list.
 */
#include "hero/UIChengHaoPopup.h"

#include <fmt/format.h>

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "rules/tables/Titles.h"
#include "scene/UiBuilder.h"

namespace xiyou {

UIChengHaoPopup::UIChengHaoPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("UIChengHaoPopup", "称号", Vec2{320, 520}), game_(game), host_(host) {
    const Rect body = bodyRect();
    const double w = (body.w - 8) / 2;
    // Two columns, filled row by row: entry 5 lands in column 1 (5 % 2) and row 2 (5 / 2), 92
    // below the top. The same index reads `chengHaoArr` and `chengHaoShuXingDic`, so the two
    // tables must stay in step.
    for (std::size_t i = 0; i < chengHaoArr.size(); ++i) {
        const double x = body.x + static_cast<double>(i % 2) * (w + 8);
        const double y = body.y + static_cast<double>(i / 2) * 46;
        const std::string caption =
            fmt::format("{}  +{}", chengHaoArr[i], toInt64(chengHaoShuXingDic[i].bonus));
        auto& b = ui::button(*this, fmt::format("btnChengHao{}", i), caption, {x, y}, {w, 40},
                             ButtonStyle::Secondary);
        b.fontSize = 13;
        const int row = static_cast<int>(i);
        b.signalPressed.connect(guard(), [this, row] { _on_btnChengHao_pressed(row); });
    }
    // Eight rows of 46 hold sixteen titles; a longer list would run into the hint.
    const double y = body.y + 8 * 46 + 4;
    auto& hint = ui::text(*this, "lblChengHaoHint", "称号加成体质、力量、耐力，未佩戴也生效",
                          {body.x, y}, {body.w, 20}, theme::kCaption);
    hint.align = Align::Center;
    auto& hide = ui::button(*this, "btnChengHaoYinCang", "隐藏称号",
                            {body.x + body.w / 2 - 70, y + 26}, {140, 40}, ButtonStyle::Danger);
    hide.signalPressed.connect(guard(), [this] { _on_btnChengHaoYinCang_pressed(); });
}

void UIChengHaoPopup::opened() {
    const PlayerRecord& p = game_.ggInfo.playerData;
    for (std::size_t i = 0; i < chengHaoArr.size(); ++i) {
        Button& b = get<Button>(fmt::format("btnChengHao{}", i));
        b.disabled = !GgInfo::ArrayHas(p.jscw, chengHaoArr[i]);
        b.style = p.pdcw == chengHaoArr[i] ? ButtonStyle::Gold : ButtonStyle::Secondary;
    }
}

void UIChengHaoPopup::_on_btnChengHao_pressed(int row) {
    // A refused title leaves the popup open and the hero's look as it was.
    if (!game_.ggInfo.wearChengHao(row)) return;
    close();
    host_.refreshHeroLook();
}

void UIChengHaoPopup::_on_btnChengHaoYinCang_pressed() {
    game_.ggInfo.hideChengHao();
    close();
    host_.refreshHeroLook();
}

}  // namespace xiyou
