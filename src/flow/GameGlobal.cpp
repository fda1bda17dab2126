/*
 * Holds the state that screens share about the next battle, the speed-up and the zone, and sends
 * screen changes to the scene changer. Screens set the battle-mode flags, and battleModeAsked()
 * turns them into one mode. Factories registered per ScreenId are looked up by makeScreen(), while
 * switchTo() just passes the id on.
 */
#include "flow/GameGlobal.h"

#include <fmt/format.h>

#include "engine/Base64.h"
#include "flow/Game.h"

namespace xiyou {

GameGlobal::GameGlobal(Game& game) : game_(game) {}

// Tests the same five conditions as battleModeAsked(), so it is true exactly when that answers
// something other than Idle. A flag added to one must be added to the other.
bool GameGlobal::IsTeShuZhanDou() const {
    return AttackShouLing == 1 || AttackGuanQia > 0 || AttackShiJieBOSS > 0 || AttackZhuaGui > 0 ||
           AttackBaoTu > 0;
}

// The order settles clashes: with AttackGuanQia at 3 and AttackZhuaGui at 1 the answer is Tower.
BattleMode GameGlobal::battleModeAsked() const {
    if (AttackGuanQia > 0) return BattleMode::Tower;
    if (AttackShouLing == 1) return BattleMode::StageBoss;
    if (AttackShiJieBOSS > 0) return BattleMode::WorldBoss;
    if (AttackZhuaGui > 0) return BattleMode::ZhuaGui;
    if (AttackBaoTu > 0) return BattleMode::BaoTu;
    return BattleMode::Idle;
}

namespace {
struct SpeedStep {
    double scale;
    const char* tip;
};
// X4 and X5 are the ascended players' privilege, announced as such.
constexpr SpeedStep kSpeedSteps[] = {
    {2, ""}, {3, ""}, {3.5, "飞升尊享：加速X4"}, {4, "飞升尊享：加速X5"}};
// Must equal the number of rows above, since it bounds both the caption search and the
// wrap-around.
constexpr int kSpeedStepCount = 4;
}  // namespace

std::string GameGlobal::stepSpeed(const std::string& captionBefore) {
    int before = kSpeedStepCount - 1;  // an unknown caption goes to X2
    for (int i = 0; i < kSpeedStepCount; ++i) {
        if (captionBefore == fmt::format("加速X{}", i + 2)) before = i;
    }
    // From "加速X3", before is 1, so the step becomes 2: factor 3.5, caption "加速X4". From "加速X5", (3
    // + 1) % 4 gives 0, back to X2.
    speedStep = (before + 1) % kSpeedStepCount;
    const SpeedStep& s = kSpeedSteps[speedStep];
    attackSpeedScale = s.scale;
    signalSpeedChanged.emit();
    return s.tip;
}

std::string GameGlobal::speedCaption() const { return fmt::format("加速X{}", speedStep + 2); }

void GameGlobal::registerScreen(ScreenId id, ScreenFactory factory) {
    factories_[id] = std::move(factory);
}

std::unique_ptr<Screen> GameGlobal::makeScreen(ScreenId id) {
    auto it = factories_.find(id);
    // An id with no registered factory gives a null pointer, so the caller must check.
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

// ---------------------------------------------------------------- text helpers

bool GameGlobal::RegExStr(std::string_view text) {
    // Works on bytes: capitals fail, and so does each byte of a multi-byte UTF-8 character.
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::string GameGlobal::Utf8ToBase64(std::string_view text) { return base64Encode(text); }

std::string GameGlobal::Base64ToUtf8(std::string_view text) {
    return base64Decode(text).value_or(std::string());
}

}  // namespace xiyou
