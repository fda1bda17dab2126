#pragma once
// The stage-boss popup of the idle map: what the boss of the current stage is
// worth (`lblGQSLShuoMing`), the challenge button `btnGQSLIn`, the close button
// `btnGQSLClose`, the auto-challenge box `cbZiDongTiaoZhan` and `btnHuiFang`
// (the replays of the last stage-boss fights). The city wires
// the buttons; the box is not saved.
#include "scene/FeaturePopup.h"

namespace xiyou {

class GuanQiaShouLingPopup : public FeaturePopup {
public:
    GuanQiaShouLingPopup();

    Label& lblGQSLShuoMing() { return *text_; }
    Button& btnGQSLIn() { return *in_; }
    Button& btnGQSLClose() { return *close_; }
    CheckBox& cbZiDongTiaoZhan() { return *auto_; }
    // The 回放 list of the stage-boss fights.
    Button& btnHuiFang() { return *huiFang_; }

private:
    Label* text_;
    Button* in_;
    Button* close_;
    CheckBox* auto_;
    Button* huiFang_;
};

}  // namespace xiyou
