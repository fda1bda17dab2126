// The sound gate: nothing reaches the mixer while muted or hidden, the
// place's music comes back after, one cue is not restarted within the same
// instant, and the volumes follow the settings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Loop.h"
#include "engine/Sound.h"
#include "support/RecordingAudio.h"

namespace xiyou::testing {
namespace {

class SoundTest : public ::testing::Test {
protected:
    SoundTest() { sound.attach(&out); }
    Loop loop;
    Sound sound{loop};
    RecordingAudio out;
};

TEST_F(SoundTest, MutedOrHiddenPlaysNoCueAndStopsMixing) {
    sound.music(Music::City);
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "muted");
        out.cues.clear();
        if (hide) {
            sound.setHidden(true);
        } else {
            sound.setMuted(true);
        }
        EXPECT_TRUE(out.silent);
        EXPECT_EQ(out.playing(), Music::None);
        sound.cue(Cue::LevelUp);
        sound.music(Music::Tower);  // the place changed meanwhile
        EXPECT_TRUE(out.cues.empty());
        EXPECT_EQ(out.playing(), Music::None);
        if (hide) {
            sound.setHidden(false);
        } else {
            sound.setMuted(false);
        }
        EXPECT_FALSE(out.silent);
        EXPECT_EQ(out.playing(), Music::Tower);  // the piece of the place it is in now
        sound.music(Music::City);
    }
    // Muted and hidden at once: both must end before a sound comes.
    sound.setMuted(true);
    sound.setHidden(true);
    sound.setHidden(false);
    sound.cue(Cue::Hit);
    EXPECT_TRUE(out.silent);
    EXPECT_EQ(out.count(Cue::Hit), 0);
}

TEST_F(SoundTest, OnlyAChangeOfPlaceReachesTheMixer) {
    sound.music(Music::City);
    sound.music(Music::City);
    sound.music(Music::Fields);
    sound.music(Music::Fields);
    EXPECT_EQ(out.pieces, (std::vector<Music>{Music::None, Music::City, Music::Fields}));
}

TEST_F(SoundTest, TheSameCueInOneInstantStartsOnce) {
    for (int i = 0; i < 6; ++i) sound.cue(Cue::Hit);
    sound.cue(Cue::Crit);
    EXPECT_EQ(out.count(Cue::Hit), 1);
    EXPECT_EQ(out.count(Cue::Crit), 1);
    loop.advance(Sound::kRetrigger + 0.01);
    sound.cue(Cue::Hit);
    EXPECT_EQ(out.count(Cue::Hit), 2);
}

TEST_F(SoundTest, VolumesAreClampedAndAZeroEffectVolumePlaysNothing) {
    sound.setVolumes(150, 40);
    EXPECT_DOUBLE_EQ(out.musicVolume, 1.0);
    sound.cue(Cue::Tap);
    EXPECT_DOUBLE_EQ(out.lastVolume, 0.4);
    sound.setVolumes(-5, 0);
    EXPECT_DOUBLE_EQ(out.musicVolume, 0.0);
    loop.advance(1);
    sound.cue(Cue::Tap);
    EXPECT_EQ(out.count(Cue::Tap), 1);
}

TEST(SoundNames, EveryCueAndPieceHasItsOwnFileName) {
    std::set<std::string> names;
    for (int i = 0; i < kCueCount; ++i) names.insert(std::string(cueName(static_cast<Cue>(i))));
    for (int i = 0; i < kMusicCount; ++i)
        names.insert(std::string(musicName(static_cast<Music>(i))));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kCueCount + kMusicCount));
    EXPECT_EQ(cueName(Cue::Bite), "bite");
    EXPECT_EQ(musicName(Music::Fishing), "fishing");
}

TEST(SoundDetached, NoMixerNoWork) {
    Loop loop;
    Sound s(loop);
    s.cue(Cue::Hit);  // a headless tool: nothing attached, nothing happens
    s.music(Music::City);
    RecordingAudio late;
    s.attach(&late);  // attached later: told the place's piece at once
    EXPECT_EQ(late.playing(), Music::City);
}

}  // namespace
}  // namespace xiyou::testing
