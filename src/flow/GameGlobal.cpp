#include "flow/GameGlobal.h"

#include "flow/Game.h"

namespace xiyou {

GameGlobal::GameGlobal(Game& game) : GameSaves(game), game_(game) {}

bool GameGlobal::IsTeShuZhanDou() const {
    return AttackShouLing == 1 || AttackGuanQia > 0 || AttackShiJieBOSS > 0 || AttackZhuaGui > 0 ||
           AttackBaoTu > 0;
}

void GameGlobal::registerScreen(ScreenId id, ScreenFactory factory) {
    factories_[id] = std::move(factory);
}

std::unique_ptr<Screen> GameGlobal::makeScreen(ScreenId id) {
    auto it = factories_.find(id);
    if (it == factories_.end()) return nullptr;
    return it->second(game_);
}

void GameGlobal::switchTo(ScreenId id) { game_.sceneChanger.ChangeScene(id); }

void GameGlobal::MainGameScene() { switchTo(ScreenId::MainGame); }
void GameGlobal::AttakGameSelectScene() { switchTo(ScreenId::AttakGameSelect); }

void GameGlobal::AttakMapGameScene() {
    yeWaiEmey1Alive = yeWaiEmey2Alive = yeWaiEmey3Alive = yeWaiEmey4Alive = yeWaiEmey5Alive = true;
    switchTo(ScreenId::AttakMapGame);
}

void GameGlobal::AttakMapGameSceneLoad() { switchTo(ScreenId::AttakMapGame); }
void GameGlobal::AttakYeWaiGameScene() { switchTo(ScreenId::AttakYeWaiGame); }
void GameGlobal::DaoJuLanScene() { switchTo(ScreenId::DaoJuLan); }
void GameGlobal::ShuXingScene() { switchTo(ScreenId::ShuXing); }

}  // namespace xiyou
