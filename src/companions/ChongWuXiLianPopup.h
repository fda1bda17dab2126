#pragma once
// The growth re-roll popup of the pet screen (洗练): the 仙柳露 count, the
// pet as it is and a preview tinted by the colour picker, its bars and 道行.
// A confirmed re-roll spends one 仙柳露, raises the growth and keeps the
// colour on the pet.
#include <array>

#include "scene/FeaturePopup.h"

namespace xiyou {

class AnimatedSprite;
class ChongWuUI2;
class ColorPicker;

class ChongWuXiLianPopup : public FeaturePopup {
public:
    explicit ChongWuXiLianPopup(ChongWuUI2& screen);

    ColorPicker& picker() { return *picker_; }
    AnimatedSprite& preview() { return *preview_; }
    void _on_btnSuiJi_pressed();
    void _on_btnJieGuoQueDing_pressed();

protected:
    void opened() override;

private:
    void refresh();

    ChongWuUI2& screen_;
    ColorPicker* picker_ = nullptr;
    AnimatedSprite* current_ = nullptr;
    AnimatedSprite* preview_ = nullptr;
    Button* confirm_ = nullptr;
    std::array<ProgressBar*, 4> bars_{};
    Label* lblCount_ = nullptr;
    Label* lblDaoHang_ = nullptr;
    Label* lblRise_ = nullptr;
};

}  // namespace xiyou
