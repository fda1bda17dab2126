#pragma once
// MapZhuCheng: the main city, the hub screen of the game. Two views share it:
// the city view (head panel, city buttons, feature popups) and the idle map
// (the hero wandering on one of six backgrounds while battles start by
// themselves). It hosts the battle controller as a layer of the idle map,
// grants the offline reward on entry, floats the tip messages of every screen
// and shakes the camera for the battle.
//
// The city knows no feature: it lays out the rows of its button table and
// opens what a row names; a feature reaches the city only through CityHost.
//
// Sources by topic: MapZhuCheng.cpp (start-up, views, head panel),
// MapZhuCheng_layout.cpp (the city view and the head panel as built),
// MapZhuCheng_idle.cpp (the idle tick, battles, wander, followers),
// MapZhuCheng_tip.cpp (tip messages and the camera shake),
// MapZhuCheng_offline.cpp (the offline reward), MapZhuCheng_stage.cpp (the
// idle stage panel, the stage boss, the encounter toggle, the speed-up).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ReplayRecorder.h"
#include "city/CityLook.h"
#include "city/IdleScenery.h"
#include "engine/Loop.h"
#include "engine/Signal.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "scene/Button.h"
#include "scene/SceneTree.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;
class AttakSceneYeWai;
class Player01;
class Joystick;
class LiXianPopup;
class GuanQiaShouLingPopup;
class ComingSoonPopup;
class FeaturePopup;
class Shape;
// The button table is the wiring's (city/CityButtons.h): the city only
// holds and lays out its rows.
struct CityButtonRow;
enum class CityPlace;
using CityButtonTable = std::vector<CityButtonRow>;

class MapZhuCheng : public Screen, public CityHost {
public:
    static constexpr double kMoveTimerPeriod = 1;  // the idle tick
    static constexpr double kFollowerGlide = 0.7;
    static constexpr double kTipRise = 250;
    static constexpr double kTipRiseTime = 2;
    static constexpr double kTipLife = 1.5;
    static constexpr double kAutoChallengeWait = 2;
    static constexpr int kShakeLength = 10;
    static constexpr int kShakeRange = 5;
    static constexpr double kShakeStep = 0.02;
    // Where the battle view waits while no battle runs.
    static constexpr Vec2 kBattleParking{-400, -100};
    static constexpr double kZhuaGuiCountdown = 5;

    // The table outlives the city (the wiring's table, made once).
    MapZhuCheng(Game& game, const CityButtonTable& buttons);
    ~MapZhuCheng() override;

    // The decorations of the background in view move (fish swim, lanterns
    // flicker). Headless tools that draw nothing switch it off.
    bool decorationsMove = true;

    // --- state (all reset when the screen is built) ---
    int nowCurrScene = 0;                            // 0 city view, 1 idle map
    int YeGuaiShuaXinPinLv = 15;                     // what the encounter countdown is reset to
    int timerYeGuai = 10;                            // the encounter countdown
    Vec2 timerMoveVector;                            // the hero's wander vector
    Vec2 lastPlayerVector;                           // the hero's position at the previous tick
    int lastMapI = 0;                                // the idle background last chosen
    std::map<std::string, std::string> huoDongName;  // captions of the events panel
    int xzdasl = 0;                                  // cloud-save replies counted

    // --- views and the head panel ---
    void UIShuaXin() override;
    void ZhuChengShow() override;
    void GuaJiShow() override;
    void UIHide();
    void refreshHeroLook() override;
    bool idleMapShown() const override { return nowCurrScene == 1; }

    // --- the idle loop ---
    void MoveTimer();
    // A whole number 0..19, negative with probability one half.
    int GetRandNum();
    // Ends any battle in progress at once and parks the battle view (what a
    // feature does before it starts its own battle).
    void stopBattleAndResetView() override;
    void startSpecialBattle(BattleMode mode, int value = 1) override;
    void cancelSpecialBattle(BattleMode mode) override;
    // The mode of the battle in view, remembered when it started.
    BattleMode battleMode() const { return battleMode_; }

    // --- features ---
    FeaturePopup* openFeature(FeatureId id) override;
    // The feature behind the city button of that name (the city's own rows,
    // tools and tests); nothing for a name without one.
    FeaturePopup* openFeature(const std::string& buttonName);
    // The feature popup of a button once built (tests, tools), else nothing.
    FeaturePopup* builtFeature(const std::string& buttonName) const;
    // Builds every feature of the table (tools that picture them all).
    void buildAllFeatures();
    const CityButtonTable& buttonTable() const { return buttons_; }

    // --- tips and shake ---
    void ShowTipMsg(const std::string& text, double waitTime = 0) override;
    // An array's first element is the text.
    void ShowTipMsg(const std::vector<std::string>& texts, double waitTime = 0);
    void CameraShakeScreenShort();
    // Tips floating now (for tests and the renderer's budget).
    int tipCount() const;

    // --- handlers of the city's own controls ---
    void _on_btnLXClose_pressed();
    // The idle stage panel and the stage boss.
    void _on_btnGuanQiaShouLing_pressed();
    void _on_btnGQSLIn_pressed();
    void _on_btnGQSLClose_pressed();
    void _on_btnGuanBiYuGuai_pressed();
    void _on_btnJiaSu_pressed();
    // Encounters are switched off (the toggle reads "开启遇怪").
    bool encountersOff() const;
    // The stage label: gq1 "-" gq2.
    std::string guanQiaText() const;

