#pragma once
// The head-portrait popup: a scrolled grid of the 90 pet heads (cells
// `btnTouXiang0` .. `btnTouXiang89`), `btnTouXiangUp` / `btnTouXiangDown`
// scroll it, `btnTouXiangQueDing` keeps the picked head as the portrait of
// the head panel (and the leaderboard).
#include <string>

#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;
class ScrollBox;

class UITouXiangPopup : public FeaturePopup {
public:
    UITouXiangPopup(FeatureContext& game, CityHost& host);

    static constexpr int kCount = 90;
    static constexpr double kScrollStep = 300;
    // The art of head `index` (0..89): pet head image index + 1.
    static std::string touXiangArt(int index);

    // The stored portrait `uhead` as an index, -1 when empty or not a number.
    static int storedIndex(const std::string& uhead);
    // The cell picked in this opening, -1 none.
    int picked() const { return picked_; }

    void _on_btnTouXiang_pressed(int index);
    void _on_btnTouXiangUp_pressed();
    void _on_btnTouXiangDown_pressed();
    void _on_btnTouXiangQueDing_pressed();

protected:
    void opened() override;

private:
    FeatureContext& game_;
    CityHost& host_;
    ScrollBox* grid_ = nullptr;
    int picked_ = -1;
};

}  // namespace xiyou
