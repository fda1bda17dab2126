/*
 * Builds a tabbed list of achievement goals and lets the player claim the ones that are reached.
 * The constructor lays out tabs, lists and rows from the goal table and keeps each goal paired
 * with its button in `rows_`. `refresh` asks the rules for a goal's state and shows it on that
 * button, while `claim` applies the reward to the shared `ggInfo` and weighs the rows again. Tabs
 * count from 1 for callers and from 0 inside the arrays.
 */
#include "activities/ChengJiuPopup.h"

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

constexpr double kWidth = 344;
constexpr double kHeight = 600;
constexpr double kRowH = 54;
constexpr double kTabTop = theme::kBodyTop;
// The 76 is the room for two lines of tabs: 2 * (32 height + 6 gap).
constexpr double kListTop = theme::kBodyTop + 76;

struct TabDef {
    const char* name;
    const char* caption;
};
// Entry t belongs to list t + 1, and a goal's `tab` picks its list by the same number, so
// reordering entries would put captions over the wrong goals.
constexpr TabDef kTabs[kChengJiuTabs] = {
    {"btnCJTZCJ", "挑战"}, {"btnCJQTCJ", "登录"}, {"btnCJZLCJ", "战力"},
    {"btnCJCWCJ", "灵兽"}, {"btnCJHBCJ", "伙伴"}, {"btnCJDYCJ", "挖宝"},
};

}  // namespace

ChengJiuPopup::ChengJiuPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("ChengJiuPopup", "成就", Vec2{kWidth, kHeight}, {.closeName = "btnCJClose"}),
      game_(game),
      host_(host) {
    constexpr double tabW = 100;
    constexpr double tabH = 32;
    for (int t = 0; t < kChengJiuTabs; ++t) {
        const double x = 14 + (t % 3) * (tabW + 8);
        const double y = kTabTop + (t / 3) * (tabH + 6);
        Button& b = ui::button(*this, kTabs[t].name, kTabs[t].caption, {x, y}, {tabW, tabH},
                               ButtonStyle::Secondary);
        b.signalPressed.connect(guard(), [this, t] { showTab(t + 1); });
        tabs_[static_cast<std::size_t>(t)] = &b;
        ScrollBox& box = add<ScrollBox>("scCJ" + std::to_string(t + 1),
                                        Vec2{kWidth - 24, kHeight - kListTop - 14});
        box.position = {12, kListTop};
        lists_[static_cast<std::size_t>(t)] = &box;
    }
    // Rows placed so far on each tab; this lets the goal table mix tabs freely.
    std::array<int, kChengJiuTabs> counts{};
    for (const ChengJiuGoal& g : chengJiuGoals()) {
        ScrollBox& box = *lists_[static_cast<std::size_t>(g.tab - 1)];
        int& n = counts[static_cast<std::size_t>(g.tab - 1)];
        // The third goal of tab 2 finds n = 2: it is named "pnlCJ2_3" and sits at y = 2 * 58 =
        // 116.
        Panel& row =
            ui::panel(box.content(), "pnlCJ" + std::to_string(g.tab) + "_" + std::to_string(n + 1),
                      {0, n * (kRowH + 4)}, {box.size.x, kRowH}, PanelStyle::Paper);
        ui::text(row, "lblTip", g.label, {10, 5}, {box.size.x - 110, 22}, theme::kPaperBody);
        ui::text(row, "lblTip2", g.reward, {10, 29}, {box.size.x - 110, 20}, theme::kHintText);
        Button& b =
            ui::button(row, "Button", "未完成", {box.size.x - 92, 10}, {82, 34}, ButtonStyle::Gold);
        b.disabled = true;
        rows_.push_back({&g, &b});
        ++n;
    }
    for (int t = 0; t < kChengJiuTabs; ++t) {
        ScrollBox& box = *lists_[static_cast<std::size_t>(t)];
        box.contentHeight = counts[static_cast<std::size_t>(t)] * (kRowH + 4);
        box.content().size = {box.size.x, box.contentHeight};
    }
    // Connected only once `rows_` is full, and by index: a reference taken while rows were still
    // being added would dangle when the vector grew.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].button->signalPressed.connect(guard(), [this, i] { claim(rows_[i]); });
    showTab(1);
    // The goals are weighed once, as the city builds the screen: one reached
    // later becomes claimable when the city is built again.
    for (Row& r : rows_) refresh(r);
}

Node* ChengJiuPopup::row(const std::string& label) {
    for (Row& r : rows_)
        if (r.goal->label == label) return r.button->parent();
    return nullptr;
}

// Only a claimable goal leaves the button enabled. Pets and partners are worded as owned or not
// owned, the other kinds as done or not done.
void ChengJiuPopup::refresh(Row& r) {
    const ChengJiuState s = ChengJiuZhuangTai(game_.ggInfo, *r.goal);
    const bool collection =
        r.goal->kind == ChengJiuKind::Pet || r.goal->kind == ChengJiuKind::Partner;
    r.button->disabled = s != ChengJiuState::Claimable;
    switch (s) {
        case ChengJiuState::Claimable:
            r.button->text = "完成";
            break;
        case ChengJiuState::Done:
            r.button->text = collection ? "已拥有" : "已完成";
            break;
        case ChengJiuState::NotDone:
            r.button->text = collection ? "未拥有" : "未完成";
            break;
    }
}

void ChengJiuPopup::claim(Row& r) {
    const std::string tip = ChengJiuLingQu(game_.ggInfo, *r.goal);
    // Locked before the tip is checked, so a claim that returns no tip leaves the button disabled.
    r.button->disabled = true;
    if (tip.empty()) return;
    if (r.goal->kind == ChengJiuKind::Power || r.goal->kind == ChengJiuKind::Dig) {
        host_.refreshHeroLook();
    }
    msg(tip);
    refresh(r);
    // A login goal taken opens the next one.
    for (Row& other : rows_)
        if (other.goal->kind == r.goal->kind) refresh(other);
}

void ChengJiuPopup::showTab(int tab) {
    // A number outside the tabs changes nothing, which also keeps the index t - 1 valid.
    if (tab < 1 || tab > kChengJiuTabs) return;
    tab_ = tab;
    for (int t = 1; t <= kChengJiuTabs; ++t) {
        lists_[static_cast<std::size_t>(t - 1)]->visible = t == tab;
        tabs_[static_cast<std::size_t>(t - 1)]->style =
            t == tab ? ButtonStyle::Primary : ButtonStyle::Secondary;
    }
}

}  // namespace xiyou
