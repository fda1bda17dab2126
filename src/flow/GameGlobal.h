#pragma once
// GameGlobal: the flags that tell the battle screen which special battle to
// fight, the battle timing values, the running battle's combatant lists, the
// zone and the screen switches. Its save half (the four save files, their
// readers, writers and text helpers) is the GameSaves base.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "save/GameSaves.h"
#include "scene/Node.h"

namespace xiyou {

class Game;
class Combatant;
class Screen;

// The screens a switch can go to.
enum class ScreenId {
    Start,
    MainGame,            // the main city
    AttakGameSelect,     // the tower's stage select
    AttakMapGame,        // the walking map
    AttakYeWaiGame,      // the battle screen
    DaoJuLan,            // the inventory screen
    ShuXing,             // the attributes screen
};

class GameGlobal : public GameSaves {
public:
    explicit GameGlobal(Game& game);

    // --- battle-mode flags: 0 when no such battle is asked for ---
    int AttackGuanQia = 0;     // tower floor, from 1
    int AttackShouLing = 0;    // 1: the boss of the current idle stage
    int AttackShiJieBOSS = 0;  // world boss 1..7 or 101
    int AttackZhuaGui = 0;     // 1: ghost catching
    int AttackBaoTu = 0;       // 1: treasure map
    // A special battle is asked for: the idle loop starts no ordinary battle.
    bool IsTeShuZhanDou() const;

    // --- battle timing ---
    double attackSpeedScale = 2;
    double attackWaitTime = 0.5;
    double healthLableTime = 1;
    // Worked out once from the initial speed scale; the speed-up does not change them.
    const double moveTime = 0.3 / 2;
    const double attackTime = 0.3 / 2;

    // --- the running battle and the walking map ---
    bool attakWarBegin = false;
    std::vector<Ref<Combatant>> attakPlayerArr;
    std::vector<Ref<Combatant>> attakEmeyArr;
    bool yeWaiEmey1Alive = true;
    bool yeWaiEmey2Alive = true;
    bool yeWaiEmey3Alive = true;
    bool yeWaiEmey4Alive = true;
    bool yeWaiEmey5Alive = true;
    int yeWaiEmeyXuHao = 1;
    Vec2 yeWaiCameraStartV2{0, 0};
    std::string quHao;  // "" first zone, "1" second

    // First member still in the battle, or nothing.
    Combatant* GetToAttakEmey() const;
    Combatant* GetToAttakPlayer() const;

    // --- screen switches (each goes through the screen changer) ---
    void MainGameScene();
    void AttakGameSelectScene();
    void AttakMapGameScene();  // sets the five yeWaiEmey flags back to true first
    void AttakMapGameSceneLoad();
    void AttakYeWaiGameScene();
    void DaoJuLanScene();
    void ShuXingScene();

    // Screen factories: the wiring of the game registers one per ScreenId.
    using ScreenFactory = std::function<std::unique_ptr<Screen>(Game&)>;
    void registerScreen(ScreenId id, ScreenFactory factory);
    std::unique_ptr<Screen> makeScreen(ScreenId id);
    void switchTo(ScreenId id);

private:
    Game& game_;
    std::map<ScreenId, ScreenFactory> factories_;
};

}  // namespace xiyou
