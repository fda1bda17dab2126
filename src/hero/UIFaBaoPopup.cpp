/*
 * Shows five treasures as tabs and upgrades the chosen one. A tab press stores its number in
 * `index_`, recolours the tabs and calls `showDetails()`, which rewrites the five labels kept in
 * `lines_` from the treasure table and the player record. The upgrade button hands `index_` to
 * `GgInfo` and turns the outcome into a tip, so the levels and costs are decided there.
 */
#include "hero/UIFaBaoPopup.h"

#include <fmt/format.h>

#include <array>

#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

// The effect art of treasure n (1..5).
constexpr std::array<const char*, 5> kTreasureArt{
    "fx-fantianyin", "fx-taixu", "fx-yinyanghu", "fx-yinglongyu", "fx-linglongta",
};

// Whole values are printed as plain digits, others in the short general form: 12.0 gives "12" and
// 2.5 gives "2.5".
std::string num(double v) {
    return v == wholePart(v) ? digitsOf(toInt64(v)) : fmt::format("{:g}", v);
}

}  // namespace

UIFaBaoPopup::UIFaBaoPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("UIFaBaoPopup", "法宝", Vec2{320, 452}), game_(game) {
    const Rect body = bodyRect();
    for (int i = 0; i < 5; ++i) {
        const MagicRow* row = GgInfo::GetFaBaoInfoByIndex(i);
        // A tab is 54 wide and the step is 58, which leaves a gap of 4. The caption starts 4
        // further left and is 62 wide, so it stays centred under its tab.
        const double x = body.x + 4 + i * 58;
        auto& tab = ui::button(*this, fmt::format("tBtnFB0{}", i + 1), "", {x, body.y + 4},
                               {54, 54}, ButtonStyle::Secondary);
        tab.icon = kTreasureArt[static_cast<std::size_t>(i)];
        auto& cap = ui::label(*this, fmt::format("lblFB{}Ming", i + 1),
                              row ? std::string(row->name) : std::string(), {x - 4, body.y + 60},
                              {62, 18}, 12);
        cap.align = Align::Center;
        cap.color = theme::kCream;
        tab.signalPressed.connect(guard(), [this, i] { _on_tBtnFB_pressed(i + 1); });
    }
    auto& paper = ui::panel(*this, "pnlFBXQ", {body.x + 10, body.y + 88}, {body.w - 20, 210},
                            PanelStyle::Paper);
    auto line = [&](const char* name, const char* text, double y) {
        auto& l = ui::text(paper, name, text, {12, y}, {paper.size.x - 24, 30}, theme::kPaperBody);
        l.wrap = true;
        return &l;
    };
    // `showDetails()` writes these by position, so the order here must match the indexes used
    // there.
    lines_ = {line("lblJNMX", "选择上方的法宝查看详情", 10), line("lblSJXG", "", 48),
              line("lblJNDJ", "", 86), line("lblJNSJSX", "", 124), line("lblJNRWJY", "", 162)};

    auto& up = ui::button(*this, "btnFBShengJi", "升级", {body.x + 78, body.y + 312}, {140, 44},
                          ButtonStyle::Gold);
    up.signalPressed.connect(guard(), [this] { _on_btnFBShengJi_pressed(); });
    auto& hint = ui::text(*this, "lblFBHint", "法宝碎片来自离线挂机", {body.x + 20, body.y + 362},
                          {body.w - 40, 20}, theme::kCaption);
    hint.align = Align::Center;
}

void UIFaBaoPopup::opened() {
    // The choice outlives a closing, so a reopened popup rewrites the lines with the record's
    // present numbers. Before the first choice the prompt text stays.
    if (index_ >= 1) showDetails();
}

void UIFaBaoPopup::_on_tBtnFB_pressed(int index) {
    if (index < 1 || index > 5) return;
    index_ = index;
    for (int i = 1; i <= 5; ++i) {
        get<Button>(fmt::format("tBtnFB0{}", i)).style =
            i == index ? ButtonStyle::Gold : ButtonStyle::Secondary;
    }
    showDetails();
}

void UIFaBaoPopup::showDetails() {
    GgInfo& gg = game_.ggInfo;
    // The table lookup counts from 0 while the level lookup and `index_` count from 1, hence the -
    // 1 here alone.
    const MagicRow* row = GgInfo::GetFaBaoInfoByIndex(index_ - 1);
    if (!row) return;
    const int level = gg.GetFaBaoDengJi(index_);
    lines_[0]->text = fmt::format("{}{}", row->name, row->jn);
    lines_[1]->text = std::string(row->sjxg);
    lines_[2]->text = "法宝等级：" + digitsOf(level);
    lines_[3]->text = "升级所需：" + num(gg.GetFaBaoJingYanByDengJi(level));
    lines_[4]->text = "现有碎片：" + num(gg.playerData.fbsp);
}

void UIFaBaoPopup::_on_btnFBShengJi_pressed() {
    // `index_` goes in as it is, even while it is still -1; the `NoChoice` outcome is what asks
    // the player to pick a treasure.
    switch (game_.ggInfo.FaBaoShengJi(index_)) {
        case GgInfo::Upgrade::NoChoice:
            msg("请选择法宝！");
            return;
        case GgInfo::Upgrade::TooHigh:
            msg("法宝等级不能大于50+飞升*50！");
            return;
        case GgInfo::Upgrade::NotEnough:
            msg("法宝碎片不足！");
            return;
        case GgInfo::Upgrade::Done:
            msg("升级成功！");
            // Level, cost and remaining fragments are read again after an upgrade; the other
            // outcomes leave the lines as they stand.
            showDetails();
            return;
    }
}

}  // namespace xiyou
