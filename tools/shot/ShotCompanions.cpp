// xiyou-shot "lingshou", "peiyang", "xilian", "lingwu" and "huoban": the pet
// screen with a pet chosen, its three training popups, and the partner screen;
// "chongwuzhandou": the deployed, re-rolled pets fighting in their colours.
#include <memory>
#include <string>

#include "ShotDriver.h"
#include "ShotScreens.h"
#include "battle/AttakSceneYeWai.h"
#include "city/MapZhuCheng.h"
#include "companions/ChongWuLingWuPopup.h"
#include "companions/ChongWuPeiYangPopup.h"
#include "companions/ChongWuUI2.h"
#include "companions/ChongWuXiLianPopup.h"
#include "companions/HuoBanUI2.h"
#include "flow/CityOverlay.h"
#include "scene/SceneTree.h"
#include "wiring/CityFeatures.h"
#include "wiring/Stills.h"

namespace xiyou {

namespace {

// A player with a few companions unlocked, a re-rolled pet and training items.
void companionPlayer(Game& game) {
    seasonedHero(game);
    GgInfo& gg = game.ggInfo;
    PlayerRecord& p = gg.playerData;
    p.dj = 32;
    // The pets deployed below, 17 and 18, are in this list, and partner 6 is in the next one. Keep
    // the lists and the deployed ids in step when you change either.
    p.ktcw = {1, 17, 18, 24};
    p.ktp = {2, 3, 6};
    p.pet1 = 17;  // 章鱼主宰
    p.pet2 = 18;  // 光鸟
    p.player2 = 6;
    // The record is edited in place through this pointer, which is used untested, so the name must
    // be one that GetChongWuObj knows.
    PetRecord* light = gg.GetChongWuObj("光鸟");
    light->c = "ff5ac8fa";
    light->cz = 2.1;
    light->gjzz = 1712;
    gg.GetChongWuObj("三翼")->c = "ffb04ae0";
    gg.SetDaoJu("dj-lszzd", 12);
    gg.SetDaoJu("dj-lsdzzd", 3);
    gg.SetDaoJu("dj-lsxll", 5);
    gg.SetDaoJu("dj-lsyj-bs", 2);
    gg.SetDaoJu("dj-lsyj-xx", 1);
    gg.SetDaoJu("dj-lsyj-dmj", 1);
}

// Fills the player record before the city is built on it, then opens the pet screen and selects a
// pet. The button's press() is called directly, so ShotDriver::press and its visibility and
// disabled tests play no part. The result is null when the press left no ChongWuUI2 under the
// city; otherwise it points into the city's tree and the caller doesn't own it.
ChongWuUI2* petScreen(ShotDriver& d) {
    companionPlayer(d.game());
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    city.get<Button>("btnLingShou").press();
    auto* screen = city.findAs<ChongWuUI2>("ChongWuUI2");
    if (!screen) return nullptr;
    screen->selectPet(18);  // 光鸟: unlocked, tinted, four skills
    d.run(0.3);
    return screen;
}

}  // namespace

// The picture is just the state petScreen leaves, so a null screen is the only failure to report.
std::string shotLingShou(ShotDriver& d) {
    return petScreen(d) ? std::string() : "the pet button opened no pet screen";
}

// isOpen is read after the 0.3 s run, so a popup that closed itself again in those 18 frames also
// counts as a failure.
std::string shotPeiYang(ShotDriver& d) {
    ChongWuUI2* s = petScreen(d);
    if (!s) return "the pet button opened no pet screen";
    s->get<Button>("btnCWPY").press();
    s->peiYang().get<Button>("tBtnItem2").press();
    d.run(0.3);
    return s->peiYang().isOpen() ? std::string() : "the aptitude popup did not open";
}

// The colour goes straight to the picker as a swatch, with no press on a colour button.
std::string shotXiLian(ShotDriver& d) {
    ChongWuUI2* s = petScreen(d);
    if (!s) return "the pet button opened no pet screen";
    s->get<Button>("btnLSXL").press();
    s->xiLian().picker().pick(ColorPicker::swatch(1, 1));
    d.run(0.3);
    return s->xiLian().isOpen() ? std::string() : "the re-roll popup did not open";
}

std::string shotLingWu(ShotDriver& d) {
    ChongWuUI2* s = petScreen(d);
    if (!s) return "the pet button opened no pet screen";
    s->get<Button>("btnLWJN").press();
    s->lingWu().get<Button>("tBtnItemLSYJ4").press();
    d.run(0.3);
    return s->lingWu().isOpen() ? std::string() : "the skill popup did not open";
}

// Allows up to 3 s for the battle to begin, then runs 1.2 s more, about 72 frames, so the picture
// falls inside the fight and not on its first frame.
std::string shotZhanDouChongWu(ShotDriver& d) {
    companionPlayer(d.game());
    MapZhuCheng& city = enterShotCity(d);
    city.get<Button>("btnGuaJi").press();
    d.run(2);
    city.timerYeGuai = 2;
    if (!d.runUntil([&] { return city.battle().warBegin; }, 3)) return "no idle battle started";
    d.run(1.2);
    return {};
}

std::string shotHuoBan(ShotDriver& d) {
    companionPlayer(d.game());
    MapZhuCheng& city = enterShotCity(d);
    d.run(0.3);
    city.get<Button>("btnHuoBan").press();
    auto* screen = city.findAs<HuoBanUI2>("HuoBanUI2");
    if (!screen) return "the partner button opened no partner screen";
    // Id 6 is the partner companionPlayer lists in ktp and puts in player2; change them together.
    screen->selectPartner(6);  // 小红帽, deployed
    d.run(0.3);
    return {};
}

}  // namespace xiyou
