#pragma once
// The notice of failed save writes: while the save layer's commits fail, a
// banner over every screen says so ("存档写入失败：" and the reason in plain
// words) until a commit goes through. It takes no press: what lies under it
// stays usable. Quitting while commits fail asks first (`popQuitConfirm`):
// "仍然退出" lets the game end, "取消" (or Back) keeps it running, the
// changes still in memory and still being retried.
#include <string>

#include "engine/Signal.h"
#include "scene/FeaturePopup.h"
#include "scene/Widgets.h"

namespace xiyou {

class GameSaves;

class SaveWriteNotice : public Node {
public:
    explicit SaveWriteNotice(GameSaves& saves);

    // The banner's text for the saves' state ("" while they write).
    static std::string noticeText(const GameSaves& saves);
    bool bannerShown() const { return banner_->visible; }
    Label& bannerLabel() { return *text_; }
    FeaturePopup& quitConfirm() { return *confirm_; }

    // Asks whether to quit while commits fail.
    void askQuit();
    // The player chose to quit all the same.
    Signal<> signalQuitConfirmed;

private:
    void refresh();

    GameSaves& saves_;
    Panel* banner_;
    Label* text_;
    FeaturePopup* confirm_;
    Label* confirmText_;
};

}  // namespace xiyou
