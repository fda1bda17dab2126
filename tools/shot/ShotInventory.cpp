// xiyou-shot "bag", "bag-empty", "bag-decompose", "bag-settings", "bag-bin"
// and "mail": the inventory screen, its popups and the mailbox of a player
// some days in (and of one who owns nothing).
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "ShotScreens.h"
#include "city/MapZhuCheng.h"
#include "flow/CityOverlay.h"
#include "inventory/DaoJuLanForm.h"
#include "rules/HuiShouZhan.h"
#include "rules/YouJianXiang.h"
#include "scene/SceneTree.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {

namespace {

// A bag after some days of play: worn pieces, drops of every quality, a
// locked orange weapon and a few consumables.
void filledBag(Game& game) {
    seasonedHero(game);
    GgInfo& gg = game.ggInfo;
    PlayerRecord& p = gg.playerData;
    p.mxy = 12860;
    p.zbsp = 347;
    const char* qualities[] = {"b", "lv", "lan", "zi", "hong", "cheng"};
    // Type, quality and level cycle with different periods: i = 7 gives type 1, quality 35 % 6 = 5
    // ("cheng") and level 10 + 3 * 10 = 40. Stepping by 5 visits all six qualities, so 18 pieces
    // hold three of each. The pattern repeats after 12, so the last six pieces match the first
    // six.
    for (int i = 0; i < 18; ++i)
        gg.SetZBByTypeAndDengJi(i % 3, qualities[(i * 5) % 6], 10 + (i % 4) * 10);
    // Comes after the loop because it can only choose among pieces already given.
    gg.wearBest();
    // shotBag selects this same slot 4 to show a locked piece; change both together.
    game.daojvlan.setSlotLock(4, 1);
    gg.SetWuPin("dj-xhl", 3);
    gg.SetWuPin("dj-bt", 12);
    gg.SetWuPin("dj-lszzd", 5);
    gg.SetWuPin("dj-jzxd", 1);
    gg.SetWuPin("dj-lsyj-bs", 1);
    gg.SetWuPin("dj-lsyj-xx", 2);
}

// Enters the city, so the caller must have set up the bag's contents beforehand. Returns null when
// the press produced no form. The direct press() skips what ShotDriver::press does afterwards,
// hence the handlerReturned call here.
DaoJuLanForm* openBag(ShotDriver& d) {
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    city.get<Button>("btnItem").press();
    d.game().loop.handlerReturned();
    return city.findAs<DaoJuLanForm>("DaoJuLanForm");
}

}  // namespace

std::string shotBag(ShotDriver& d) {
    filledBag(d.game());
    DaoJuLanForm* bag = openBag(d);
    if (!bag) return "the bag did not open";
    bag->selectSlot(4);
    d.run(0.4);
    return {};
}

// Doesn't use filledBag. The slots are reset after pickZone, so whatever it left in them goes, and
// the emptied bag is saved before the city is built.
std::string shotBagEmpty(ShotDriver& d) {
    Game& game = d.game();
    game.pickZone("");
    for (Slot& s : game.daojvlan.daojvlan) s.reset();
    game.saves.baocunshujv_daojulan();
    DaoJuLanForm* bag = openBag(d);
    if (!bag) return "the bag did not open";
    d.run(0.4);
    return {};
}

// Stops at the question: btnQueRen, which shotBagBin presses to confirm, is left alone here.
std::string shotBagDecompose(ShotDriver& d) {
    filledBag(d.game());
    DaoJuLanForm* bag = openBag(d);
    if (!bag) return "the bag did not open";
    if (!d.press("btnFenJieQuanBu")) return "the bag has no button btnFenJieQuanBu";
    d.run(0.4);
    return {};
}

std::string shotBagSettings(ShotDriver& d) {
    filledBag(d.game());
    d.game().ggInfo.playerData.fj6 = 1;
    d.game().ggInfo.playerData.fj5 = 1;
    DaoJuLanForm* bag = openBag(d);
    if (!bag) return "the bag did not open";
    if (!d.press("btnFenJieSheZhi")) return "the bag has no button btnFenJieSheZhi";
    d.run(0.4);
    return {};
}

std::string shotBagBin(ShotDriver& d) {
    filledBag(d.game());
    DaoJuLanForm* bag = openBag(d);
    if (!bag) return "the bag did not open";
    bag->selectSlot(7);
    if (!d.press("btnDiuQi")) return "the bag has no button btnDiuQi";
    // Moves the clock without running a frame, so the second discard happens at a later time than
    // the first. The results of the three presses after it are not checked; only the first discard
    // and the bin button can fail the picture.
    d.clock().advance(3 * 60);
    bag->selectSlot(9);
    d.press("btnDiuQi");
    d.press("btnFenJieQuanBu");
    d.press("btnQueRen");
    if (!d.press("btnHuiShou")) return "the bag has no button btnHuiShou";
    d.run(0.4);
    return {};
}

std::string shotMail(ShotDriver& d) {
    filledBag(d.game());
    Game& game = d.game();
    // The mail is sent before the city is entered, oldest first: two hours, ten minutes and one
    // minute before the driver's clock time.
    YouJianXiang box(game.ggInfo.playerData, game.daojvlan, game.saves);
    const double now = static_cast<double>(d.clock().unixSeconds());
    box.send(now - 7200, "欢迎来到西游世界",
             "取经路远，先去挂机打几只妖怪，装备和碎片会源源不断。");
    box.sendOverflow(now - 600, *game.daojvlan.wupinCopy("dj-lszzd", 2));
    box.sendOverflow(now - 60, *game.daojvlan.wupinCopy("zb-wuqi30", 1));
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    city.get<Button>("btnYouJian").press();
    d.game().loop.handlerReturned();
    d.run(0.4);
    return {};
}

}  // namespace xiyou
