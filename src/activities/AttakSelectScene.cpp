/*
 * Shows the tower's floors as buttons on pages and starts the battle for the one picked. The
 * constructor builds every page once; opened() refreshes which floors are disabled, and turning a
 * page only moves and hides panels. A press runs choose(), which stores chosenFloor_ and emits
 * selectGuanQia; its handler _Select_GuanQia() either refuses or closes the popup and hands the
 * floor to host_. toBattle_ is true only during that close, which tells closed() not to call
 * ZhuChengShow().
 */
#include "activities/AttakSelectScene.h"

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

// Floors per page: the lower floors are many and quick, the upper ones few.
constexpr std::array<int, AttakSelectScene::kPages> kPerPage{15, 15, 10, 10};
constexpr int kColumns = 3;
constexpr double kWidth = 344;
constexpr double kHeight = 600;
constexpr double kListTop = theme::kBodyTop + 44;
constexpr double kButtonW = 92;
constexpr double kButtonH = 56;
constexpr double kGapX = 14;
constexpr double kGapY = 12;
// A page out of view is moved this far to the right.
constexpr double kOutOfView = 400;
constexpr double kPageLeft = 12;

}  // namespace

AttakSelectScene::AttakSelectScene(FeatureContext& game, CityHost& host)
    : FeaturePopup("AttakSelectScene", "武神塔", Vec2{kWidth, kHeight},
                   {.cornerClose = false, .band = theme::kBandStageSelect}),
      game_(game),
      host_(host) {
    ui::paragraph(*this, "lblASShuoMing",
                  "武神坛守卫镇守五十层，每层只可通关一次，通关可得丰厚奖励。",
                  {20, theme::kBodyTop}, {kWidth - 40, 40}, theme::kPaperSmall);
    // The floor number runs on across pages: 1-15, 16-30, 31-40 and 41-50. The counts in kPerPage
    // must add up to the size of floors_.
    int floor = 1;
    const double pageH = kHeight - kListTop - 70;
    for (int p = 0; p < kPages; ++p) {
        Panel& page = ui::panel(*this, "Panel" + std::to_string(p + 1), {kPageLeft, kListTop},
                                {kWidth - 2 * kPageLeft, pageH}, PanelStyle::None);
        pages_[static_cast<std::size_t>(p)] = &page;
        // Centres the columns: three buttons and two gaps take 3 * 92 + 2 * 14 = 304 of the page's
        // 320, which leaves 8 on each side.
        const double left = (page.size.x - kColumns * kButtonW - (kColumns - 1) * kGapX) / 2;
        for (int i = 0; i < kPerPage[static_cast<std::size_t>(p)]; ++i, ++floor) {
            // The lowest floor at the bottom of each page: the tower is climbed.
            const int rows = (kPerPage[static_cast<std::size_t>(p)] + kColumns - 1) / kColumns;
            // With 15 floors there are 5 rows: i = 0 lands in row 4, the bottom, and i = 14 in row
            // 0. With 10 floors there are 4 rows, and the tenth stands alone at the top.
            const int row = rows - 1 - i / kColumns;
            const double x = left + (i % kColumns) * (kButtonW + kGapX);
            // Measured up from the page's bottom edge in steps of 56 + 12 = 68: the lowest row
            // starts at pageH - 68, the top one of five at pageH - 340.
            const double y = pageH - (rows - row) * (kButtonH + kGapY);
            // opened() finds the buttons by this name, so the two must change together.
            Button& b = ui::button(
                page, "Button" + std::to_string(floor), "第" + std::to_string(floor) + "层", {x, y},
                {kButtonW, kButtonH}, floor % 10 == 0 ? ButtonStyle::Danger : ButtonStyle::Primary);
            // A copy for the lambda: floor itself goes on counting and ends with the constructor.
            const int chosen = floor;
            b.signalPressed.connect(guard(), [this, chosen] { choose(chosen); });
            floors_[static_cast<std::size_t>(floor - 1)] = &b;
        }
    }
    const double barY = kHeight - 60;
    auto& prev =
        ui::button(*this, "btnPrev", "上一页", {20, barY}, {90, 40}, ButtonStyle::Secondary);
    prev.signalPressed.connect(guard(), [this] { _on_btnPrev_pressed(); });
    pageLabel_ = &ui::text(*this, "lblASPage", "", {120, barY + 8}, {104, 24}, theme::kPaperBody);
    pageLabel_->align = Align::Center;
    auto& next = ui::button(*this, "btnNext", "下一页", {kWidth - 110, barY}, {90, 40},
                            ButtonStyle::Secondary);
    next.signalPressed.connect(guard(), [this] { _on_btnNext_pressed(); });
    auto& back = ui::button(*this, "UIASFanHui", "返回", {kWidth - 80, 14}, {64, 30},
                            ButtonStyle::Secondary);
    back.signalPressed.connect(guard(), [this] { close(); });
    auto& replays =
        ui::button(*this, "btnHuiFang", "回放", {16, 14}, {64, 30}, ButtonStyle::Secondary);
    replays.signalPressed.connect(guard(),
                                  [this] { host_.openFeature(FeatureId::HuiFangWuShenTa); });
    selectGuanQia.connect(guard(), [this] { _Select_GuanQia(); });
    // Must come after the loop and the label, since showPage() uses pages_ and pageLabel_.
    showPage();
}

