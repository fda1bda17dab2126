// The idle loop of the main city: the one-second tick that counts down to the
// next encounter, starts and closes battles and makes the hero wander, and
// the per-frame update that walks the hero and glides the followers.
#include <cmath>
#include <cstdlib>

#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "overworld/Joystick.h"
#include "overworld/Player01.h"

namespace xiyou {

namespace {
double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
}  // namespace

int MapZhuCheng::GetRandNum() {
    int r = game_.rng.range(0, 19);
    if (game_.rng.range(0, 99) < 50) r = -r;
    return r;
}

void MapZhuCheng::MoveTimer() {
    if (nowCurrScene != 1) return;
    GameGlobal& g = game_.gameGlobal;
    AttakSceneYeWai& b = *battle_;
    timerYeGuai -= 1;
    if (encountersOff() && !g.IsTeShuZhanDou()) timerYeGuai = YeGuaiShuaXinPinLv;
    if (timerYeGuai <= 2 && !b.warBegin) startBattle();
    if (b.attakEnd && b.showMsgEnd) closeBattle();
    if (b.warBegin) {
        timerYeGuai = YeGuaiShuaXinPinLv;
        timerMoveVector = {};
        return;
    }
    wander();
}

void MapZhuCheng::startBattle() {
    // Where the battle returns afterwards is decided now, by its mode, not by
    // whatever the map caption reads when it ends.
    battleMode_ = game_.gameGlobal.battleModeAsked();
    timerMoveVector = {};
    hero_->visible = false;
    followers_->visible = false;
    AttakSceneYeWai& b = *battle_;
    b.warBegin = true;
    b.visible = true;
    b.showMsgEnd = false;
    b.startWar();
    placeBattleView();
    fightingLayout(true);
}

void MapZhuCheng::fightingLayout(bool fighting) {
    const bool show = !fighting;
    mainLayer_->get<Node>("HeadPanel").visible = show;
    mainLayer_->get<Node>("pnlMapName").visible = show;
    mainLayer_->get<Label>("lblMapName").visible = show;
    joystick_->visible = show && nowCurrScene == 1;
}

void MapZhuCheng::placeBattleView() {
    const Camera& c = *camera_;
    Vec2 p = hero_->position - Vec2{GgInfo::halfScreenWidth, GgInfo::halfScreenHeight};
    if (p.x <= c.limitLeft) p.x = c.limitLeft;
    if (p.y <= c.limitTop) p.y = c.limitTop;
    if (p.x + GgInfo::ScreenWidth >= c.limitRight) p.x = c.limitRight - GgInfo::ScreenWidth;
    if (p.y + GgInfo::ScreenHeight >= c.limitBottom) p.y = c.limitBottom - GgInfo::ScreenHeight;
    battle_->position = p;
}

void MapZhuCheng::parkBattle() {
    // The battle view waits off the map, hidden; the hero and his followers are back.
    AttakSceneYeWai& b = *battle_;
    hero_->visible = true;
    followers_->visible = true;
    b.warBegin = false;
    b.attakEnd = false;
    b.showMsgEnd = false;
    b.isWuShenTa = false;
    b.position = kBattleParking;
    b.visible = false;
}

void MapZhuCheng::closeBattle() {
    GameGlobal& g = game_.gameGlobal;
    AttakSceneYeWai& b = *battle_;
    parkBattle();
    g.AttackShouLing = 0;
    g.AttackGuanQia = 0;
    g.AttackShiJieBOSS = 0;
    stagePanel_->visible = true;
    refreshStageLabel();
    fightingLayout(false);
    const BattleMode mode = battleMode_;
    battleMode_ = BattleMode::Idle;
    if (mode == BattleMode::Tower) {
        ZhuChengShow();
    } else if (mode == BattleMode::ZhuaGui) {
        ZhuChengShow();
        signalZiDongZhuaGui.emit(static_cast<int>(kZhuaGuiCountdown));
    } else if (mode == BattleMode::BaoTu) {
        ZhuChengShow();
        signalZiDongBaoTu.emit(static_cast<int>(kZhuaGuiCountdown));
    }
    signalBattleClosed.emit(mode, b.won);
}

void MapZhuCheng::stopBattleAndResetView() {
    if (battle_->warBegin) battle_->EndThisWar();
    parkBattle();
    battleMode_ = BattleMode::Idle;
    fightingLayout(false);
}

void MapZhuCheng::wander() {
    Vec2& v = timerMoveVector;
    auto step = [this, &v](double& axis) {
        if (std::fabs(v.x) < 0.5 && std::fabs(v.y) < 0.5) {
            axis = GetRandNum();
        } else {
            axis += axis > 0 ? -1 : 1;
        }
    };
    step(v.x);
    step(v.y);
    const Vec2 now = hero_->position;
    const Vec2 last = lastPlayerVector;
    // Compared as differences of absolute coordinates, as the idle map always
    // did: a hero that did not clearly move away draws a new direction.
    if (now == last ||
        (std::fabs(last.x) - std::fabs(now.x) < 3 && std::fabs(last.y) - std::fabs(now.y) < 3)) {
        v.x = GetRandNum();
        v.y = GetRandNum();
    }
    lastPlayerVector = now;
}

void MapZhuCheng::frameUpdate(double) {
    Player01& h = *hero_;
    if (h.visible) {
        // The player's own steering (arrow keys, the joystick) goes before
        // the wander.
        const Vec2 stick = Joystick::snap(joystick_->get_now_pos());
        if (joystick_->visibleInTree() && joystick_->dragIndex() >= 0 &&
            (stick.x != 0 || stick.y != 0)) {
            h.moveVector = stick;
        } else if (!h.keyDriven()) {
            h.moveVector = {sign(timerMoveVector.x), sign(timerMoveVector.y)};
        }
        int k = 0;
        for (const auto& f : followers_->children()) {
            Node* node = f.get();
            if (node->freed()) continue;
            const int slot = k + 2;
            ++k;
            auto it = glides_.find(node);
            if (it != glides_.end() && game_.loop.pending(it->second)) continue;
            const Vec2 from = node->position;
            const Vec2 to = h.GetPositionArr(slot);
            if (auto* s = dynamic_cast<Sprite*>(node); s && std::fabs(to.x - from.x) > 1) {
                s->flipH = to.x < from.x;
            }
            glides_[node] =
                game_.loop.tween(kFollowerGlide, node->guard(),
                                 [node, from, to](double e) { node->position = from.lerp(to, e); });
        }
    } else {
        h.moveVector = {};
    }
    camera_->center = h.position;
    if (nowCurrScene == 1 && decorationsMove) {
        const Vec2 o = camera_->viewOrigin();
        scenery_.animate(shownMap_, game_.loop.now(),
                         {o.x, o.y, camera_->viewSize.x, camera_->viewSize.y});
    }
}

}  // namespace xiyou
