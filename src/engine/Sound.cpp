/*
 * Keeps the wanted state of the sound (music, volumes, muted, hidden) and passes on to the
 * AudioOut only what should be heard. It works without an AudioOut too: the setters just remember,
 * and attach sends the state later. music_ is the piece the place wants and sent_ the one the
 * mixer was last given; they differ while silent.
 */
#include "engine/Sound.h"

#include <algorithm>

#include "engine/Loop.h"

namespace xiyou {

namespace {
constexpr std::array<std::string_view, kCueCount> kCueNames{
    "tap",   "hit",    "crit",   "skill", "treasure", "dodge", "revive", "victory", "defeat",
    "level", "ascend", "reward", "coin",  "wear",     "error", "cast",   "bite"};
constexpr std::array<std::string_view, kMusicCount> kMusicNames{
    "none", "start", "city", "fields", "underworld", "heavens", "boss", "tower", "fishing"};
}  // namespace

std::string_view cueName(Cue cue) { return kCueNames.at(static_cast<std::size_t>(cue)); }

std::string_view musicName(Music music) { return kMusicNames.at(static_cast<std::size_t>(music)); }

void Sound::attach(AudioOut* out) {
    out_ = out;
    // -1 means never started; 0 would not do, since it is a valid loop time.
    lastStart_.fill(-1);
    if (!out_) return;
    out_->setMusicVolume(musicVolume_);
    silentSent_ = silent();
    out_->setSilent(silentSent_);
    sent_ = silent() ? Music::None : music_;
    out_->playMusic(sent_);
}

void Sound::cue(Cue cue) {
    if (!out_ || silent() || effectVolume_ <= 0) return;
    double& last = lastStart_.at(static_cast<std::size_t>(cue));
    const double now = loop_.now();
    // A dropped cue does not move last: after a start at 10.00, one at 10.03 is dropped and one at
    // 10.05 plays.
    if (last >= 0 && now >= last && now - last < kRetrigger) return;
    last = now;
    out_->playCue(cue, effectVolume_);
}

void Sound::music(Music music) {
    music_ = music;
    if (!out_ || silent() || sent_ == music_) return;
    sent_ = music_;
    out_->playMusic(sent_);
}

void Sound::setVolumes(int musicVolume, int effectVolume) {
    musicVolume_ = std::clamp(musicVolume, 0, 100) / 100.0;
    effectVolume_ = std::clamp(effectVolume, 0, 100) / 100.0;
    if (out_) out_->setMusicVolume(musicVolume_);
}

void Sound::setMuted(bool muted) {
    muted_ = muted;
    sendSilence();
}

void Sound::setHidden(bool hidden) {
    hidden_ = hidden;
    sendSilence();
}

void Sound::sendSilence() {
    // Muted and hidden overlap: muting a game already hidden changes nothing, and sound returns
    // only when both are off.
    if (!out_ || silentSent_ == silent()) return;
    silentSent_ = silent();
    if (silentSent_) {
        // The piece stops with the sound; the place's music starts afresh after.
        out_->playMusic(Music::None);
        sent_ = Music::None;
        out_->setSilent(true);
    } else {
        out_->setSilent(false);
        sent_ = music_;
        out_->playMusic(sent_);
    }
}

}  // namespace xiyou
