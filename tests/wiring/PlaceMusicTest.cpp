// What the game plays, through a recording mixer: the cue of each action
// once, none while muted or hidden, the music of each place, and the
// settings screen of the pause menu, tapped as a finger does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "city/IdleScenery.h"
#include "flow/CityOverlay.h"
#include "flow/SheZhiPopup.h"
#include "flow/TipCue.h"
#include "hero/PlayerShuXing.h"
#include "support/GrowthFixture.h"
#include "support/RecordingAudio.h"
#include "wiring/PlaceMusic.h"

namespace xiyou::testing {
namespace {

class SoundCueTest : public GrowthCityTest {
protected:
    SoundCueTest() {
        game.sound.attach(&out);
        frame();
    }
    void frame() { game.loop.advance(kStep); }
    // Enough experience for exactly one level, then 升级 on the attributes screen.
    void levelUpOnce() {
        record().jy = 41;
        PlayerShuXing& s = open<PlayerShuXing>("btnShuXing");
        press(s, "btnShengJi");
        press(s, "btnShengJi");  // the second has nothing to pay with
    }
    CityOverlay& overlay() { return *game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay"); }
    RecordingAudio out;
};

TEST_F(SoundCueTest, ALevelUpPlaysItsCueOnceAndEveryTapClicks) {
    levelUpOnce();
    EXPECT_EQ(record().dj, 1);
    EXPECT_EQ(out.count(Cue::LevelUp), 1);
    EXPECT_EQ(out.count(Cue::Tap), 1);  // both taps in one instant: one click
    // A refusal floated as the city's tip plays the error cue.
    city->ShowTipMsg("经验不足！");
    EXPECT_EQ(out.count(Cue::Error), 1);
}

TEST_F(SoundCueTest, AMutedOrHiddenGamePlaysNoCue) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "muted");
        out.cues.clear();
        if (hidden) {
            game.playerLeft();
        } else {
            game.settings.mute = true;
            game.applySettings();
        }
        levelUpOnce();
        EXPECT_TRUE(out.cues.empty());
        EXPECT_TRUE(out.silent);
        if (hidden) {
            game.playerReturned();
        } else {
            game.settings.mute = false;
            game.applySettings();
        }
        EXPECT_FALSE(out.silent);
        city->builtFeature("btnShuXing")->close();
        record().dj = 0;
        game.saves.baocunshujv_info();
        game.loop.handlerReturned();
    }
}

TEST_F(SoundCueTest, EnteringTheTowerChangesTheMusic) {
    EXPECT_EQ(out.playing(), Music::City);
    EXPECT_TRUE(finger.tap(*city, "btnWuShenTan"));
    frame();
    EXPECT_EQ(out.playing(), Music::Tower);
    // A tower fight keeps the tower's piece, over the heavens' backdrop it uses.
    makeHeroStrong();
    game.gameGlobal.AttackGuanQia = 1;
    city->GuaJiShow();
    game.loop.handlerReturned();
    frame();
    ASSERT_TRUE(battle().warBegin);
    EXPECT_EQ(out.playing(), Music::Tower);
    ASSERT_TRUE(runUntil([this] { return city->nowCurrScene == 0 && !battle().warBegin; }, 120));
    while (game.tree.closeTopPopup()) {
    }
    frame();
    EXPECT_EQ(out.playing(), Music::City);
    EXPECT_GE(out.count(Cue::Hit), 1);
    EXPECT_EQ(out.count(Cue::Victory), 1);
}

TEST_F(SoundCueTest, TheIdleMapPlaysItsBackdropsMood) {
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    frame();
    EXPECT_EQ(out.playing(), idleMusic(city->lastMapI));
    const Music moods[kIdleBackgroundCount] = {Music::Fields,  Music::Fields,  Music::Underworld,
                                               Music::Heavens, Music::Heavens, Music::Heavens};
    for (int i = 0; i < kIdleBackgroundCount; ++i) EXPECT_EQ(idleMusic(i), moods[i]) << i;
}

TEST_F(SoundCueTest, AFightTheHeroLosesEndsWithTheDefeatCue) {
    makeHeroWeak();
    EXPECT_TRUE(finger.tap(*city, "btnGuaJi"));
    city->timerYeGuai = 3;
    ASSERT_TRUE(runUntil([this] { return battle().attakEnd; }, 120));
    EXPECT_EQ(out.count(Cue::Defeat), 1);
    EXPECT_EQ(out.count(Cue::Victory), 0);
}

