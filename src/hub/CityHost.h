#pragma once
// CityHost: what a feature screen may ask of the main city, and nothing more.
// Features never see the city's nodes: they show tips, ask for a special
// battle, switch the view, open another feature by its button's name and
// hear when a special battle closed.
#include <string>

#include "engine/Signal.h"
#include "flow/GameGlobal.h"
#include "hub/CityButtons.h"

namespace xiyou {

class FeaturePopup;

class CityHost {
public:
    virtual ~CityHost() = default;

    // The floating tip message (every feature's signalMsg is connected to it).
    virtual void ShowTipMsg(const std::string& text, double waitTime = 0) = 0;
    // Ends any battle in progress at once and parks the battle view.
    virtual void stopBattleAndResetView() = 0;
    // The idle map / the city view.
    virtual void GuaJiShow() = 0;
    virtual void ZhuChengShow() = 0;
    virtual bool idleMapShown() const = 0;
    // A special battle: ends the one in progress (and the mode it was fought
    // in), sets the mode's flag of GameGlobal to `value` and shows the idle
    // map, whose tick starts it at once. The host alone writes the flags.
    virtual void startSpecialBattle(BattleMode mode, int value = 1) = 0;
    // A special battle asked for and not wanted any more (a chain closed, a
    // challenge refused): the mode's flag goes back to 0.
    virtual void cancelSpecialBattle(BattleMode mode) = 0;
    // Opens a feature of the button table; nothing for one the table lacks.
    // The popup, once built, is kept for the next opening.
    virtual FeaturePopup* openFeature(FeatureId id) = 0;
    // The head panel and the hero's looks (name, title badge, portrait,
    // followers) after a feature changed them.
    virtual void UIShuaXin() = 0;
    virtual void refreshHeroLook() = 0;

    // A battle closed by the idle tick: its mode (as remembered when it
    // started) and whether it was won.
    Signal<BattleMode, bool> signalBattleClosed;
    // The next ghost-catching / treasure-map countdown asked for when such a
    // battle closes (seconds).
    Signal<int> signalZiDongZhuaGui;
    Signal<int> signalZiDongBaoTu;
};

}  // namespace xiyou
