/*
 * Lists the shop's pets or partners and carries a purchase through a confirmation popup. refresh()
 * filters the items by tab into shown_ and builds one line for each, so a line's button index is
 * also its index in shown_. Pressing a buy button stores that index in pending_ and opens the
 * confirmation; accepting it calls ShangDian::buy and reports the result. The list is then
 * rebuilt, so ownership and the jade balance are up to date.
 */
#include "companions/ShangDianPopup.h"

#include <fmt/format.h>

#include "battle/PetLook.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "rules/tables/Companions.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr double kRowHeight = 64;
constexpr Vec2 kSize{340, 520};

// The item's flag picks the table and its row indexes it unchecked, so the row must be valid for
// that table. The result refers to the table entry itself.
const CompanionRow& rowOf(const ShopItem& item) {
    const auto i = static_cast<std::size_t>(item.row);
    return item.pet ? cwdata[i] : hbdata[i];
}
}  // namespace

ShangDianPopup::ShangDianPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("ShangDianPopup", "商店", kSize), game_(game), host_(host) {
    auto& petsTab = ui::button(*this, "btnSDLingShou", "灵兽", {20, 56}, {96, 32});
    petsTab.signalPressed.connect(guard(), [this] { showTab(true); });
    auto& partnersTab =
        ui::button(*this, "btnSDHuoBan", "伙伴", {124, 56}, {96, 32}, ButtonStyle::Secondary);
    partnersTab.signalPressed.connect(guard(), [this] { showTab(false); });
    jade_ = &ui::text(*this, "lblSDXianYu", "", {226, 56}, {96, 32}, theme::kPaperBody);
    jade_->align = Align::Right;
    jade_->bold = true;

    // The box is 370 high and starts at 96, so it ends at 466, just above the hint at 470.
    list_ = &add<ScrollBox>("scrollShangDian", Vec2{kSize.x - 32, kSize.y - 150});
    list_->position = {16, 96};
    ui::paragraph(*this, "lblSDHint",
                  "仙玉可通过成就、礼品码获得。购买后即可在灵兽、伙伴界面出战。",
                  {20, kSize.y - 50}, {kSize.x - 40, 36}, theme::kHintText);

    // The confirmation is a child popup built once and reused; only its text changes from one
    // purchase to the next.
    confirm_ = &add<FeaturePopup>(
        "PopGouMai", "确认购买", Vec2{280, 200},
        FeaturePopupOptions{.closeName = "btnGouMaiClose", .band = theme::kBandNotice});
    confirmText_ = &ui::paragraph(*confirm_, "lblGouMai", "", {20, 58}, {240, 70});
    confirmText_->align = Align::Center;
    auto& ok =
        ui::button(*confirm_, "btnGouMaiQueRen", "购买", {24, 142}, {110, 40}, ButtonStyle::Gold);
    ok.signalPressed.connect(guard(), [this] { _on_btnGouMaiQueRen_pressed(); });
    auto& cancel = ui::button(*confirm_, "btnGouMaiQuXiao", "取消", {146, 142}, {110, 40},
                              ButtonStyle::Secondary);
    cancel.signalPressed.connect(guard(), [this] { confirm_->close(); });
    // Hooked to the closing itself rather than to the cancel button, so any closing that emits
    // this signal forgets the pending purchase.
    confirm_->signalClosed.connect(guard(), [this] { pending_ = -1; });
}

void ShangDianPopup::opened() { refresh(); }

void ShangDianPopup::showTab(bool pets) {
    pets_ = pets;
    get<Button>("btnSDLingShou").style = pets ? ButtonStyle::Primary : ButtonStyle::Secondary;
    get<Button>("btnSDHuoBan").style = pets ? ButtonStyle::Secondary : ButtonStyle::Primary;
    // The other tab may hold fewer lines, so the list returns to the top instead of keeping the
    // old scroll position.
    list_->scrollTo(0);
    refresh();
}

