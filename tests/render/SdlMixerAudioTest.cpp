// The real mixer under the page's rules, on SDL's disk audio driver (written
// into /dev/null): the device waits for the first tap, the music waits for its
// files, and silence suspends the open device instead of closing it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "audio/SdlMixerAudio.h"

namespace xiyou {
namespace {

class PageMixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        const auto folder = SdlMixerAudio::defaultFolder();
        if (!std::filesystem::exists(folder / "music-city.ogg"))
            GTEST_SKIP() << "no rendered sounds in " << folder;
        audio.lockUntilTap();
        audio.waitForFiles();
        audio.suspendWith([this](bool run) { runs.push_back(run); });
    }

    SdlMixerAudio audio{SdlMixerAudio::defaultFolder()};
    std::vector<bool> runs;  // what the device was told: run (true) or suspend
};

TEST_F(PageMixer, NothingOpensBeforeTheTapAndTheMusicWaitsForItsFiles) {
    audio.setSilent(false);
    audio.playMusic(Music::Start);
    audio.playMusic(Music::City);  // the player moved on before tapping
    audio.playCue(Cue::Tap, 1);
    EXPECT_FALSE(audio.open());

    audio.unlock();
    ASSERT_TRUE(audio.open());
    EXPECT_EQ(audio.playing(), Music::City);
    EXPECT_EQ(Mix_Playing(-1), 0) << "the cue before the tap was kept, or a file was read early";

    audio.filesArrived();
    EXPECT_EQ(Mix_Playing(-1), 1) << "the city's piece did not start when its file came";
    audio.playCue(Cue::Tap, 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(PageMixer, SilenceSuspendsTheOpenDeviceAndLeavesNothingRinging) {
    audio.filesArrived();
    audio.setSilent(false);
    audio.unlock();
    audio.playMusic(Music::Fields);
    audio.playCue(Cue::Hit, 1);
    ASSERT_TRUE(audio.open());
    ASSERT_EQ(Mix_Playing(-1), 2);

    audio.setSilent(true);
    EXPECT_TRUE(audio.open()) << "the device was closed, not suspended";
    EXPECT_EQ(Mix_Playing(-1), 0) << "sound would burst out on return";
    audio.setSilent(false);
    EXPECT_EQ(runs, (std::vector<bool>{true, false, true}));
    audio.playMusic(Music::Fields);  // the place's music comes back with the sound
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(PageMixer, MutedAtTheTapOpensNothingUntilTheSoundComesBack) {
    audio.filesArrived();
    audio.setSilent(true);
    audio.playMusic(Music::City);
    audio.unlock();
    EXPECT_FALSE(audio.open());
    audio.setSilent(false);
    ASSERT_TRUE(audio.open());
    EXPECT_EQ(audio.playing(), Music::City);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
}  // namespace xiyou
