/*
 * Builds the leaderboard popup and keeps its four pages current. The constructor creates the
 * widgets once and subscribes to the online client's fish-row signal; opening then points the
 * client's tips here, asks for the rows and selects the fourth tab. Rows arrive one at a time
 * through the signal and overwrite the placeholders, while the first three pages are refilled from
 * the local player record at each tab change. Row widgets are found by name, so the names given in
 * the constructor and in fillRow must agree.
 */
#include "online/PaiHangBangPopup.h"

#include <fmt/format.h>

#include <exception>

#include "battle/CombatantTemplate.h"
#include "hub/FeatureContext.h"
#include "hub/HeadPortraits.h"
#include "online/OnlineClient.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

constexpr const char* kTabNames[4] = {"等级", "关卡", "战力", "钓鱼"};
constexpr double kRowHeight = 34;

// Head portrait `index` + 1, the art the city's head panel shows for that
// index; nothing for an index that names no portrait (the row keeps its own).
std::string headArt(const std::string& index) {
    std::size_t used = 0;
    int i = -1;
    try {
        i = std::stoi(index, &used);
    } catch (const std::exception&) {
        return {};
    }
    // stoi stops at the first character that is not part of the number: "3x" yields 3 with used 1
    // against a size of 2, and is refused here.
    if (used != index.size()) return {};
    return touXiangArtKey(i);
}

}  // namespace

PaiHangBangPopup::PaiHangBangPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("PaiHangBangPopup", "排行榜", Vec2{320, 500}, {.closeName = "btnPHBClose"}),
      game_(game) {
    const char* tabNames[4] = {"btnPHBFS", "btnPHBFS2", "btnPHBFS3", "btnPHBFS4"};
    for (int t = 0; t < 4; ++t) {
        tabs_[t] = &ui::button(*this, tabNames[t], kTabNames[t], {12 + t * 75.0, 56}, {70, 32},
                               ButtonStyle::Secondary);
        tabs_[t]->signalPressed.connect(guard(), [this, t] { selectTab(t + 1); });
        // The four lists share one rectangle, so selectTab has to leave exactly one of them
        // visible.
        lists_[t] = &ui::panel(*this, fmt::format("PHBList{}", t + 1), {12, 96}, {296, 392},
                               PanelStyle::Paper);
    }
    // Tabs 1 to 3: the hero's own figures.
    const char* ownTitles[3] = {"我的等级", "我的关卡", "我的战力"};
    for (int t = 0; t < 3; ++t) {
        ui::sprite(*lists_[t], "sprPHBHero", std::string(heroTemplate().art), {148, 70}, {64, 64});
        ui::text(*lists_[t], "lblPHBTitle", ownTitles[t], {20, 120}, {256, 26}, theme::kPaperBody);
        own_[t] =
            &ui::text(*lists_[t], "lblPHBValue", "", {20, 150}, {256, 30}, theme::kGoldNumber);
        ui::paragraph(*lists_[t], "lblPHBShuoMing", "全服榜单每日更新，快去提升实力吧！", {20, 196},
                      {256, 40}, theme::kHintText);
    }
    // Tab 4: the daily fishing list.
    Node& fish = *lists_[3];
    for (int i = 1; i <= kFishRows; ++i) {
        // Rows are 38 apart: the first starts at y 8 and the tenth at 350, ending at 384 inside
        // the 392 high panel.
        auto& row =
            ui::panel(fish, fmt::format("PanelGQSL{}", i), {8, 8 + (i - 1) * (kRowHeight + 4)},
                      {280, kRowHeight}, PanelStyle::Frame);
        ui::text(row, "lblMingCi", std::to_string(i), {6, 6}, {24, 22}, theme::kGoldNumber);
        ui::sprite(row, "sprTouXiang", std::string(heroTemplate().art), {46, kRowHeight / 2},
                   {28, 28});
        ui::text(row, "lblName", "虚位以待", {66, 6}, {110, 22}, theme::kBodyOnDark);
        ui::text(row, "lblPinZhi", "鱼品质：0", {176, 6}, {100, 22}, theme::kBodyOnDark);
    }
    game_.online->signalFishRow.connect(guard(), [this](const FishBoardRow& r) { fillRow(r); });
}

void PaiHangBangPopup::opened() {
    OnlineClient& c = *game_.online;
    c.setTipSink(guard(), [this](const std::string& t) { msg(t); });
    msg("排行榜数据加载中...");
    c.phbRows();
    selectTab(4);
}

void PaiHangBangPopup::selectTab(int tab) {
    // A number out of range is dropped before tab_ changes, so tab_ stays within 1 to 4 and no
    // request goes out.
    if (tab < 1 || tab > 4) return;
    tab_ = tab;
    for (int t = 0; t < 4; ++t) {
        lists_[t]->visible = t + 1 == tab;
        // The shown tab's button is disabled, so pressing it again cannot repeat the request.
        tabs_[t]->disabled = t + 1 == tab;
    }
    refreshOwnLists();
    game_.online->phbTab();
}

void PaiHangBangPopup::refreshOwnLists() {
    const GgInfo& gg = game_.ggInfo;
    const PlayerRecord& r = gg.playerData;
    own_[0]->text = fmt::format("{}级", static_cast<long long>(r.dj));
    own_[1]->text =
        fmt::format("第{}章 第{}关", static_cast<long long>(r.gq1), static_cast<long long>(r.gq2));
    own_[2]->text = fmt::format("{}", static_cast<long long>(gg.GetZhanLiZhi()));
}

void PaiHangBangPopup::fillRow(const FishBoardRow& r) {
    // The row number comes from a reply; outside 1 to kFishRows there is no panel of that name to
    // look up.
    if (r.row < 1 || r.row > kFishRows) return;
    Node& row = lists_[3]->get<Node>(fmt::format("PanelGQSL{}", r.row));
    row.get<Label>("lblName").text = r.name;
    row.get<Label>("lblPinZhi").text = "鱼品质：" + r.quality;
    // An empty or unusable portrait leaves the picture the row already has.
    if (!r.portrait.empty()) {
        const std::string art = headArt(r.portrait);
        if (!art.empty()) row.get<Sprite>("sprTouXiang").art = art;
    }
}

}  // namespace xiyou
