#pragma once
// The skill learning popup of the pet screen (领悟): twelve 要诀 books with
// their counts. A chosen book teaches its skill with a chance that falls as
// the pet knows more skills; a book for a skill the pet has is kept.
#include <array>

#include "scene/FeaturePopup.h"

namespace xiyou {

class ChongWuUI2;

class ChongWuLingWuPopup : public FeaturePopup {
public:
    explicit ChongWuLingWuPopup(ChongWuUI2& screen);

    static constexpr int kBooks = 12;
    // The chosen book cell 0..11, -1 none.
    int selectItem = -1;
    void _on_tBtnItemLSYJ_pressed(int cell);
    void _on_btnShiYongLSYJ_pressed();

protected:
    void opened() override;

private:
    void refresh();

    ChongWuUI2& screen_;
    std::array<Panel*, kBooks> cells_{};
    std::array<Label*, kBooks> counts_{};
    Label* lblMiaoShu_ = nullptr;
    Label* lblPet_ = nullptr;
};

}  // namespace xiyou
