#pragma once
// The ghost-catching and treasure-map popups: the reward (`lblJL1`), today's
// count (`lblTip2`), the go button with its countdown ("前往(5)" …) and the
// close button. A fight starts when the countdown runs out or on the go
// button; when it closes, won or lost, the city asks for the next countdown
// and the chain goes on until the daily limit or until the player closes the
// popup (which clears the mode's flag).
#include <string>
#include <string_view>

#include "engine/Loop.h"
#include "flow/GameGlobal.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

inline constexpr int kZiDongSeconds = 5;

class ZiDongPopup : public FeaturePopup {
public:
    struct Kind {
        std::string name;  // node name
        std::string title;
        std::string goButton;  // btnZGQW / btnBTQW
        std::string closeButton;
        std::string art;  // the picture of the fight
        std::string blurb;
        std::string_view task;  // the daily count
        BattleMode mode;
    };

    ZiDongPopup(FeatureContext& game, CityHost& host, Kind kind);
    ~ZiDongPopup() override;

    // Shows the popup; with seconds > 0 a countdown, with 0 the fight at once.
    void ziDong(int seconds);
    // The fight (go button or countdown): refused at the daily limit.
    void go();
    int seconds() const { return seconds_; }
    bool counting() const { return timer_ != 0; }

    Button& goButton() { return *go_; }

protected:
    void opened() override;
    void closed() override;

private:
    void tick();
    void stopTimer();

    FeatureContext& game_;
    CityHost& host_;
    Kind kind_;
    Label* reward_ = nullptr;
    Label* count_ = nullptr;
    Button* go_ = nullptr;
    int seconds_ = 0;
    TaskId timer_ = 0;
    // Set while the popup hides itself for a fight: the chain goes on.
    bool goingToFight_ = false;
};

// Ghost catching (ziDongZhuaGui) and treasure maps (ziDongBaoTu).
class ZhuaGuiPopup : public ZiDongPopup {
public:
    ZhuaGuiPopup(FeatureContext& game, CityHost& host);
};

class BaoTuPopup : public ZiDongPopup {
public:
    BaoTuPopup(FeatureContext& game, CityHost& host);
};

}  // namespace xiyou
