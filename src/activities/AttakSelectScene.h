#pragma once
// The tower's floor select (武神塔): floors 1 to 50 as buttons "Button<n>"
// on four pages "Panel1" .. "Panel4", paged with wrap-around by `btnNext` /
// `btnPrev`; floors already won are disabled. Choosing a floor starts its
// battle in the idle map (refused with "正在进行挑战..." while a battle still
// runs); the back button `UIASFanHui` returns to the city view.
#include <array>

#include "engine/Signal.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
struct FeatureContext;

class AttakSelectScene : public FeaturePopup {
public:
    static constexpr int kFloors = 50;
    static constexpr int kPages = 4;

    AttakSelectScene(FeatureContext& game, CityHost& host);

    void _on_btnNext_pressed();
    void _on_btnPrev_pressed();
    int page() const { return page_; }
    Button* floorButton(int floor);
    // Emitted after a floor was chosen (the host sets AttackGuanQia when the
    // fight starts).
    Signal<> selectGuanQia;

protected:
    void opened() override;
    void closed() override;

private:
    int chosenFloor_ = 0;
    void choose(int floor);
    void _Select_GuanQia();
    void showPage();

    FeatureContext& game_;
    CityHost& host_;
    std::array<Panel*, kPages> pages_{};
    std::array<Button*, kFloors> floors_{};
    Label* pageLabel_ = nullptr;
    int page_ = 1;
    bool toBattle_ = false;
};

}  // namespace xiyou
