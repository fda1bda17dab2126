#pragma once
// The aptitude training popup of the pet screen (培养): the selected pet's
// aptitudes and growth as bars, its 道行, and three item cells (资质丹,
// 大资质丹, 仙柳露) with their counts. A cell is chosen, then used on the pet.
#include <array>

#include "scene/FeaturePopup.h"

namespace xiyou {

class ChongWuUI2;
class Sprite;

class ChongWuPeiYangPopup : public FeaturePopup {
public:
    explicit ChongWuPeiYangPopup(ChongWuUI2& screen);

    // The chosen item cell 0..2, -1 none.
    int selectItem = -1;
    void _on_tBtnItem_pressed(int cell);
    void _on_btnShiYongPeiYang_pressed();

protected:
    void opened() override;

private:
    void refresh();

    ChongWuUI2& screen_;
    std::array<Panel*, 3> cells_{};
    std::array<Label*, 3> counts_{};
    std::array<ProgressBar*, 4> bars_{};
    Label* lblPet_ = nullptr;
    Label* lblDaoHang_ = nullptr;
    Label* lblMiaoShu_ = nullptr;
};

// The four bars every training popup shows: 体力, 攻击, 防御 aptitudes
// (0..2000) and growth (0..3), built at `top` inside `parent`.
std::array<ProgressBar*, 4> buildPetBars(Node& parent, double top, double width);
// Fills them from the pet's record (zeros for no record).
void showPetBars(const std::array<ProgressBar*, 4>& bars, const struct PetRecord* pet);

}  // namespace xiyou
