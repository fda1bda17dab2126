/*
 * Builds the title screen, runs the loading label on a chain of one-shot timers and leads from a
 * zone button to the main city. tickLoading() arms itself again until finishLoading() sets
 * loaded_, after the last tick or at a pick. pickZone() has the game read the zone's saves, then
 * either enters the city or shows the save notice, whose closing enters it instead.
 */
#include "flow/StartScreen.h"

#include "flow/Game.h"
#include "flow/SaveNoticePopup.h"
#include "flow/YinSiPopup.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kLoading[] = {"初始化..", "初始化...", "初始化...."};

}  // namespace

// The label's text is itself the position in the cycle, so no index is kept. The last entry wraps
// round: (2 + 1) % 3 is 0.
std::string StartScreen::nextLoadingText(const std::string& text) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (text == kLoading[i]) return kLoading[(i + 1) % 3];
    }
    return text;
}

StartScreen::StartScreen(Game& game) : Screen("StartScreen"), game_(game) {
    size = {SceneTree::kWidth, SceneTree::kHeight};
    ui::backdrop(*this, "bg-start");

    auto& hero = ui::sprite(*this, "sprHero", "hero", {180, 250}, {120, 120});
    attachWiggle(hero, game.loop, 0.04, 2.2);
    auto& cloud = ui::sprite(*this, "sprCloud", "fx-cloud", {70, 120}, {70, 70});
    attachWiggle(cloud, game.loop, 0.06, 1.3);

    auto& title = ui::label(*this, "lblTitle", "西游挂机传", {0, 110}, {360, 70}, 46);
    title.align = Align::Center;
    title.color = theme::kGold;
    title.bold = true;
    auto& sub = ui::label(*this, "lblSubTitle", "一路向西 · 挂机也能成佛", {0, 170}, {360, 30}, 17);
    sub.align = Align::Center;
    sub.color = theme::kCream;

    auto& b1 =
        ui::button(*this, "btnQu1", "一区 · 花果山", {70, 360}, {220, 54}, ButtonStyle::Gold);
    b1.fontSize = 20;
    b1.signalPressed.connect(guard(), [this] { _on_btnQu1_pressed(); });
    auto& b2 =
        ui::button(*this, "btnQu2", "二区 · 水帘洞", {70, 428}, {220, 54}, ButtonStyle::Gold);
    b2.fontSize = 20;
    b2.signalPressed.connect(guard(), [this] { _on_btnQu2_pressed(); });

    auto& loading = ui::label(*this, "LabelLoading", kLoading[0], {0, 520}, {360, 24}, 15);
    loading.align = Align::Center;
    loading.color = {230, 230, 240, 255};

    auto& ys = ui::button(*this, "btnYSCL", "隐私政策", {130, 566}, {100, 30}, ButtonStyle::Plain);
    ys.fontSize = 14;
    ys.signalPressed.connect(guard(), [this] { _on_btnYSCL_pressed(); });
    auto& ver = ui::label(*this, "lblVersion", "版本 1.0.0", {0, 604}, {350, 20}, 12);
    ver.align = Align::Right;
    ver.color = {220, 220, 230, 200};

    add<YinSiPopup>();
    // A save that could not be read whole: the player is told before the city
    // opens, which opens once the notice is closed.
    auto& notice = add<SaveNoticePopup>();
    // The notice is shown from pickZone() after the saves were read, so by the time it closes the
    // city has them to work with.
    notice.signalClosed.connect(guard(), [this] { game_.gameGlobal.MainGameScene(); });

    loadingTimer_ = game.loop.after(kLoadingTick, guard(), [this] { tickLoading(); });
}

void StartScreen::tickLoading() {
    if (loaded_) return;
    // With six ticks of 0.3 s, the first five move the dots and the sixth ends the loading, about
    // 1.8 s after the screen was built.
    if (++loadingTicks_ >= kLoadingTicks) {
        finishLoading();
        return;
    }
    auto& l = get<Label>("LabelLoading");
    l.text = nextLoadingText(l.text);
    loadingTimer_ = game_.loop.after(kLoadingTick, guard(), [this] { tickLoading(); });
}

// Reached from the last tick and from a zone pick; loaded_ makes whichever comes second do
// nothing.
void StartScreen::finishLoading() {
    if (loaded_) return;
    loaded_ = true;
    game_.loop.cancel(loadingTimer_);
    get<Label>("LabelLoading").text = kLoadedText;
}

void StartScreen::pickZone(const std::string& suffix) {
    // One pick per run: the buttons go dim once the saves of a zone are read.
    get<Button>("btnQu1").disabled = true;
    get<Button>("btnQu2").disabled = true;
    // The saves are read now: no more dots under the buttons.
    finishLoading();
    get<Label>("LabelLoading").hide();
    // Has to come before noticeText(), which judges the saves this call has just read.
    game_.pickZone(suffix);
    GameSaves& saves = game_.saves;
    const std::string notice = SaveNoticePopup::noticeText(saves, game_.dataDir);
    if (!notice.empty()) {
        get<SaveNoticePopup>("SaveNoticePopup").show(notice);
        // Leaves the scene change to the notice's signalClosed; going on from here would open the
        // city before the player has read it.
        return;
    }
    game_.gameGlobal.MainGameScene();
}

void StartScreen::_on_btnYSCL_pressed() { get<YinSiPopup>("YinSiPopup").open(); }

void StartScreen::_on_btnYSCLClose_pressed() { get<YinSiPopup>("YinSiPopup").close(); }

}  // namespace xiyou
