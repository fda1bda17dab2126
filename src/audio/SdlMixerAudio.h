#pragma once
// SdlMixerAudio: the game's AudioOut on SDL2_mixer. The effects and the music
// are the Ogg Vorbis files the build rendered from assets/audio
// (cue-NAME.ogg, music-NAME.ogg in one folder). Each piece is decoded whole
// and looped on one of two channels kept for the music, so that a loop joins
// sample for sample and a change of place crossfades (the old piece fading
// out on one channel while the new one fades in on the other). Effects play
// on the remaining channels.
//
// Silent (muted or hidden) closes the audio device: nothing is mixed and no
// audio thread runs until the sound comes back. A missing file or a machine
// without audio leaves that sound (or all sound) out; the game runs on.
//
// The page has three rules of its own. The browser lets sound start only
// after the player's first tap: until unlock() the device stays closed, cues
// are dropped and the place's music is remembered, to start at the tap. The
// sound files come after the first frame: until filesArrived() nothing is
// loaded, and the music wanted starts when they are there. And silent
// suspends the device (the browser's audio context) instead of closing it
// (suspendWith): a suspended context calls for no samples, so nothing is
// mixed, and the decoded sounds stay for its return.
#include <SDL2/SDL_mixer.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Sound.h"

namespace xiyou {

class SdlMixerAudio : public AudioOut {
public:
    static constexpr int kFadeMs = 1200;
    static constexpr int kEffectChannels = 14;

    explicit SdlMixerAudio(std::filesystem::path folder);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playCue(Cue cue, double volume) override;
    void playMusic(Music music) override;
    void setMusicVolume(double volume) override;
    void setSilent(bool silent) override;

    bool open() const { return open_; }
    Music playing() const { return playing_; }

    // The page: the device stays closed until unlock() (the first tap).
    void lockUntilTap() { locked_ = true; }
    void unlock();
    bool locked() const { return locked_; }
    // The page: nothing is loaded until the files are there.
    void waitForFiles() { filesReady_ = false; }
    void filesArrived();
    // The page: silent calls `run(false)` on the open device, sound again
    // `run(true)`, instead of closing and opening it.
    void suspendWith(std::function<void(bool run)> run) { suspend_ = std::move(run); }
    // The sample format asked of the device (the page's takes 32-bit floats only).
    void setFormat(SDL_AudioFormat format) { format_ = format; }

    // The folder of the sound files: $XIYOU_AUDIO_DIR, else audio/ beside the binary.
    static std::filesystem::path defaultFolder();

private:
    bool openDevice();
    // Opens the device and starts the music wanted meanwhile.
    void startDevice();
    void closeDevice();
    Mix_Chunk* cueChunk(Cue cue);
    Mix_Chunk* musicChunk(Music music);
    Mix_Chunk* load(const std::string& file);

    std::filesystem::path folder_;
    bool open_ = false;
    bool silent_ = true;
    bool warned_ = false;
    bool locked_ = false;
    bool filesReady_ = true;
    SDL_AudioFormat format_ = AUDIO_S16SYS;
    std::function<void(bool)> suspend_;
    double musicVolume_ = 0.7;
    Music playing_ = Music::None;
    int musicChannel_ = 0;  // 0 or 1: the channel of the piece playing
    std::array<Mix_Chunk*, kCueCount> cues_{};
    std::array<Mix_Chunk*, kMusicCount> pieces_{};
};

}  // namespace xiyou
