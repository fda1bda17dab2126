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
#include <SDL2/SDL_mixer.h>

#include <array>
#include <filesystem>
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

    // The folder of the sound files: $XIYOU_AUDIO_DIR, else audio/ beside the binary.
    static std::filesystem::path defaultFolder();

private:
    bool openDevice();
    void closeDevice();
    Mix_Chunk* cueChunk(Cue cue);
    Mix_Chunk* musicChunk(Music music);
    Mix_Chunk* load(const std::string& file);

    std::filesystem::path folder_;
    bool open_ = false;
    bool silent_ = true;
    bool warned_ = false;
    double musicVolume_ = 0.7;
    Music playing_ = Music::None;
    int musicChannel_ = 0;  // 0 or 1: the channel of the piece playing
    std::array<Mix_Chunk*, kCueCount> cues_{};
    std::array<Mix_Chunk*, kMusicCount> pieces_{};
};

}  // namespace xiyou
