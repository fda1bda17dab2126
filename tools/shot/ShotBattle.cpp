// xiyou-shot "battle": a battle mid-fight on the sea-palace map. The hero,
// two partners and three pets against level-20 monsters, caught while the
// hero's whirlwind lands on them and the damage numbers float.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "battle/AttakSceneYeWai.h"
#include "scene/SceneTree.h"
#include "scene/UiBuilder.h"
#include "wiring/Stills.h"

namespace xiyou {

std::string shotBattle(ShotDriver& d) {
    Game& game = d.game();
    seasonedBattleTeam(game);

    auto screen = std::make_unique<Screen>("battleDemo");
    ui::backdrop(*screen, "bg-donghai");
    AttakSceneYeWai& ctl = screen->add<AttakSceneYeWai>(game);
    game.tree.setScreen(std::move(screen));

    ctl.warBegin = true;
    ctl.visible = true;
    ctl.showMsgEnd = false;
    ctl.startWar();
    if (ctl.attakPlayerArr.empty() || ctl.attakEmeyArr.empty()) return "no battle was set up";
    // The hero opens round 1 with 烈风卷; catch it as it spreads.
    if (!d.runUntil([&] { return ctl.find("Magic04") != nullptr; }, 5)) {
        return "the hero's whirlwind never came";
    }
    d.run(0.32);
    return {};
}

}  // namespace xiyou
