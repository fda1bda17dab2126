/*
 * Offers two ways to ascend: a confirm button that compares the hero's level with the required one
 * and closes on success, and a one-press button that leaves the popup open and rewrites its
 * figures. `refresh()` copies the requirement, level and ascension count from the record into the
 * labels. However the popup closes, `closed()` brings the city view back.
 */
#include "hero/UIFeiShengPopup.h"

#include <fmt/format.h>

#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

UIFeiShengPopup::UIFeiShengPopup(FeatureContext& game, CityHost& host)
    : FeaturePopup("UIFeiShengPopup", "飞升", Vec2{300, 330}, {.closeName = "btnFSClose"}),
      game_(game),
      host_(host) {
    const Rect body = bodyRect();
    ui::sprite(*this, "sprFSGuang", "fx-levelup", {size.x / 2, body.y + 34}, {56, 56});
    auto& paper = ui::panel(*this, "pnlFS", {body.x + 10, body.y + 70}, {body.w - 20, 120},
                            PanelStyle::Paper);
    auto& req = ui::text(paper, "lblFSXQ", "", {12, 8}, {paper.size.x - 24, 26}, theme::kPaperBody);
    req.bold = true;
    ui::text(paper, "lblFSDJ", "", {12, 36}, {paper.size.x - 24, 24}, theme::kPaperSmall);
    ui::text(paper, "lblFSCS", "", {12, 60}, {paper.size.x - 24, 24}, theme::kPaperSmall);
    auto& hint = ui::text(paper, "lblFSShuoMing", "飞升后等级归零，属性永久提升", {12, 86},
                          {paper.size.x - 24, 24}, theme::kHintText);
    hint.wrap = true;

    // The two buttons share the row with a clear gap between them.
    constexpr double kGap = 14;
    // The width left after a margin of 12 on both sides and the gap, halved; with a body of 278 it
    // is (278 - 24 - 14) / 2 = 120.
    const double bw = (body.w - 24 - kGap) / 2;
    auto& ok = ui::button(*this, "btnFSQueDing", "飞升", {body.x + 12, body.y + 204}, {bw, 44},
                          ButtonStyle::Gold);
    ok.signalPressed.connect(guard(), [this] { _on_btnFSQueDing_pressed(); });
    auto& up = ui::button(*this, "btnFSShengJi", "一键升级飞升",
                          {body.x + 12 + bw + kGap, body.y + 204}, {bw, 44});
    up.fontSize = 14;
    up.signalPressed.connect(guard(), [this] { _on_btnFSShengJi_pressed(); });
}

void UIFeiShengPopup::opened() { refresh(); }

void UIFeiShengPopup::closed() { host_.ZhuChengShow(); }

void UIFeiShengPopup::refresh() {
    const GgInfo& gg = game_.ggInfo;
    const PlayerRecord& p = gg.playerData;
    get<Label>("lblFSXQ").text = fmt::format("当前飞升要求：{}", gg.ascensionLevel());
    get<Label>("lblFSDJ").text = fmt::format("当前等级：{}级", toInt64(p.dj));
    get<Label>("lblFSCS").text = fmt::format("飞升次数：{}", toInt64(p.fs));
}

void UIFeiShengPopup::_on_btnFSQueDing_pressed() {
    Button& ok = get<Button>("btnFSQueDing");
    ok.disabled = true;
    // The timer is what enables the button again, on success as well as on refusal. `opened()`
    // does not touch it, so a popup reopened within the delay still shows it disabled.
    game_.loop.after(kQueDingDisable, guard(),
                     [this] { get<Button>("btnFSQueDing").disabled = false; });
    GgInfo& gg = game_.ggInfo;
    const int need = gg.ascensionLevel();
    // Reaching the level exactly is enough: for a need of 100, level 100 passes and 99 gets the
    // tip below.
    if (gg.playerData.dj >= need) {
        msg("飞升成功！");
        game_.sound.cue(Cue::Ascend);
        gg.PlayerFeiSheng();
        // Closing comes after the ascension, so the city view that `closed()` shows comes up with
        // the record already changed.
        close();
        return;
    }
    msg(fmt::format("等级需大于等于{}级！", need));
}

void UIFeiShengPopup::_on_btnFSShengJi_pressed() {
    if (game_.ggInfo.ShengJiFeiSheng()) {
        game_.sound.cue(Cue::Ascend);
        msg("飞升成功！");
    } else {
        msg("经验不足了！");
    }
    // Runs on both outcomes, because the popup stays open and its labels must follow whatever the
    // call did to the record.
    refresh();
}

}  // namespace xiyou
