/*
 * Takes a gift code from a text field, hands it to the redeeming rules together with `ggInfo`, and
 * shows the tip they return.
 */
#include "activities/LiPinMaPopup.h"

#include "hub/FeatureContext.h"
#include "rules/LiPinMa.h"
#include "scene/UiBuilder.h"

namespace xiyou {

LiPinMaPopup::LiPinMaPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("LiPinMaPopup", "礼品码", Vec2{300, 270}, {.closeName = "btnLPMClose"}),
      game_(game) {
    ui::sprite(*this, "sprLiPinMa", "icon-gift", {150, theme::kBodyTop + 30}, {52, 52});
    ui::paragraph(*this, "lblLPMShuoMing", "输入礼品码领取奖励，每个礼品码只能使用一次。",
                  {24, theme::kBodyTop + 62}, {252, 40}, theme::kPaperSmall);
    field_ = &add<TextField>("txtLiPinMa", Vec2{252, 40});
    field_->position = {24, theme::kBodyTop + 104};
    field_->placeholder = "请输入礼品码";
    // Bounds the typed code to 32; whether a code is valid is decided by the rules alone.
    field_->maxLength = 32;
    auto& ok = ui::button(*this, "btnLiPinMaQueDing", "兑换", {80, theme::kBodyTop + 156},
                          {140, 42}, ButtonStyle::Gold);
    ok.signalPressed.connect(guard(), [this] { _on_btnLiPinMaQueDing_pressed(); });
}

void LiPinMaPopup::_on_btnLiPinMaQueDing_pressed() {
    const LiPinMaResult r = LiPinMaDuiHuan(game_.ggInfo, field_->text);
    msg(r.tip);
    // The field is emptied only after success, so a mistyped code stays there to be corrected.
    if (r.redeemed) field_->setText("");
}

}  // namespace xiyou
