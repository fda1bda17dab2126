#include "city/MapZhuCheng.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/AttakSceneYeWai.h"
#include "city/CityLook.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/LiXianPopup.h"
#include "flow/Game.h"
#include "hub/ComingSoonPopup.h"
#include "overworld/Joystick.h"
#include "overworld/Player01.h"
#include "rules/Numbers.h"
#include "scene/FeaturePopup.h"
#include "scene/Shapes.h"
#include "scene/Theme.h"

namespace xiyou {

MapZhuCheng::MapZhuCheng(Game& game, const CityButtonTable& buttons)
    : Screen("MapZhuCheng"), game_(game), context_(game), buttons_(buttons) {
    size = {SceneTree::kWidth, SceneTree::kHeight};
    // Controls first, so that a search by name finds the city's own before the
    // battle layer's; the idle map is drawn below them all.
    buildCityLayer();
    buildMainLayer();
    buildStagePanel();
    stageSelect_ = &add<Node>("StageSelectLayer");
    stageSelect_->zIndex = theme::kBandStageSelect;
    tipLayer_ = &add<Node>("TipLayer");
    tipLayer_->zIndex = theme::kBandTip;
    tipTemplate_ = &tipLayer_->add<Label>("lblTip", "", 17);
    tipTemplate_->position = {10, 360};
    tipTemplate_->size = {340, 26};
    tipTemplate_->align = Align::Center;
    tipTemplate_->wrap = true;
    tipTemplate_->bold = true;
    tipTemplate_->color = {255, 230, 120, 255};
    tipTemplate_->visible = false;
    buildPopups();
    buildIdleMap();

    GgInfo& gg = game.ggInfo;
    // 1. The login day, then the daily login task.
    gg.SetPlayerDengLuTianShu(gg.GetTime());
    gg.SetRenWuAdd("每日登录", 1);
    // 2. The HUD overlay with the pause menu follows the main city by itself
    //    (the screen wiring shows it whenever this screen is current).
    // 3. The cloud-save screen connects its own reply channels when it is built.
    // 4. The walker's scene changes lead nowhere from the idle map; the
    //    battle's tips and shakes come here.
    hero_->ChangeToScene.connect(guard(), [](const std::string&) {});
    battle_->signalMsg.connect(guard(),
                               [this](const std::string& t, double w) { ShowTipMsg(t, w); });
    battle_->signalNeedShake.connect(guard(), [this] { CameraShakeScreenShort(); });
    // 5. The worn title and the stored head portrait.
    hero_->ShuaXinChengHaoUI();
    applyHeadPortrait();
    // 6. The idle tick. The head panel follows the record: it refreshes when
    //    a saved structure changes, not on a timer.
    game.loop.every(kMoveTimerPeriod, guard(), [this] { MoveTimer(); });
    game.saves.signalChanged.connect(guard(), [this](SaveFile) { headDirty_ = true; });
    game.loop.onFrame(guard(), [this](double) {
        if (!headDirty_) return;
        headDirty_ = false;
        UIShuaXin();
    });
    // Made after the walker's own frame step, so the wander it writes is the
    // direction the next physics steps use.
    game.loop.onFrame(guard(), [this](double dt) { frameUpdate(dt); });
    // 7. The city view, the stage label, the head panel.
    ZhuChengShow();
    refreshStageLabel();
    UIShuaXin();
    // 8. The time away; and again whenever the player comes back to a game
    //    left in the background.
    settleOfflineTime();
    game.signalPlayerReturned.connect(guard(), [this] { settleReturn(); });
    // A chained stage-boss fight that waited starts when the player is back
    // on the idle map with the popups closed.
    game.tree.signalPopupsChanged.connect(guard(), [this] { chainLater(); });
}

MapZhuCheng::~MapZhuCheng() = default;

std::string MapZhuCheng::guanQiaText() const {
    const PlayerRecord& r = game_.ggInfo.playerData;
    return fmt::format("{}-{}", toInt64(r.gq1), toInt64(r.gq2));
}

// ---------------------------------------------------------------- head panel

void MapZhuCheng::UIShuaXin() {
    GgInfo& gg = game_.ggInfo;
    Node& head = *head_;
    citylook::showRecord(headView_, gg, game_.ggjy);
    refreshBadges();
    // The equipment's attribute sums, after the combat power was shown.
    gg.refreshEquipmentAttributes();
    const std::string& uname = gg.playerData.uname;
    if (!uname.empty()) {
        head.get<Label>("lblName").text = uname;
        hero_->lblName().text = uname;
    }
}

// ---------------------------------------------------------------- views

void MapZhuCheng::UIHide() {
    stageSelect_->visible = false;
    cityLayer_->visible = false;
    joystick_->visible = false;
}

void MapZhuCheng::ZhuChengShow() {
    timerYeGuai = YeGuaiShuaXinPinLv;
    UIHide();
    for (const auto& c : guaJi_->children()) c->visible = false;
    mainLayer_->visible = true;
    for (const auto& c : mainLayer_->children()) c->visible = true;
    cityLayer_->visible = true;
    for (const auto& c : cityLayer_->children()) c->visible = true;
    camera_->limitLeft = 0;
    camera_->limitTop = 0;
    camera_->limitRight = GgInfo::ScreenWidth;
    camera_->limitBottom = GgInfo::ScreenHeight;
    hero_->visible = false;
    mainLayer_->get<Label>("lblMapName").text = "主城";
    nowCurrScene = 0;
    UIShuaXin();
    stagePanel_->visible = false;
}

void MapZhuCheng::chainLater() {
    if (chainPending_) game_.loop.after(0, guard(), [this] { chainNextChallenge(); });
}

void MapZhuCheng::GuaJiShow() {
    chainLater();
    UIHide();
    for (const auto& c : guaJi_->children()) c->visible = true;
    mainLayer_->visible = true;
    for (const auto& c : mainLayer_->children()) c->visible = true;
    const bool running = battle_->warBegin;
    if (!running) {
        hero_->visible = true;
        stagePanel_->visible = true;
    }

    int index = game_.rng.range(0, kIdleBackgroundCount - 1);
    if (running) index = lastMapI;
    lastMapI = index;
    GameGlobal& g = game_.gameGlobal;
    if (g.AttackGuanQia > 0) index = 3;  // the tower stands at the gate of heaven
    shownMap_ = index;
    scenery_.show(index);

    const Node& bg = *backgrounds_[static_cast<std::size_t>(index)];
    const MapRow& row = mapdata[static_cast<std::size_t>(index)];
    camera_->limitLeft = bg.position.x;
    camera_->limitTop = bg.position.y;
    camera_->limitRight = row.w * bg.scale.x + bg.position.x;
    camera_->limitBottom = row.h * bg.scale.y + bg.position.y;

    Player01& h = *hero_;
    if (h.position.x < bg.position.x || h.position.x > camera_->limitRight) {
        h.position = {bg.position.x + row.sx, bg.position.y + row.sy};
    }
    // The walker stays on the background in view (the maps differ in height).
    // Near the map's top and bottom the camera stops following: the walker
    // keeps clear of the head panel (and his name with him) and of the
    // bottom bar there.
    constexpr double kMargin = 24;
    constexpr double kUnderHead = 150;   // the head panel ends at 88; the name floats above him
    constexpr double kOverBottom = 104;  // the bottom bar starts at 572
    h.bounds = {camera_->limitLeft + kMargin, camera_->limitTop + kUnderHead,
                camera_->limitRight - camera_->limitLeft - 2 * kMargin,
                camera_->limitBottom - camera_->limitTop - kUnderHead - kOverBottom};
    h.position.y = std::clamp(h.position.y, h.bounds.y, h.bounds.y + h.bounds.h);
    camera_->center = h.position;

    Label& mapName = mainLayer_->get<Label>("lblMapName");
    mapName.text = std::string(row.name);
    nowCurrScene = 1;
    if (running) {
        fightingLayout(true);
        return;
    }

    // A battle mode asked for: its battle starts at once.
    auto startNow = [this] {
        timerYeGuai = 0;
        MoveTimer();
        stagePanel_->visible = false;
    };
    if (g.AttackGuanQia > 0) {
        mapName.text = "武神塔";
        startNow();
    } else if (g.AttackShouLing == 1) {
        startNow();
    } else if (g.AttackShiJieBOSS > 0) {
        startNow();
    } else if (g.AttackZhuaGui > 0) {
        mapName.text = "抓鬼任务";
        startNow();
    } else if (g.AttackBaoTu > 0) {
        mapName.text = "宝图任务";
        startNow();
    }
}

void MapZhuCheng::startSpecialBattle(BattleMode mode, int value) {
    stopBattleAndResetView();
    // The battle that ends takes its mode with it: a flag left set would
    // give the new fight another team or reward.
    for (const BattleMode other : {BattleMode::Tower, BattleMode::StageBoss, BattleMode::WorldBoss,
                                   BattleMode::ZhuaGui, BattleMode::BaoTu}) {
        cancelSpecialBattle(other);
    }
    setBattleFlag(mode, value);
    GuaJiShow();
}

void MapZhuCheng::cancelSpecialBattle(BattleMode mode) { setBattleFlag(mode, 0); }

void MapZhuCheng::setBattleFlag(BattleMode mode, int value) {
    GameGlobal& g = game_.gameGlobal;
    switch (mode) {
        case BattleMode::Tower:
            g.AttackGuanQia = value;
            break;
        case BattleMode::StageBoss:
            g.AttackShouLing = value;
            break;
        case BattleMode::WorldBoss:
            g.AttackShiJieBOSS = value;
            break;
        case BattleMode::ZhuaGui:
            g.AttackZhuaGui = value;
            break;
        case BattleMode::BaoTu:
            g.AttackBaoTu = value;
            break;
        case BattleMode::Idle:
            break;
    }
}

void MapZhuCheng::refreshHeroLook() {
    hero_->ShuaXinChengHaoUI();
    applyHeadPortrait();
    rebuildFollowers();
    UIShuaXin();
}

// ---------------------------------------------------------------- popups and features

void MapZhuCheng::_on_btnLXClose_pressed() { liXian_->close(); }

}  // namespace xiyou
