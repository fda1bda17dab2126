#pragma once
// SceneChanger: the global overlay above every screen that changes screen
// behind a cover: show the cover and both tip labels, play "SceneChange"
// forwards, replace the screen, play it backwards, hide labels and cover.
// A second call during a change starts its own run; nothing guards it.
#include <string>

#include "engine/Lifetime.h"
#include "flow/GameGlobal.h"
#include "scene/Sprite.h"
#include "scene/Widgets.h"

namespace xiyou {

class Game;

class SceneChanger {
public:
    static constexpr double kCoverTime = 0.35;  // each way

    explicit SceneChanger(Game& game);

    void ChangeScene(ScreenId target);
    // The screen the last completed replacement showed.
    ScreenId currentId() const { return current_; }
    bool changing() const { return runs_ > 0; }

    AnimatedSprite& cover() { return *cover_; }
    Label& lblTipMsg() { return *tip1_; }
    Label& lblTipMsg2() { return *tip2_; }

    // Emitted after a screen was replaced (the overlay follows the screen).
    Signal<ScreenId> signalScreenChanged;

private:
    Game& game_;
    Lifetime life_;
    Node* layer_;
    AnimatedSprite* cover_;
    Label* tip1_;
    Label* tip2_;
    ScreenId current_ = ScreenId::Start;
    int runs_ = 0;
    int tipIndex_ = 0;
};

}  // namespace xiyou
