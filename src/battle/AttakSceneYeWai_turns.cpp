// AttakSceneYeWai: the turn loop and the decision of a battle.
#include "battle/AttakSceneYeWai.h"
#include "battle/Combatant.h"
#include "battle/ReplayRecorder.h"
#include "flow/Game.h"

namespace xiyou {

namespace {
constexpr double kResultTime = 0.5;

bool anyAlive(const std::vector<Ref<Combatant>>& list) {
    for (const auto& ref : list) {
        const Combatant* c = ref.get();
        if (c && c->alive()) return true;
    }
    return false;
}

// Tells the first living combatant of the list that has not acted this round
// to act; false when there is none.
bool callNext(std::vector<Ref<Combatant>>& list) {
    for (auto& ref : list) {
        Combatant* c = ref.get();
        if (c && c->alive() && !c->canAttak) {
            c->startAttak = true;
            c->canAttak = true;
            return true;
        }
    }
    return false;
}
}  // namespace

void AttakSceneYeWai::AttakAutoFun() {
    // A battle is decided once: after that neither turns nor rounds go on.
    if (attakEnd) return;
    if (decide()) return;
    if (callNext(attakPlayerArr)) return;
    if (callNext(attakEmeyArr)) return;

    // Everyone alive has acted: the round ends.
    for (auto* list : {&attakPlayerArr, &attakEmeyArr}) {
        for (auto& ref : *list) {
            Combatant* c = ref.get();
            if (c && c->alive() && c->canAttak) {
                c->canAttak = false;
                c->startAttak = false;
                c->AttakEnd = false;
            }
        }
    }
    AttakAutoFun();
    if (attakEnd) return;
    attackHuiHeNum += 1;
    if (attackHuiHeNum > kMaxRounds) {
        EndThisWar();
        return;
    }
    setHuiHeLabel();
}

bool AttakSceneYeWai::decide() {
    if (!anyAlive(attakPlayerArr)) {
        defeat();
        return true;
    }
    if (!anyAlive(attakEmeyArr)) {
        victory();
        return true;
    }
    return false;
}

void AttakSceneYeWai::defeat() {
    GameGlobal& gg = game_.gameGlobal;
    game_.saves.baocunshujv_info();
    attakEnd = true;
    gg.attakWarBegin = false;
    game_.sound.cue(Cue::Defeat);
    signalMsg.emit("战斗失败", 0);
    game_.loop.after(kResultTime, battleLife_.guard(), [this] { clearField(); });
    if (recorder && ownRng()) recorder->fightEnded(*this);
}

void AttakSceneYeWai::victory() {
    GameGlobal& gg = game_.gameGlobal;
    attakEnd = true;
    won = true;
    gg.attakWarBegin = false;
    // The reward panel is up before the tips are sent, so that they keep
    // clear of it (its text is written below, before anything is drawn).
    panelJiangLi->show();
    game_.sound.cue(Cue::Victory);
    signalMsg.emit("战斗胜利", 0);
    game_.loop.after(kResultTime, battleLife_.guard(), [this] { clearField(); });

    if (isWuShenTa) {
        JiangLiJiSuanWuShenTa();
    } else if (gg.AttackZhuaGui > 0) {
        JiangLiJiSuanZhuaGui();
    } else if (gg.AttackBaoTu > 0) {
        JiangLiJiSuanBaoTu();
    } else {
        JiangLiJiSuan();
    }
    particlesJiangLi->show();
    particlesJiangLi->emit();

    game_.saves.baocunshujv_renwu();
    GgInfo& gi = game_.ggInfo;
    gi.SetRenWuAdd("杀敌数", placedMonsters());
    gi.SetRenWuAdd("回合数", attackHuiHeNum);
    gi.SetRenWuAdd("战斗数", 1);
    if (recorder && ownRng()) recorder->fightEnded(*this);
}

}  // namespace xiyou