void ShangDianPopup::refresh() {
    const GgInfo& gg = game_.ggInfo;
    jade_->text = fmt::format("仙玉：{}", toInt64(gg.PlayerGetXianYu()));
    Node& content = list_->content();
    // The lines are rebuilt from nothing. The old widgets and shown_ are dropped together, which
    // keeps button indexes and items matched.
    content.removeAllChildren();
    shown_.clear();
    for (const ShopItem& item : ShangDian::items()) {
        if (item.pet == pets_) shown_.push_back(item);
    }
    const double w = list_->size.x;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const ShopItem& item = shown_[i];
        const CompanionRow& row = rowOf(item);
        const std::string n = std::to_string(i + 1);
        // Lines are 64 apart but 58 high, leaving a gap of 6. The third one, with i = 2, starts at
        // 128.
        auto& line = ui::panel(content, "pnlSD" + n, {0, i * kRowHeight}, {w, kRowHeight - 6},
                               PanelStyle::Paper);
        auto& frame = ui::panel(line, "pnlSDKuang" + n, {6, 5}, {48, 48}, PanelStyle::Flat);
        frame.fill = rarityColor(row.xyd);
        frame.radius = 8;
        ui::sprite(line, "sprSD" + n, item.pet ? petArt(item.row) : partnerArt(item.row), {30, 29},
                   {40, 40});
        theme::TextStyle bold = theme::kPaperBody;
        bold.bold = true;
        ui::text(line, "lblSDName" + n, std::string(row.name), {62, 6}, {140, 22}, bold);
        ui::text(line, "lblSDInfo" + n,
                 fmt::format("{} · {}仙玉", GgInfo::GetXiYouDuStr(row.name), toInt64(item.price)),
                 {62, 30}, {150, 20}, theme::kPaperSmall);
        const bool have = ShangDian::owned(gg, item);
        auto& buy = ui::button(line, "btnGouMai" + n, have ? "已拥有" : "购买", {w - 92, 12},
                               {82, 34}, have ? ButtonStyle::Secondary : ButtonStyle::Gold);
        // An owned item stays in the list for reference, but its button cannot be pressed.
        buy.disabled = have;
        // Captured by value, so each button keeps its own index after the loop has moved on.
        const int index = static_cast<int>(i);
        buy.signalPressed.connect(guard(), [this, index] { _on_btnGouMai_pressed(index); });
    }
    content.size = {w, shown_.size() * kRowHeight};
    // The scroll range follows the number of lines: five lines give a height of 320. An empty tab
    // gives 0.
    list_->contentHeight = shown_.size() * kRowHeight;
}

void ShangDianPopup::_on_btnGouMai_pressed(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shown_.size()) return;
    const ShopItem& item = shown_[static_cast<std::size_t>(index)];
    // Ownership is checked again at the press, so the confirmation opens only for an item that is
    // still unowned.
    if (ShangDian::owned(game_.ggInfo, item)) {
        msg("已拥有" + ShangDian::name(item));
        return;
    }
    pending_ = index;
    confirmText_->text =
        fmt::format("花费 {} 仙玉购买「{}」？", toInt64(item.price), ShangDian::name(item));
    confirm_->open();
}

void ShangDianPopup::_on_btnGouMaiQueRen_pressed() {
    // Saved before close(), because the closing signal resets pending_ to -1 and the choice would
    // be lost.
    const int index = pending_;
    confirm_->close();
    // Also covers a confirmation with nothing pending: the popup closes and nothing is bought.
    if (index < 0 || static_cast<std::size_t>(index) >= shown_.size()) return;
    // A copy, so the item stays usable for the messages even if shown_ is rebuilt in the meantime.
    const ShopItem item = shown_[static_cast<std::size_t>(index)];
    switch (ShangDian::buy(game_.ggInfo, item)) {
        case ShangDian::Result::Bought:
            msg("购买成功：" + ShangDian::name(item));
            // Only a completed purchase changes what the city shows, so the other results skip
            // this call.
            host_.UIShuaXin();
            break;
        case ShangDian::Result::Owned:
            msg("已拥有" + ShangDian::name(item));
            break;
        case ShangDian::Result::NoJade:
            // Reports the shortfall, not the price: an item costing 300 with 120 in hand gives
            // 180.
            msg(fmt::format("仙玉不足，还差 {} 仙玉",
                            toInt64(item.price - game_.ggInfo.PlayerGetXianYu())));
            break;
        case ShangDian::Result::NotSold:
            break;
    }
    // Runs after every result, including the refusals, so the list and balance match the record
    // again.
    refresh();
}

}  // namespace xiyou
