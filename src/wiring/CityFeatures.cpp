/*
 * Defines the city's buttons as data: each row ties a name, caption and place to a factory that
 * creates a popup or to an action on the city, with an optional check for a red dot. The factories
 * run only when called, so building the table creates no popup. The checks are plain functions
 * that work out their answer from the Game on each call and store nothing. The finished table is
 * built once and handed out by reference, and IdleSim passes that same table to the city it
 * drives.
 */
#include "wiring/CityFeatures.h"

#include <memory>

#include "activities/AttakSelectScene.h"
#include "activities/ChengJiuPopup.h"
#include "activities/HuiFangPopup.h"
#include "activities/HuiFangView.h"
#include "activities/HuoDongPanel.h"
#include "activities/LiPinMaPopup.h"
#include "activities/LianDanLuPanel.h"
#include "activities/ShiJieBOSSPopup.h"
#include "activities/TuJianPopup.h"
#include "activities/ZiDongPopup.h"
#include "city/HuanYingPanel.h"
#include "companions/ChongWuUI2.h"
#include "companions/HuoBanUI2.h"
#include "companions/ShangDianPopup.h"
#include "flow/Game.h"
#include "flow/YinSiPopup.h"
#include "hero/PlayerShuXing.h"
#include "hero/UIChengHaoPopup.h"
#include "hero/UIFaBaoPopup.h"
#include "hero/UIFeiShengPopup.h"
#include "hero/UIGaiMingPopup.h"
#include "hero/UIJiNengPopup.h"
#include "hero/UITouXiangPopup.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "inventory/DaoJuLanForm.h"
#include "inventory/YouJianPopup.h"
#include "online/DiaoYuPopup.h"
#include "online/PaiHangBangPopup.h"
#include "online/YunCunDangPopup.h"
#include "rules/ChengJiu.h"
#include "rules/HuoDong.h"
#include "rules/Numbers.h"
#include "rules/ShangDian.h"
#include "rules/YouJianXiang.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

