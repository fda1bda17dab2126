#pragma once
// Sound: which music and which effect cues the game plays, by name. The core
// says what plays (a cue of an action, the music of a place); an AudioOut
// plays it: the app's mixer on the desktop and in the page, a recording fake
// in the tests, nothing at all in headless tools (no AudioOut is attached).
//
// Sound is the gate in front of the AudioOut: while the player muted
// everything, or the game is hidden (in the background, the page hidden, the
// window minimised), no cue reaches it and it is told to mix nothing. The
// music of the place is remembered meanwhile, so that it comes back with the
// sound. One cue is not started again within kRetrigger seconds of game time
// (eight blows landing in one frame are one hit, not a roar).
#include <array>
#include <string_view>

namespace xiyou {

class Loop;

enum class Cue {
    Tap,       // a button pressed
    Hit,       // a blow lands
    Crit,      // a critical blow (the treasure's magic burst, a killing strike)
    Skill,     // a skill cast
    Treasure,  // a treasure's effect shows in battle
    Dodge,     // a blow dodged or parried
    Revive,    // a fighter rises again
    Victory,
    Defeat,
    LevelUp,
    Ascend,  // ascension
    Reward,  // a reward granted (items, a gift, the battle's spoils)
    Coin,    // money or jade gained or spent in a trade
    Wear,    // an item worn or taken off
    Error,   // a refusal shown as a tip
    Cast,    // the fishing line cast
    Bite,    // a fish bites
};
inline constexpr int kCueCount = 17;

enum class Music {
    None,
    Start,       // the start screen
    City,        // the main city's own view
    Fields,      // the idle map on the green backdrops (sea palace, mountain)
    Underworld,  // the idle map in the underworld
    Heavens,     // the idle map in the heavens (gate, river of stars, peach garden)
    Boss,        // a stage-boss or world-boss fight
    Tower,       // a tower fight
    Fishing,
};
inline constexpr int kMusicCount = 9;

// The names the sound files carry: cue-NAME.ogg, music-NAME.ogg.
std::string_view cueName(Cue cue);
std::string_view musicName(Music music);

// What the platform's mixer does for the core.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Starts one effect at `volume` (0..1).
    virtual void playCue(Cue cue, double volume) = 0;
    // Crossfades from the piece playing to `music` (None: fades out), looped.
    virtual void playMusic(Music music) = 0;
    // The music's volume (0..1), at once.
    virtual void setMusicVolume(double volume) = 0;
    // true: nothing is mixed (muted or hidden) until false comes.
    virtual void setSilent(bool silent) = 0;
};

class Sound {
public:
    static constexpr double kRetrigger = 0.04;

    explicit Sound(Loop& loop) : loop_(loop) {}

    // Connects the platform's mixer (null: none); it is told the state at once.
    void attach(AudioOut* out);

    // Plays a cue unless silent.
    void cue(Cue cue);
    // The place's music: only a change reaches the mixer.
    void music(Music music);
    Music musicWanted() const { return music_; }

    // Volumes 0..100 and mute all (the settings screen, settings.ini).
    void setVolumes(int musicVolume, int effectVolume);
    void setMuted(bool muted);
    // The game went to the background or came back.
    void setHidden(bool hidden);
    bool silent() const { return muted_ || hidden_; }

private:
    void sendSilence();

    Loop& loop_;
    AudioOut* out_ = nullptr;
    Music music_ = Music::None;
    Music sent_ = Music::None;
    double musicVolume_ = 0.7;
    double effectVolume_ = 0.8;
    bool muted_ = false;
    bool hidden_ = false;
    bool silentSent_ = false;
    std::array<double, kCueCount> lastStart_{};
};

}  // namespace xiyou
