#pragma once
// An AudioOut that writes down what the game asked it to play, for the
// sound tests.
#include <algorithm>
#include <vector>

#include "engine/Sound.h"

namespace xiyou::testing {

class RecordingAudio : public AudioOut {
public:
    void playCue(Cue cue, double volume) override {
        cues.push_back(cue);
        lastVolume = volume;
    }
    void playMusic(Music music) override { pieces.push_back(music); }
    void setMusicVolume(double volume) override { musicVolume = volume; }
    void setSilent(bool s) override { silent = s; }

    int count(Cue cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
    Music playing() const { return pieces.empty() ? Music::None : pieces.back(); }

    std::vector<Cue> cues;
    std::vector<Music> pieces;
    double lastVolume = -1;
    double musicVolume = -1;
    bool silent = false;
};

}  // namespace xiyou::testing
