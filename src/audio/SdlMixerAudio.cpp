/*
 * Keeps one piece of music and short effects playing through SDL2_mixer, loading each sound at its
 * first use. The calls meet in shared state: open_ tells whether a device exists, silent_ and
 * locked_ hold it back, and playing_ names the current piece or, while the device is closed, the
 * piece to start later. setSilent(), unlock() and filesArrived() each lift one obstacle and then
 * hand the remembered piece to playMusic(). Since playMusic() ignores a piece equal to playing_,
 * they first reset that field to None.
 */
#include "audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xiyou {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 2048;
// Maps 0..1 onto the mixer's integer scale, whose maximum is 128: 0.7 gives 89.6 and rounds to 90.
// Values outside the range are clamped first.
int mixVolume(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudio::SdlMixerAudio(std::filesystem::path folder) : folder_(std::move(folder)) {}

SdlMixerAudio::~SdlMixerAudio() { closeDevice(); }

std::filesystem::path SdlMixerAudio::defaultFolder() {
    if (const char* d = std::getenv("XIYOU_AUDIO_DIR"); d && *d) return d;
    std::filesystem::path base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return base / "audio";
}

bool SdlMixerAudio::openDevice() {
    if (open_) return true;
    if (locked_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!warned_) std::fprintf(stderr, "xiyou: no sound (%s)\n", SDL_GetError());
        warned_ = true;
        return false;
    }
    // The device's own rate: the sounds are converted to it once, as they load, and
    // mixed as they are.
    if (Mix_OpenAudioDevice(kRate, format_, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        if (!warned_) std::fprintf(stderr, "xiyou: no sound (%s)\n", Mix_GetError());
        warned_ = true;
        // Balances the SDL_InitSubSystem above, which SDL counts by reference; closeDevice() does
        // the same for a device that did open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(2 + kEffectChannels);
    Mix_ReserveChannels(2);  // 0 and 1: the music's crossfade pair
    open_ = true;
    return true;
}

void SdlMixerAudio::closeDevice() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& c : cues_) {
        if (c) Mix_FreeChunk(c);
        c = nullptr;
    }
    for (auto& c : pieces_) {
        if (c) Mix_FreeChunk(c);
        c = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    playing_ = Music::None;
}

Mix_Chunk* SdlMixerAudio::load(const std::string& file) {
    if (!filesReady_) return nullptr;
    const std::string path = (folder_ / file).string();
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) std::fprintf(stderr, "xiyou: sound %s left out (%s)\n", path.c_str(), Mix_GetError());
    return c;
}

Mix_Chunk* SdlMixerAudio::cueChunk(Cue cue) {
    auto& c = cues_.at(static_cast<std::size_t>(cue));
    // A failed load leaves the slot null, so the next request for this cue tries the file again.
    if (!c) c = load("cue-" + std::string(cueName(cue)) + ".ogg");
    return c;
}

Mix_Chunk* SdlMixerAudio::musicChunk(Music music) {
    auto& c = pieces_.at(static_cast<std::size_t>(music));
    if (!c) c = load("music-" + std::string(musicName(music)) + ".ogg");
    return c;
}

void SdlMixerAudio::playCue(Cue cue, double volume) {
    // silent_ is tested apart from open_ because a suspended device is silent yet still open.
    if (silent_ || !open_) return;
    Mix_Chunk* c = cueChunk(cue);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    // The mixer picks the channel, so the volume can only be set afterwards. With every effect
    // channel busy it returns -1 and the cue is dropped.
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void SdlMixerAudio::playMusic(Music music) {
    if (music == playing_) return;
    if (!open_) {
        playing_ = music;  // started when the device opens
        return;
    }
    if (playing_ != Music::None) Mix_FadeOutChannel(musicChannel_, kFadeMs);
    const Music before = playing_;
    playing_ = music;
    // Flips between 0 and 1, leaving the old piece to fade on the channel it already has.
    musicChannel_ = 1 - musicChannel_;
    // Pieces no longer heard are freed; a decoded piece is a few megabytes.
    for (int m = 1; m < kMusicCount; ++m) {
        auto& c = pieces_.at(static_cast<std::size_t>(m));
        // The previous piece is spared because it is still fading out; closeDevice() or a later
        // change frees it.
        if (c && m != static_cast<int>(music) && m != static_cast<int>(before)) {
            Mix_FreeChunk(c);
            c = nullptr;
        }
    }
    if (music == Music::None) return;
    Mix_Chunk* c = musicChunk(music);
    if (!c) return;
    // After two quick changes this channel may still carry an older fade, which must end first.
    // The volume is set before the fade-in because that is the level the fade rises to.
    Mix_HaltChannel(musicChannel_);
    Mix_Volume(musicChannel_, mixVolume(musicVolume_));
    // Loops without end. From silence the fade takes 1200 / 3 = 400 ms, otherwise the full 1200 ms
    // to match the fade-out.
    Mix_FadeInChannel(musicChannel_, c, -1, before == Music::None ? kFadeMs / 3 : kFadeMs);
}

void SdlMixerAudio::setMusicVolume(double volume) {
    musicVolume_ = volume;
    if (!open_) return;
    // Touches the current piece only; one fading out keeps its level. With no device open,
    // playMusic() applies the stored value later.
    Mix_Volume(musicChannel_, mixVolume(volume));
}

void SdlMixerAudio::setSilent(bool silent) {
    if (silent == silent_) return;
    silent_ = silent;
    if (suspend_ && open_) {
        if (silent) {
            // What rang stays behind: the sound comes back with the place's music only.
            Mix_HaltChannel(-1);
            playing_ = Music::None;
        }
        suspend_(!silent);
        return;
    }
    if (silent) {
        closeDevice();
        return;
    }
    startDevice();
}

void SdlMixerAudio::startDevice() {
    const Music wanted = playing_;
    // Cleared so that playMusic(wanted) sees a change; if opening fails, the wish is put back for
    // the next attempt.
    playing_ = Music::None;
    if (openDevice()) {
        if (suspend_) suspend_(true);
        playMusic(wanted);
    } else {
        playing_ = wanted;
    }
}

void SdlMixerAudio::unlock() {
    if (!locked_) return;
    // Must be cleared before startDevice(), since openDevice() refuses while locked. If silent,
    // opening waits for setSilent(false).
    locked_ = false;
    if (!silent_) startDevice();
}

void SdlMixerAudio::filesArrived() {
    if (filesReady_) return;
    filesReady_ = true;
    // The piece asked for before its file was there starts now.
    if (!open_ || playing_ == Music::None || Mix_Playing(musicChannel_)) return;
    const Music wanted = playing_;
    playing_ = Music::None;
    playMusic(wanted);
}

}  // namespace xiyou
