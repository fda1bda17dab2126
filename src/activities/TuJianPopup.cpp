/*
 * Shows the catalogue's equipment as a scrolling list. The constructor makes only the empty scroll
 * box, and opened() fills it. rows_ is at once the row count, the next row's index and the mark
 * that the list is built.
 */
#include "activities/TuJianPopup.h"

#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 560;
constexpr double kRowH = 58;

}  // namespace

TuJianPopup::TuJianPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("TuJianPopup", "装备图鉴", Vec2{kWidth, kHeight}, {.closeName = "btnTJClose"}),
      game_(game) {
    list_ = &add<ScrollBox>("scTuJian", Vec2{kWidth - 24, kHeight - theme::kBodyTop - 14});
    list_->position = {12, theme::kBodyTop};
}

void TuJianPopup::opened() {
    // If no item matched, rows_ stays 0 and the next opening scans again.
    if (rows_ > 0) return;
    const auto whole = [](double v) { return std::to_string(toInt64(v)); };
    for (const Item& it : game_.daojvlan.wupinku) {
        // rfind from position 0 can match only at the start: a prefix test.
        if (it.name().rfind("zb-", 0) != 0) continue;
        const std::string n = std::to_string(rows_ + 1);
        // Rows stand 62 apart (58 plus a gap of 4): with rows_ at 2, pnlTJ3 starts at 124.
        Panel& row = ui::panel(list_->content(), "pnlTJ" + n, {0, rows_ * (kRowH + 4)},
                               {list_->size.x, kRowH}, PanelStyle::Paper);
        ui::sprite(row, "sprTJ", it.icon(), {30, kRowH / 2}, {44, 44});
        ui::text(row, "lblTip", it.displayName(), {60, 6}, {list_->size.x - 70, 22},
                 theme::kPaperBody);
        ui::text(row, "lblTip2",
                 "攻击：" + whole(it.num("gj")) + " 防御：" + whole(it.num("fy")) + " 生命：" +
                     whole(it.num("sm")),
                 {60, 32}, {list_->size.x - 70, 20}, theme::kHintText);
        ++rows_;
    }
    list_->contentHeight = rows_ * (kRowH + 4);
    list_->content().size = {list_->size.x, list_->contentHeight};
}

}  // namespace xiyou