namespace {

// A feature popup built with nothing but its constructor.
template <class T>
FeatureFactory plain() {
    // Both arguments are ignored, but the lambda keeps the full signature so that these popups fit
    // the same FeatureFactory column as those that need the game.
    return [](FeatureContext&, CityHost&) -> std::unique_ptr<FeaturePopup> {
        return std::make_unique<T>();
    };
}

// A feature popup built from the game and the city it serves.
template <class T>
FeatureFactory feature() {
    // T must derive from FeaturePopup and have a constructor taking the context and the host; a
    // row whose class lacks either does not compile.
    return [](FeatureContext& game, CityHost& host) -> std::unique_ptr<FeaturePopup> {
        return std::make_unique<T>(game, host);
    };
}

// The 回放 list of one kind of fight.
FeatureFactory huiFang(ReplayKind kind) {
    // The kind is captured by value because the factory outlives this call. Three rows share
    // HuiFangPopup and differ only in the kind they pass here.
    return [kind](FeatureContext& game, CityHost& host) -> std::unique_ptr<FeaturePopup> {
        return std::make_unique<HuiFangPopup>(game, host, kind);
    };
}

// --- the red dots: what each screen has for the player now ---

bool levelUpOrPoints(Game& g) {
    // Experience must exceed the whole part of the level's price: at a price of 100, having 100
    // shows no dot and 101 does. IdleSim tests its level-up the same way. One unspent sysxd point
    // lights the dot whatever the experience.
    const PlayerRecord& p = g.ggInfo.playerData;
    return p.jy > wholePart(g.ggjy.GetPlayerJingYan(p.dj)) || p.sysxd >= 1;
}

// One claimable row is enough, so the search stops at the first.
bool eventToClaim(Game& g) {
    for (const HuoDongRow& row : huoDongRows()) {
        if (HuoDongKeLingQu(g.ggInfo, row)) return true;
    }
    return false;
}

// Only the Claimable state counts; a goal in any other state leaves the dot off.
bool achievementToClaim(Game& g) {
    for (const ChengJiuGoal& goal : chengJiuGoals()) {
        if (ChengJiuZhuangTai(g.ggInfo, goal) == ChengJiuState::Claimable) return true;
    }
    return false;
}

// The mailbox object is made for this one question from the record, the inventory and the saves,
// then dropped; no unclaimed count is kept here that could fall out of step.
bool mailToClaim(Game& g) {
    return YouJianXiang(g.ggInfo.playerData, g.daojvlan, g.saves).unclaimed() > 0;
}

bool skillToUpgrade(Game& g) {
    const GgInfo& gg = g.ggInfo;
    // Skills are numbered from 1 to 5, not from 0, as in IdleSim's loops over the same getters.
    for (int n = 1; n <= 5; ++n) {
        const double level = gg.GetPlayerJN(n);
        // A skill counts while its level is not above the cap, so a level equal to the cap still
        // qualifies. The experience must be more than the price, not just equal to it: a price of
        // 50 needs over 50.
        if (gg.jiNengShangXian() >= level &&
            gg.playerData.jy > gg.GetJiNengJingYanByDengJi(level)) {
            return true;
        }
    }
    return false;
}

bool treasureToUpgrade(Game& g) {
    const GgInfo& gg = g.ggInfo;
    for (int n = 1; n <= 5; ++n) {
        const int level = gg.GetFaBaoDengJi(n);
        // Here the fragments need only equal the price, unlike the experience for skills: with 50
        // held and a price of 50 the treasure dot lights, while the skill dot would stay off. Keep
        // the two comparisons apart if these loops are ever merged.
        if (level <= gg.faBaoShangXian() &&
            gg.playerData.fbsp >= gg.GetFaBaoJingYanByDengJi(level)) {
            return true;
        }
    }
    return false;
}

// Reaching the ascension level exactly is enough; IdleSim decides when to ascend with the same
// comparison.
bool ascensionReady(Game& g) { return g.ggInfo.playerData.dj >= g.ggInfo.ascensionLevel(); }

bool companionToBuy(Game& g) {
    // The jade first: it rules most rows out before their owner is looked up.
    const double jade = g.ggInfo.PlayerGetXianYu();
    for (const ShopItem& item : ShangDian::items()) {
        // Jade equal to the price is enough, and an item already owned never lights the dot,
        // however cheap it is.
        if (jade >= item.price && !ShangDian::owned(g.ggInfo, item)) {
            return true;
        }
    }
    return false;
}

// The names are lookup keys as well as labels for the code: IdleSim presses btnGuaJi, btnShuXing
// and btnItem, and opens UIShuXingJiNeng and UIShuXingFaBao, through these strings. Renaming a row
// means changing those callers too, and the compiler will not point them out.
CityButtonTable makeTable() {
    using P = CityPlace;
    using I = FeatureId;
    // Fields are filled by position, so an unused one in the middle needs its {}: a row with a
    // badge but no action writes {} between the feature and the badge, while unused fields at the
    // end can be left off. Slots count from 0 within each place, so a new button takes the next
    // number of its own group. Hidden rows all use slot 0.
    return {
        // name, caption, icon, place, slot, feature, action, badge, id
        // --- the bottom bar ---
        {"btnHome", "主城", "icon-back", P::Bottom, 0, {}, [](CityHost& c) { c.ZhuChengShow(); }},
        {"btnGuaJi",
         "挂机",
         "icon-map",
         P::Bottom,
         1,
         {},
         [](CityHost& c) {
             // A press while the idle map is already up does nothing, so it is not shown a second
             // time.
             if (!c.idleMapShown()) c.GuaJiShow();
         }},
        {"btnShuXing",
         "属性",
         "icon-attr",
         P::Bottom,
         2,
         feature<PlayerShuXing>(),
         {},
         levelUpOrPoints,
         I::ShuXing},
        {"btnItem", "背包", "icon-bag", P::Bottom, 3, feature<DaoJuLanForm>(), {}, {}, I::Item},
        {"btnLingShou",
         "灵兽",
         "icon-pet",
         P::Bottom,
         4,
         feature<ChongWuUI2>(),
         {},
         {},
         I::LingShou},
        {"btnHuoBan",
         "伙伴",
         "icon-partner",
         P::Bottom,
         5,
         feature<HuoBanUI2>(),
         {},
         {},
         I::HuoBan},
        // --- activities, on the left ---
        {"btnHuoDong",
         "活动",
         "icon-task",
         P::Left,
         0,
         feature<HuoDongPanel>(),
         {},
         eventToClaim,
         I::HuoDong},
        {"btnShiJieBOSS",
         "世界BOSS",
         "icon-boss",
         P::Left,
         1,
         feature<ShiJieBOSSPopup>(),
         {},
         {},
         I::ShiJieBOSS},
        {"pnlZhuaGui", "抓鬼任务", "", P::Hidden, 0, feature<ZhuaGuiPopup>(), {}, {}, I::ZhuaGui},
        {"pnlBaoTu", "宝图任务", "", P::Hidden, 0, feature<BaoTuPopup>(), {}, {}, I::BaoTu},
        {"pnlLianDanLu",
         "炼丹炉",
         "",
         P::Hidden,
         0,
         feature<LianDanLuPanel>(),
         {},
         {},
         I::LianDanLu},
        {"btnWuShenTan",
         "武神塔",
         "icon-tower",
         P::Left,
         2,
         feature<AttakSelectScene>(),
         {},
         {},
         I::WuShenTan},
        {"btnPaiHangBang",
         "排行榜",
         "icon-rank",
         P::Left,
         3,
         feature<PaiHangBangPopup>(),
         {},
         {},
         I::PaiHangBang},
        {"UIShuXingYunCunDang",
         "云存档",
         "icon-cloud",
         P::Left,
         4,
         feature<YunCunDangPopup>(),
         {},
         {},
         I::YunCunDang},
        // --- services, on the right ---
        {"btnYouJian",
         "邮件",
         "icon-mail",
         P::Right,
         0,
         feature<YouJianPopup>(),
         {},
         mailToClaim,
         I::YouJian},
        {"btnLiPinMa",
         "礼品码",
         "icon-gift",
         P::Right,
         1,
         feature<LiPinMaPopup>(),
         {},
         {},
         I::LiPinMa},
        {"btnTuJian",
         "图鉴",
         "icon-handbook",
         P::Right,
         2,
         feature<TuJianPopup>(),
         {},
         {},
         I::TuJian},
        {"btnGongLue", "攻略", "icon-exp", P::Right, 3, plain<HuanYingPanel>(), {}, {}, I::GongLue},
        {"btnChengJiu",
         "成就",
         "icon-achieve",
         P::Right,
         4,
         feature<ChengJiuPopup>(),
         {},
         achievementToClaim,
         I::ChengJiu},
        {"btnShangDian",
         "商店",
         "icon-shop",
         P::Right,
         5,
         feature<ShangDianPopup>(),
         {},
         companionToBuy,
         I::ShangDian},
        {"btnYSCL", "隐私政策", "", P::Hidden, 0, plain<YinSiPopup>(), {}, {}, I::YSCL},
        // --- the replays, opened from the stage boss, the tower and the world boss ---
        {"HuiFangShouLing",
         "回放",
         "",
         P::Hidden,
         0,
         huiFang(ReplayKind::StageBoss),
         {},
         {},
         I::HuiFangShouLing},
        {"HuiFangWuShenTa",
         "回放",
         "",
         P::Hidden,
         0,
         huiFang(ReplayKind::Tower),
         {},
         {},
         I::HuiFangWuShenTa},
        {"HuiFangShiJieBOSS",
         "回放",
         "",
         P::Hidden,
         0,
         huiFang(ReplayKind::WorldBoss),
         {},
         {},
         I::HuiFangShiJieBOSS},
        {"HuiFangView", "回放", "", P::Hidden, 0, feature<HuiFangView>(), {}, {}, I::HuiFangView},
        {"DiaoYuPopup",
         "钓鱼",
         "icon-fish",
         P::Hidden,
         0,
         feature<DiaoYuPopup>(),
         {},
         {},
         I::DiaoYu},
        // --- the hero's growth ---
        {"UIShuXingJiNeng",
         "技能",
         "icon-skill",
         P::Growth,
         0,
         feature<UIJiNengPopup>(),
         {},
         skillToUpgrade,
         I::JiNeng},
        {"UIShuXingFaBao",
         "法宝",
         "icon-treasure",
         P::Growth,
         1,
         feature<UIFaBaoPopup>(),
         {},
         treasureToUpgrade,
         I::FaBao},
        {"UIShuXingFeiSheng",
         "飞升",
         "fx-levelup",
         P::Growth,
         2,
         feature<UIFeiShengPopup>(),
         {},
         ascensionReady,
         I::FeiSheng},
        {"UIShuXingChengHao",
         "称号",
         "icon-title",
         P::Growth,
         3,
         feature<UIChengHaoPopup>(),
         {},
         {},
         I::ChengHao},
        // --- the head panel ---
        {"tBtnHead", "更换头像", "", P::Head, 0, feature<UITouXiangPopup>(), {}, {}, I::TouXiang},
        {"tBtnName", "修改姓名", "", P::Head, 1, feature<UIGaiMingPopup>(), {}, {}, I::GaiMing},
    };
}

}  // namespace

const CityButtonTable& cityButtonTable() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // One table can serve several Game objects, because its rows capture no game or city: both
    // arrive as arguments on each call, and the only captured value is the replay kind.
    static const CityButtonTable table = makeTable();
    return table;
}

}  // namespace xiyou
