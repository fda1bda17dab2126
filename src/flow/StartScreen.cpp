#include "flow/StartScreen.h"

#include "flow/Game.h"
#include "flow/UiBuilder.h"

namespace xiyou {

namespace {
constexpr const char* kLoading[] = {"初始化..", "初始化...", "初始化...."};

constexpr const char* kPrivacyText =
    "《西游挂机传》隐私政策\n\n"
    "一、我们收集的信息\n"
    "本游戏为单机游戏，游戏进度保存在您设备的本地存档中，并经过加密保护。"
    "只有当您主动注册或登录游戏账号时，我们才会把您设置的账号名、密码以及您选择上传的云存档"
    "发送到游戏服务器；钓鱼排行榜只记录账号名、成绩与头像编号。\n\n"
    "二、信息的使用\n"
    "账号信息仅用于登录验证、云存档的上传与下载以及排行榜展示，"
    "不会用于广告推送，也不会出售或提供给任何第三方。服务器上的密码只以不可逆的摘要形式保存。\n\n"
    "三、信息的保存与删除\n"
    "云存档会保留最近的若干个版本，以便在误覆盖时帮您找回进度。"
    "如需删除账号及其全部云端数据，请通过游戏内“关于”页面中的方式联系我们。\n\n"
    "四、未成年人保护\n"
    "请合理安排游戏时间，适度游戏益脑，沉迷游戏伤身。\n\n"
    "五、政策更新\n"
    "本政策如有变更，将在游戏更新时于此页面公布。继续使用即表示您同意更新后的政策。";
}  // namespace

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
    title.color = {255, 214, 102, 255};
    title.bold = true;
    auto& sub = ui::label(*this, "lblSubTitle", "一路向西 · 挂机也能成佛", {0, 170}, {360, 30}, 17);
    sub.align = Align::Center;
    sub.color = {255, 244, 220, 255};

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

    auto& pop = add<Popup>("popYSCL", Vec2{320, 470});
    pop.zIndex = 10;
    auto& ptitle = ui::label(pop, "lblYSCLTitle", "隐私政策", {0, 12}, {320, 30}, 20);
    ptitle.align = Align::Center;
    ptitle.color = {255, 214, 102, 255};
    auto& scroll = pop.add<ScrollBox>("scrollYSCL", Vec2{288, 360});
    scroll.position = {16, 50};
    auto& text = scroll.content().add<Label>("lblYSCLText", kPrivacyText, 14);
    text.wrap = true;
    text.vcenter = false;
    text.size = {280, 720};
    text.color = {60, 40, 20, 255};
    text.outline = false;
    scroll.contentHeight = 720;
    auto& close = ui::button(pop, "btnYSCLClose", "我知道了", {100, 420}, {120, 38});
    close.signalPressed.connect(guard(), [this] { _on_btnYSCLClose_pressed(); });

    loadingTimer_ = game.loop.after(kLoadingTick, guard(), [this] { tickLoading(); });
}

void StartScreen::tickLoading() {
    if (loaded_) return;
    if (++loadingTicks_ >= kLoadingTicks) {
        finishLoading();
        return;
    }
    auto& l = get<Label>("LabelLoading");
    l.text = nextLoadingText(l.text);
    loadingTimer_ = game_.loop.after(kLoadingTick, guard(), [this] { tickLoading(); });
}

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
    GameGlobal& g = game_.gameGlobal;
    g.quHao = suffix;
    g.setZone(suffix);
    g.duqvshujv_daojulan();
    g.duqvshujv_zhuangbeilan();
    g.duqvshujv_info();
    g.duqvshujv_renwu();
    g.MainGameScene();
}

void StartScreen::_on_btnYSCL_pressed() { get<Popup>("popYSCL").popupCentered(); }

void StartScreen::_on_btnYSCLClose_pressed() { get<Popup>("popYSCL").hidePopup(); }

}  // namespace xiyou
