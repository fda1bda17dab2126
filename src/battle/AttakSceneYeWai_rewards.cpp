// AttakSceneYeWai: the reward of a won battle, one routine per battle mode.
// Each adds the experience, grants its prize, writes the text into the
// reward label and sends it once as a message.
#include <array>
#include <string_view>

#include "battle/AttakSceneYeWai.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {
constexpr std::string_view kLine = "\r\n";

// Converts to an integer first, because std::to_string on a double would add six decimals to the
// reward text.
std::string whole(double v) { return std::to_string(toInt64(v)); }

// The prize of a tower floor from 1 to 15: a purple set of that level and,
// on odd floors, a companion joining.
struct FloorPrize {
    int setLevel;
    std::string_view text;
    std::string_view unlockLine;
    // Both indexes use -1 for "none" because 0 is a real index: floor 1 unlocks pet 0.
    int pet;      // pet index unlocked, -1 none
    int partner;  // partner index unlocked, -1 none
};

// The position in the table is the key: floor F reads entry F - 1, so floor 7 gets level 170 and
// pet 12. Rows must stay in floor order, without gaps.
constexpr std::array<FloorPrize, 15> kFloorPrizes{{
    {110, "10级装备", "灵兽小淘气已加入队伍", 0, -1},
    {120, "120级装备", "", -1, -1},
    {130, "130级装备", "大斧头已加入队伍", -1, 1},
    {140, "140级装备", "", -1, -1},
    {150, "150级装备", "肌肉角斗士已加入队伍", -1, 2},
    {160, "160级装备", "", -1, -1},
    {170, "170级装备", "神兽生肖*牛已加入队伍", 12, -1},
    {180, "180级装备", "", -1, -1},
    {190, "190级装备", "大剑机器人已加入队伍", -1, 3},
    {200, "200级装备", "", -1, -1},
    {210, "210级装备", "神兽翼卫士已加入队伍", 13, -1},
    {220, "220级装备", "", -1, -1},
    {230, "230级装备", "女侠客已加入队伍", -1, 5},
    {240, "240级装备", "", -1, -1},
    {250, "250级装备", "神兽泡泡已加入队伍", 1, -1},
}};
}  // namespace

// A wait of 0 goes out with the message. The panel around the label is already open, since
// victory() shows it before it picks a reward routine.
void AttakSceneYeWai::showReward(const std::string& text) {
    lblJiangLi->text = text;
    signalMsg.emit(text, 0);
}

// The fallback of victory(), reached when no tower, ghost or treasure-map battle is flagged; it
// covers both ordinary monsters and the stage boss.
void AttakSceneYeWai::JiangLiJiSuan() {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    double e = gi.GetYeGuaiJingYan();
    // DynamicAddEmey() left the number of placed monsters here, so three monsters pay triple. A
    // value outside 1..5 leaves the single amount.
    if (gg.yeWaiEmeyXuHao >= 1 && gg.yeWaiEmeyXuHao <= 5) e *= gg.yeWaiEmeyXuHao;

    std::string item;
    // One draw of twenty settles the item: 0 asks for grade argument 2 (1 in 20), 1 to 3 for
    // argument 1 (3 in 20), and 4 to 19 leave the item text empty. It comes from the game's
    // generator, not from the fight's own.
    const int r = game_.rng.range(0, 19);
    if (r == 0) {
        item = gi.GetZBByMin(2);
    } else if (r <= 3) {
        item = gi.GetZBByMin(1);
    }
    // A stage boss replaces the experience computed above, so its five monsters do not multiply
    // it; the item already drawn is kept.
    if (gg.AttackShouLing > 0) {
        e = gi.GetShouLingJingYan() * 10;
        gi.SetGuanQiaShouLingAdd();
    }
    std::string text = "获取经验：" + whole(e);
    text += kLine;
    text += "灵兽获取经验：" + whole(e);
    text += kLine;
    text += "获得物品：" + item;
    showReward(text);
    gi.PlayerSetJingYan(e);
}

void AttakSceneYeWai::JiangLiJiSuanWuShenTa() {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    const int floor = gg.AttackGuanQia;
    // Floor 7 asks for the experience of level 70 and pays it six times.
    const double e = gi.GetJingYanByDengJi(floor * 10.0) * 6;
    gi.SetPlayerWuShenTan(floor);

    std::string prize;
    std::string unlock;
    // Floors outside 1..35 match no band: they still pay experience, but the prize text stays
    // empty.
    if (floor >= 1 && floor <= 15) {
        const FloorPrize& p = kFloorPrizes[static_cast<std::size_t>(floor - 1)];
        gi.SetYiTaoZhaungBei("zi", p.setLevel);
        if (p.pet >= 0) gi.SetPlayerKaiTongChongWu(p.pet);
        if (p.partner >= 0) gi.SetPlayerKaiTongPlayer(p.partner);
        prize = p.text;
        unlock = p.unlockLine;
    } else if (floor >= 16 && floor <= 25) {
        gi.SetFaBaoSuiPian(2000);
        prize = "法宝碎片*2000";
    } else if (floor >= 26 && floor <= 35) {
        gi.SetFaBaoSuiPian(10000);
        prize = "法宝碎片*10000";
    }
    std::string text = "获取经验：" + whole(e);
    text += kLine;
    text += "获得物品：" + prize;
    if (!unlock.empty()) {
        text += kLine;
        text += unlock;
    }
    showReward(text);
    gi.PlayerSetJingYan(e);
    // The saves follow the last grant, so experience and prize are already in place when they run.
    game_.saves.baocunshujv_info();
    game_.saves.baocunshujv_daojulan();
    game_.saves.baocunshujv_renwu();
    gg.AttackGuanQia = 0;
}

void AttakSceneYeWai::JiangLiJiSuanZhuaGui() {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    const double e = gi.GetShouLingJingYan() * 10;
    gi.PlayerSetXianYu(100);
    std::string text = "获取经验：" + whole(e);
    text += kLine;
    text += "获得物品：100仙玉";
    showReward(text);
    gi.SetRenWuAdd("每日抓鬼任务", 1);
    gi.playerData.zgsl += 1;
    gi.PlayerSetJingYan(e);
    game_.saves.baocunshujv_info();
    game_.saves.baocunshujv_daojulan();
    game_.saves.baocunshujv_renwu();
    // victory() and DynamicAddEmey() both test this flag. Left set, it would make the next battle
    // a ghost hunt again, in its names and in its reward.
    gg.AttackZhuaGui = 0;
}

void AttakSceneYeWai::JiangLiJiSuanBaoTu() {
    GameGlobal& gg = game_.gameGlobal;
    GgInfo& gi = game_.ggInfo;
    // Half the ghost hunt's experience for the same 100 仙玉, with one "dj-bt" on top.
    const double e = gi.GetShouLingJingYan() * 5;
    gi.PlayerSetXianYu(100);
    gi.SetWuPin("dj-bt", 1);
    std::string text = "获取经验：" + whole(e);
    text += kLine;
    text += "获得物品：100仙玉,宝图*1";
    showReward(text);
    gi.SetRenWuAdd("每日宝图任务", 1);
    gi.PlayerSetJingYan(e);
    game_.saves.baocunshujv_info();
    game_.saves.baocunshujv_daojulan();
    game_.saves.baocunshujv_renwu();
    gg.AttackBaoTu = 0;
}

}  // namespace xiyou
