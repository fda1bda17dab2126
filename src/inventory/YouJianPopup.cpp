/*
 * Shows the mailbox as scrolling rows and lets the player take items or delete messages. No mail
 * is kept between actions: refresh and each button handler build a short-lived YouJianXiang over
 * the player data, the inventory and the saves. A handler changes the mailbox, takes report
 * through afterTake, and the rows are then rebuilt by a deferred refresh.
 */
#include "inventory/YouJianPopup.h"

#include <string>

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/YouJianXiang.h"
#include "scene/UiBuilder.h"

namespace xiyou {

YouJianPopup::YouJianPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("YouJianPopup", "邮件", Vec2{320, 520}, {.closeName = "btnMailClose"}),
      game_(game),
      host_(host) {
    auto& frame =
        ui::panel(*this, "pnlYouJian", {12, theme::kBodyTop}, {296, 400}, PanelStyle::Paper);
    list_ = &frame.add<ScrollBox>("scrollYouJian", Vec2{288, 392});
    list_->position = {4, 4};
    empty_ = &ui::text(frame, "lblYouJianKong", "暂无邮件", {0, 180}, {296, 24}, theme::kPaperBody);
    empty_->align = Align::Center;
    ui::button(*this, "btnLingQuQuanBu", "全部领取", {100, theme::kBodyTop + 410}, {120, 38},
               ButtonStyle::Gold)
        .signalPressed.connect(guard(), [this] {
            // With 5 items of which 3 fit, taken is 3 and 2 stay unclaimed, so full is true. With
            // nothing to claim beforehand, taken is 0 and full is false.
            YouJianXiang box(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
            const int before = box.unclaimed();
            const int taken = box.takeAll();
            afterTake(taken, box.unclaimed() > 0 && before > 0);
        });
}

// Tests full first, so a partial take is not announced as a plain success.
void YouJianPopup::afterTake(int taken, bool full) {
    if (full) {
        msg(taken > 0 ? "背包已满，部分物品仍在邮件中" : "背包已满，请先整理背包");
    } else if (taken > 0) {
        msg("领取成功");
    } else {
        msg("没有可领取的物品");
    }
    // The pressed button may be one of the rows: rebuild after this handler.
    game_.loop.after(0, guard(), [this] { refresh(); });
}

void YouJianPopup::refresh() {
    Node& content = list_->content();
    content.removeAllChildren();
    YouJianXiang box(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
    const auto mails = box.mails();
    empty_->visible = mails.empty();
    if (auto* all = findAs<Button>("btnLingQuQuanBu")) all->disabled = box.unclaimed() == 0;
    double y = 0;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const YouJianXiang::Mail& m = mails[i];
        // Item rows wrap at 196 to stay clear of the take button at x 214. A text height of 20
        // gives the minimum row of 54, one of 40 gives 70; 4 of that is the gap below the panel.
        const double textH = ui::wrappedHeight(m.text, m.item ? 196 : 272, 13);
        const double h = std::max(54.0, textH + 30);
        auto& row = ui::panel(content, "rowYouJian" + std::to_string(i), {0, y}, {288, h - 4},
                              PanelStyle::Flat);
        ui::text(row, "lblTitle", m.title, {8, 2}, {200, 22}, theme::kPaperBody).bold = true;
        ui::paragraph(row, "lblText", m.text, {8, 24}, {m.item ? 196.0 : 272.0, textH},
                      theme::kPaperSmall);
        // The handlers keep the mail's position, not the mail, so it is right only until the
        // mailbox changes; refresh must follow every take or removal.
        const int index = static_cast<int>(i);
        if (m.item) {
            ui::button(row, "btnLingQu" + std::to_string(i), "领取", {214, 12}, {64, 30},
                       ButtonStyle::Gold)
                .signalPressed.connect(guard(), [this, index] {
                    YouJianXiang b(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
                    const auto r = b.take(index);
                    afterTake(r == YouJianXiang::Take::Taken ? 1 : 0,
                              r == YouJianXiang::Take::Full);
                });
        } else {
            ui::button(row, "btnShanChu" + std::to_string(i), "删除", {226, 4}, {52, 24},
                       ButtonStyle::Plain)
                .signalPressed.connect(guard(), [this, index] {
                    YouJianXiang(game_.ggInfo.playerData, game_.daojvlan, game_.saves)
                        .remove(index);
                    game_.loop.after(0, guard(), [this] { refresh(); });
                });
        }
        y += h;
    }
    content.size = {288, y};
    list_->contentHeight = y;
    // Applies the old scroll position again now that the height is known, as the list may have
    // become shorter.
    list_->scrollTo(list_->scrollY);
}

}  // namespace xiyou
