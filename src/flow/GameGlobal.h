#pragma once
// GameGlobal: the flags that tell the battle screen which special battle to
// fight, the battle timing values, the running battle's combatant lists, the
// zone, the screen switches and the text helpers of the online screens. The
// save files are the save layer's (`Game::saves`).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Signal.h"
#include "scene/Types.h"

namespace xiyou {

class Game;
class Screen;

// The screens a switch can go to.
enum class ScreenId {
    Start,
    MainGame,         // the main city
    AttakGameSelect,  // the tower's stage select
    AttakMapGame,     // the walking map
    AttakYeWaiGame,   // the battle screen
    DaoJuLan,         // the inventory screen
    ShuXing,          // the attributes screen
};

// The kind of battle a fight is, read from the battle-mode flags when it starts.
enum class BattleMode { Idle, Tower, StageBoss, WorldBoss, ZhuaGui, BaoTu };

class GameGlobal {
public:
    explicit GameGlobal(Game& game);
    GameGlobal(const GameGlobal&) = delete;
    GameGlobal& operator=(const GameGlobal&) = delete;

    // --- battle-mode flags: 0 when no such battle is asked for ---
    int AttackGuanQia = 0;     // tower floor, from 1
    int AttackShouLing = 0;    // 1: the boss of the current idle stage
    int AttackShiJieBOSS = 0;  // world boss 1..7 or 101
    int AttackZhuaGui = 0;     // 1: ghost catching
    int AttackBaoTu = 0;       // 1: treasure map
    // A special battle is asked for: the idle loop starts no ordinary battle.
    bool IsTeShuZhanDou() const;
    // The battle the flags ask for, first match in the idle map's order.
    BattleMode battleModeAsked() const;
    // The battle speed-up, shared by every speed button: the step in force
    // (0..3, shown "加速X2" .. "加速X5") and its factor. stepSpeed goes one
    // step on from the caption the pressed button showed (after X5, or from a
    // caption that is none of the four, to X2) and answers the step's tip (""
    // for none); every speed button shows speedCaption() and listens to
    // signalSpeedChanged.
    int speedStep = 0;
    std::string stepSpeed(const std::string& captionBefore);
    std::string speedCaption() const;
    Signal<> signalSpeedChanged;

    // --- battle timing ---
    double attackSpeedScale = 2;
    double attackWaitTime = 0.5;
    double healthLableTime = 1;
    // Worked out once from the initial speed scale; the speed-up does not change them.
    const double moveTime = 0.3 / 2;
    const double attackTime = 0.3 / 2;

    // --- the running battle and the walking map ---
    bool attakWarBegin = false;
    // The sides of the running battle (attakPlayerArr, attakEmeyArr) and
    // their first fighters (GetToAttakEmey, GetToAttakPlayer) are the battle
    // controller's: battle/AttakSceneYeWai.h.
    bool yeWaiEmey1Alive = true;
    bool yeWaiEmey2Alive = true;
    bool yeWaiEmey3Alive = true;
    bool yeWaiEmey4Alive = true;
    bool yeWaiEmey5Alive = true;
    int yeWaiEmeyXuHao = 1;
    Vec2 yeWaiCameraStartV2{0, 0};
    std::string quHao;  // "" first zone, "1" second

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

    // --- text helpers of the online screens ---
    // True when the text holds only a-z and 0-9 (the empty text passes).
    static bool RegExStr(std::string_view text);
    static std::string Utf8ToBase64(std::string_view text);
    // The decoded text; "" when the input is not Base64.
    static std::string Base64ToUtf8(std::string_view text);

private:
    Game& game_;
    std::map<ScreenId, ScreenFactory> factories_;
};

}  // namespace xiyou
