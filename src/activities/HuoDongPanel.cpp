/*
 * Shows the daily events as rows with progress, reward and claim button, and sends the player to
 * the activity behind some of them. The constructor creates the controls from the `huoDongRows`
 * table, and `opened` refreshes every row from `ggInfo`. `claim` lets the rules grant the reward
 * and then updates only the button and the colour of its row. The go buttons leave the panel for
 * another feature through the host. Row numbers start at 1, array indexes at 0.
 */
#include "activities/HuoDongPanel.h"

#include "activities/ZiDongPopup.h"
#include "hub/CityHost.h"
#include "hub/ComingSoonPopup.h"
#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

constexpr double kWidth = 344;
constexpr double kRowHeight = 46;
constexpr double kRowGap = 2;
// The claim button's caption as the panel is built.
constexpr const char* kClaimCaption = "领取";

}  // namespace

HuoDongPanel::HuoDongPanel(FeatureContext& game, CityHost& host)
    : FeaturePopup("HuoDongPanel", "每日活动",
                   Vec2{kWidth, theme::kBodyTop + kHuoDongRows * (kRowHeight + kRowGap) + 10}),
      game_(game),
      host_(host) {
    for (const HuoDongRow& r : huoDongRows()) {
        // Controls are stored by the row's own number, while `HuoDongUI` and `claim` look the
        // table up by position; the table must therefore stay in row order, starting at 1.
        RowControls& c = rows_[static_cast<std::size_t>(r.row - 1)];
        const double y = theme::kBodyTop + (r.row - 1) * (kRowHeight + kRowGap);
        c.panel = &ui::panel(*this, "pnlHD" + std::to_string(r.row), {12, y},
                             {kWidth - 24, kRowHeight}, PanelStyle::Paper);
        c.progress = &ui::text(*c.panel, "lblPHB5", std::string(r.caption), {10, 3}, {150, 22},
                               theme::kPaperBody);
        c.reward = &ui::text(*c.panel, "lblPHB6", "", {10, 25}, {150, 18}, theme::kHintText);
        const std::string claimName(r.claimButton);
        // The claim button starts at 344 - 24 - 84 = 236 and the go button at 156; with a width of
        // 76 that leaves a gap of 4.
        c.claim = &ui::button(*c.panel, claimName, kClaimCaption, {kWidth - 24 - 84, 7}, {76, 32},
                              ButtonStyle::Gold);
        const int row = r.row;
        c.claim->signalPressed.connect(guard(), [this, row] { claim(row); });
        // Rows without a go button name keep `go` null, so users of `go` must check it.
        if (!r.goButton.empty()) {
            c.go = &ui::button(*c.panel, std::string(r.goButton), "前往", {kWidth - 24 - 164, 7},
                               {76, 32}, ButtonStyle::Primary);
            c.go->visible = false;
        }
    }
    // Indexes 7 to 10 are rows 8 to 11. Each of them needs a go button name in the table, since
    // `go` is dereferenced here unchecked.
    rows_[7].go->signalPressed.connect(guard(), [this] { ButtonZGQW(); });
    rows_[8].go->signalPressed.connect(guard(), [this] { ButtonBTQW(); });
    rows_[9].go->signalPressed.connect(guard(), [this] { ButtonLDLQW(); });
    rows_[10].go->signalPressed.connect(guard(), [this] { ButtonDYQW(); });
    comingSoon_ = &add<ComingSoonPopup>();
}

void HuoDongPanel::opened() {
    for (int row = 1; row <= kHuoDongRows; ++row) HuoDongUI(row);
}

void HuoDongPanel::HuoDongUI(int row) {
    if (row < 1 || row > kHuoDongRows) return;
    const HuoDongRow& r = huoDongRows()[static_cast<std::size_t>(row - 1)];
    RowControls& c = rows_[static_cast<std::size_t>(row - 1)];
    GgInfo& gg = game_.ggInfo;
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // rules function of the same name.
    const HuoDongRowState s = xiyou::HuoDongUI(gg, r);
    c.progress->text = s.progress;
    c.reward->text = "奖励经验：" + std::to_string(toInt64(gg.GetShouLingJingYan()));
    c.claim->disabled = !s.claimEnabled;
    c.claim->visible = s.claimShown;
    // A claimable row keeps the caption it had; the others say "完成" / "已完成".
    if (!s.claimCaption.empty()) c.claim->text = s.claimCaption;
    if (c.go) c.go->visible = s.goShown;
    // Claimable is tested first, so a finished task with its reward still waiting is not painted
    // as done.
    showState(row, s.claimEnabled                     ? RowState::Claimable
                   : gg.GetRenWuWanCheng(r.task) == 1 ? RowState::Done
                                                      : RowState::Undone);
}

void HuoDongPanel::showState(int row, RowState state) {
    // Disabled buttons all look alike: the progress line tells the states
    // apart, green for done today, muted for not reached yet.
    RowControls& c = rows_[static_cast<std::size_t>(row - 1)];
    switch (state) {
        case RowState::Claimable:
            c.progress->color = theme::kInk;
            break;
        case RowState::Done:
            c.progress->color = theme::kGood;
            break;
        case RowState::Undone:
            c.progress->color = theme::kHint;
            break;
    }
}

// The rules decide whether anything is granted, whatever the button showed; the tips appear only
// for a real grant.
void HuoDongPanel::claim(int row) {
    const HuoDongRow& r = huoDongRows()[static_cast<std::size_t>(row - 1)];
    const HuoDongClaim c = LingQuHuoDong(game_.ggInfo, r);
    if (c.granted) {
        msg(c.tip1);
        msg(c.tip2, 0.3);
    }
    // The button only goes disabled; its caption stays until the next refresh.
    claimButton(row).disabled = true;
    // The task's flag is read again after the claim, and the line turns green only if it is now 1.
    if (game_.ggInfo.GetRenWuWanCheng(r.task) == 1) showState(row, RowState::Done);
}

// The panel closes before the feature opens. If the host returns no popup of the expected type,
// the automatic run is not started.
void HuoDongPanel::ButtonZGQW() {
    close();
    if (auto* p = dynamic_cast<ZiDongPopup*>(host_.openFeature(FeatureId::ZhuaGui)))
        p->ziDong(kZiDongSeconds);
}

void HuoDongPanel::ButtonBTQW() {
    close();
    if (auto* p = dynamic_cast<ZiDongPopup*>(host_.openFeature(FeatureId::BaoTu)))
        p->ziDong(kZiDongSeconds);
}

void HuoDongPanel::ButtonLDLQW() {
    close();
    host_.openFeature(FeatureId::LianDanLu);
}

// Unlike the other go buttons this one opens first and closes afterwards: the coming-soon panel is
// a child of this panel, which has to stay open to show it.
void HuoDongPanel::ButtonDYQW() {
    // The fishing popup; a city without one shows its coming-soon panel.
    if (host_.openFeature(FeatureId::DiaoYu)) {
        close();
        return;
    }
    comingSoon_->open("钓鱼");
}

}  // namespace xiyou
