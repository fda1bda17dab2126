#pragma once
// SheZhiPopup: the settings screen of the pause menu. Music volume and effect
// volume (0..100 in steps of 10, held + and - repeat), mute all, the frame
// rate (60 or 30) and the battery mode. Every change is in force at once (the
// sound through Game::applySettings, the frame rate and battery mode read by
// the app every frame) and written to settings.ini; when the file cannot be
// written the popup says so and the change still holds for this run.
#include "scene/Button.h"
#include "scene/FeaturePopup.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;

class SheZhiPopup : public FeaturePopup {
public:
    static constexpr int kVolumeStep = 10;

    explicit SheZhiPopup(Game& game);

    void stepVolume(bool music, int delta);
    void setFps(int fps);
    void setMute(bool mute);
    void setBattery(bool on);

protected:
    void opened() override;

private:
    void changed();
    void refresh();

    Game& game_;
    Label* musicValue_ = nullptr;
    Label* effectValue_ = nullptr;
    CheckBox* mute_ = nullptr;
    CheckBox* battery_ = nullptr;
    Button* fps60_ = nullptr;
    Button* fps30_ = nullptr;
    Label* note_ = nullptr;
};

}  // namespace xiyou
