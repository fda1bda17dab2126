/*
 * Lays out the furnace popup and splits a press into two steps: the task count at once, the reward
 * from a timer on the game loop.
 */
#include "activities/LianDanLuPanel.h"

#include "hub/FeatureContext.h"
#include "rules/HuoDong.h"
#include "scene/UiBuilder.h"

namespace xiyou {

LianDanLuPanel::LianDanLuPanel(FeatureContext& game, CityHost&)
    : FeaturePopup("LianDanLuPanel", "炼丹炉", Vec2{300, 290}), game_(game) {
    ui::sprite(*this, "sprLianDanLu", "icon-furnace", {150, 100}, {72, 72});
    ui::paragraph(*this, "lblLianDanShuoMing",
                  "太上老君的八卦炉，每日可炼丹一次，得仙玉与九转金丹。", {24, 146}, {252, 50},
                  theme::kBodyOnDark);
    button_ = &ui::button(*this, "btnLianDan", "炼丹", {70, 222}, {160, 44}, ButtonStyle::Gold);
    button_->signalPressed.connect(guard(), [this] { lianDan(); });
}

void LianDanLuPanel::lianDan() {
    close();
    msg("没有做好交互，直接得奖励吧！");
    GgInfo& gg = game_.ggInfo;
    gg.SetRenWuAdd(kLianDanLuTask, 1);
    // close() has already run, so the claim does not need an open panel; guard() ties the callback
    // to the panel's lifetime.
    game_.loop.after(0.5, guard(), [this] {
        const HuoDongClaim c = LingQuHuoDong(game_.ggInfo, *huoDongRowOf(kLianDanLuTask));
        // A refused claim ends without a message.
        if (!c.granted) return;
        msg(c.tip1);
        msg(c.tip2, 0.3);
    });
}

}  // namespace xiyou