TEST(TipCueTest, RefusalsGrantsAndPurchasesEachHaveTheirCue) {
    struct Case {
        const char* text;
        std::optional<Cue> cue;
    };
    const Case cases[] = {
        {"经验不足！", Cue::Error},
        {"背包已满，无法恢复", Cue::Error},
        {"等级需大于等于60级！", Cue::Error},
        {"请先选择灵兽！", Cue::Error},
        {"登录密码验证失败！", Cue::Error},
        {"未解锁", Cue::Error},
        {"获得经验*120,装备*2", Cue::Reward},
        {"领取成功", Cue::Reward},
        {"购买成功：灵兽", Cue::Coin},
        {"战斗胜利", std::nullopt},  // the victory cue plays instead
        {"战斗失败", std::nullopt},
        {"存档成功", std::nullopt},
        {"正在登录...", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tipCue(c.text), c.cue) << c.text;
}

class SettingsScreenTest : public SoundCueTest {
protected:
    SheZhiPopup& openSettings() {
        // The pause button shows with the city, as the screen changer shows it.
        game.sceneChanger.signalScreenChanged.emit(ScreenId::MainGame);
        EXPECT_TRUE(finger.tap(overlay(), "TextureButton"));
        EXPECT_TRUE(finger.tap(overlay(), "btnSheZhi"));
        SheZhiPopup& s = overlay().settings();
        EXPECT_TRUE(s.isOpen());
        return s;
    }
    std::string ini() {
        std::ifstream f(game.dataDir / "settings.ini");
        std::stringstream b;
        b << f.rdbuf();
        return b.str();
    }
};

TEST_F(SettingsScreenTest, EveryControlAppliesAtOnceAndIsWrittenToSettingsIni) {
    {
        std::ofstream f(game.dataDir / "settings.ini");
        f << "# mine\nserver_url = http://example.test/\nmusic_volume = 70\n";
    }
    SheZhiPopup& s = openSettings();
    EXPECT_EQ(s.get<Label>("lblYinYue").text, "70");
    EXPECT_TRUE(finger.tap(s, "btnYinYueJian"));
    EXPECT_EQ(game.settings.musicVolume, 60);
    EXPECT_DOUBLE_EQ(out.musicVolume, 0.6);
    EXPECT_EQ(s.get<Label>("lblYinYue").text, "60");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(finger.tap(s, "btnYinXiaoJia"));  // the third stays at the top
        game.loop.advance(kStep);
    }
    EXPECT_EQ(game.settings.effectVolume, 100);
    EXPECT_TRUE(finger.tap(s, "btnZhenLv30"));
    EXPECT_EQ(game.settings.fps, 30);
    EXPECT_TRUE(finger.tap(s, "cbShengDian"));
    EXPECT_TRUE(game.settings.battery);
    EXPECT_TRUE(finger.tap(s, "cbJingYin"));
    EXPECT_TRUE(game.settings.mute);
    EXPECT_TRUE(out.silent);

    // What the next start reads: the same, and the player's own lines kept.
    Settings again;
    Settings::parseInto(again, ini());
    EXPECT_EQ(again.musicVolume, 60);
    EXPECT_EQ(again.effectVolume, 100);
    EXPECT_EQ(again.fps, 30);
    EXPECT_TRUE(again.battery);
    EXPECT_TRUE(again.mute);
    EXPECT_EQ(again.serverUrl, "http://example.test/");
    EXPECT_NE(ini().find("# mine\n"), std::string::npos);
    EXPECT_EQ(ini().find("music_volume = 70"), std::string::npos);

    EXPECT_TRUE(finger.tap(s, "cbJingYin"));
    EXPECT_FALSE(out.silent);
    EXPECT_TRUE(finger.tap(s, "btnSheZhiClose"));
    EXPECT_FALSE(s.isOpen());
}

TEST_F(SettingsScreenTest, AnUnwritableFileIsSaidAndTheChangeStillHolds) {
    std::filesystem::create_directories(game.dataDir / "settings.ini.tmp");  // blocks the write
    SheZhiPopup& s = openSettings();
    EXPECT_TRUE(finger.tap(s, "btnYinXiaoJian"));
    EXPECT_EQ(game.settings.effectVolume, 70);
    EXPECT_NE(s.get<Label>("lblSheZhiMsg").text.find("未能写入"), std::string::npos);
}

}  // namespace
}  // namespace xiyou::testing