    // --- parts ---
    AttakSceneYeWai& battle() { return *battle_; }
    Player01& hero() { return *hero_; }
    Camera& camera() { return *camera_; }
    Joystick& joystick() { return *joystick_; }
    Node& idleMap() { return *guaJi_; }
    Node& world() { return *world_; }
    Node& followers() { return *followers_; }
    Node& stageSelectLayer() { return *stageSelect_; }
    ComingSoonPopup& comingSoon() { return *comingSoon_; }

    // The head portrait of `index` (hub/HeadPortraits.h), the hero for none.
    static std::string touXiangArt(int index);

    // The background nodes (index 0..5) of the idle map.
    Node& background(int index) { return *backgrounds_.at(static_cast<std::size_t>(index)); }
    IdleScenery& scenery() { return scenery_; }

private:
    // MapZhuCheng_layout.cpp
    void buildCityLayer();
    void buildMainLayer();
    void buildHeadPanel(Node& parent);
    void buildIdleMap();
    void buildFollowers();
    void rebuildFollowers();
    void buildPopups();
    // The buttons of the table that stand in one place, laid out by slot.
    void buildButtons(Node& parent, CityPlace place);
    // The red dots of the rows with a badge, and their refresh.
    void addBadgeDot(Button& b, const CityButtonRow& row);
    void refreshBadges();
    void pressRow(const CityButtonRow& row);
    FeaturePopup& buildFeature(const CityButtonRow& row);
    void applyHeadPortrait();

    // The flag of GameGlobal that asks for a battle of `mode`.
    void setBattleFlag(BattleMode mode, int value);

    // MapZhuCheng_stage.cpp
    void buildStagePanel();
    void refreshStageLabel();
    void refreshShouLingText();
    // The auto-challenge chain's next fight, once the idle map is in view
    // with no other popup open (else it waits: `chainPending_`).
    void chainNextChallenge();
    void chainLater();

    // MapZhuCheng_idle.cpp
    void startBattle();
    void closeBattle();
    void parkBattle();
    void wander();
    void frameUpdate(double dt);
    void placeBattleView();
    // While the idle map fights, the battle's own top line (round, monster
    // level, speed) takes the place of the head panel and the map name, and
    // the joystick goes away with the hero.
    void fightingLayout(bool fighting);

    // MapZhuCheng_tip.cpp
    void floatTip(const std::string& text);
    // What the auto-challenge chain does once a result tip has been read.
    void afterResultTip(const std::string& text);
    // Where a tip starts and how far it may rise without crossing a panel or
    // another tip; a start below 0 when the frame has no room for it.
    std::pair<double, double> tipLane(double height) const;
    // The bands of the frame a tip never covers: the head panel, the title
    // band of every open popup, the battle's reward panel; with `bodies`,
    // the whole of every open popup as well.
    std::vector<std::pair<double, double>> tipKeepOut(bool bodies) const;
    void shakeStep(int left, Vec2 remembered);

    // MapZhuCheng_offline.cpp
    // The time away settled on entry: the reward shown, or the welcome panel.
    void settleOfflineTime();
    // The player came back to the game left in the background: the time away
    // since the record was written at leaving is paid as on entry.
    void settleReturn();
    // The offline popup with what that many minutes paid.
    void showOfflineReward(std::int64_t minutes);

    Game& game_;
    // What the features are built with (hub/FeatureContext.h).
    FeatureContext context_;
    // The idle map: the world under the camera, and the joystick over it.
    Node* guaJi_ = nullptr;
    Node* world_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<Node*> backgrounds_;
    Node* followers_ = nullptr;
    Player01* hero_ = nullptr;
    AttakSceneYeWai* battle_ = nullptr;
    // Keeps the special fights of the battle as replays.
    std::unique_ptr<ReplayRecorder> recorder_;
    Joystick* joystick_ = nullptr;
    // The city view and the layer shown in both views.
    Node* cityLayer_ = nullptr;
    Node* mainLayer_ = nullptr;
    Node* head_ = nullptr;  // the head panel, and its figures
    citylook::RecordView headView_;
    Node* stageSelect_ = nullptr;
    Node* stagePanel_ = nullptr;
    Label* stageLabel_ = nullptr;
    Button* yuGuai_ = nullptr;
    Button* jiaSu_ = nullptr;
    Node* tipLayer_ = nullptr;
    Label* tipTemplate_ = nullptr;
    // A tip floating now: the text it was sent with, how many times the same
    // text came while it showed (drawn as "text ×N") and the timer that ends it.
    struct FloatingTip {
        Ref<Label> label;
        std::string text;
        int count = 1;
        TaskId ends = 0;
        double rise = 0;  // how far it rises over its life
    };
    std::vector<FloatingTip> tips_;
    // The city's own popups, the button table and the features built from it.
    LiXianPopup* liXian_ = nullptr;
    GuanQiaShouLingPopup* shouLing_ = nullptr;
    ComingSoonPopup* comingSoon_ = nullptr;
    const CityButtonTable& buttons_;
    std::map<std::string, FeaturePopup*> features_;
    std::vector<std::pair<const CityButtonRow*, Shape*>> badges_;
    BattleMode battleMode_ = BattleMode::Idle;
    bool chainPending_ = false;
    IdleScenery scenery_;
    int shownMap_ = 0;
    bool headDirty_ = false;  // a saved structure changed: refresh the head panel  // the
                              // background in view (the tower always uses 3)
    // Glides of the followers, by follower.
    std::map<const Node*, TaskId> glides_;
    // A shake in progress: its remembered position and the steps left.
    bool shaking_ = false;
    Vec2 shakeHome_;
    int shakeLeft_ = 0;
    int shakeGeneration_ = 0;
};

}  // namespace xiyou