Button* AttakSelectScene::floorButton(int floor) {
    if (floor < 1 || floor > kFloors) return nullptr;
    return floors_[static_cast<std::size_t>(floor - 1)];
}

void AttakSelectScene::opened() {
    // Each floor looked for on page 1, then 2, 3, 4; the first without a button ends the list.
    for (int n = 1; n <= kFloors; ++n) {
        Button* b = nullptr;
        for (Panel* page : pages_) {
            b = page->findAs<Button>("Button" + std::to_string(n));
            if (b) break;
        }
        if (!b) break;
        // Set in both directions, so a button also becomes usable again if the stored value is no
        // longer 1.
        b->disabled = game_.ggInfo.GetPlayerWuShenTan(n) == 1;
    }
    showPage();
}

void AttakSelectScene::closed() {
    if (!toBattle_) host_.ZhuChengShow();
}

void AttakSelectScene::_on_btnNext_pressed() {
    // Wraps around: the page after the last is 1, and the one before 1 is the last.
    page_ = page_ >= kPages ? 1 : page_ + 1;
    showPage();
}

void AttakSelectScene::_on_btnPrev_pressed() {
    page_ = page_ <= 1 ? kPages : page_ - 1;
    showPage();
}

void AttakSelectScene::showPage() {
    for (int p = 1; p <= kPages; ++p) {
        Panel& page = *pages_[static_cast<std::size_t>(p - 1)];
        const bool current = p == page_;
        // A hidden page sits at x = 12 + 400 = 412, beyond the popup's width of 344.
        page.position.x = current ? kPageLeft : kPageLeft + kOutOfView;
        page.visible = current;
    }
    pageLabel_->text = std::to_string(page_) + "/" + std::to_string(kPages);
}

void AttakSelectScene::choose(int floor) {
    // floorButton() gives null outside 1..kFloors. The stored result is asked again because the
    // disabled flags are only as fresh as the last opened().
    Button* b = floorButton(floor);
    // A floor won already stays won: its prize is given once.
    if (!b || b->disabled || game_.ggInfo.GetPlayerWuShenTan(floor) == 1) return;
    // Stored before the emit, because the signal carries no argument and the handler reads the
    // floor from here.
    chosenFloor_ = floor;
    selectGuanQia.emit();
}

void AttakSelectScene::_Select_GuanQia() {
    // The chosen floor is a special battle asked for: while any battle is
    // being fought it is refused.
    const GameGlobal& g = game_.gameGlobal;
    if (g.attakWarBegin) {
        // The refusal leaves the popup open and toBattle_ untouched, so another floor can be
        // picked later.
        host_.cancelSpecialBattle(BattleMode::Tower);
        msg("正在进行挑战...");
        return;
    }
    const int floor = chosenFloor_;
    toBattle_ = true;
    close();
    // Reset at once, so that a later ordinary close calls ZhuChengShow() again. The battle is
    // started only after the popup has closed.
    toBattle_ = false;
    host_.startSpecialBattle(BattleMode::Tower, floor);
}

}  // namespace xiyou
