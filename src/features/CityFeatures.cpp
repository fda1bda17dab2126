/*
 * Holds the table of the city's buttons: what each one is called, where it sits and what it opens
 * or does. A row carries either a feature factory, which builds a popup when it is called, or an
 * action run on the CityHost. Two templates make the factories, one for popups without constructor
 * arguments and one for those that need the game and the city. The table is built once and shared;
 * IdleSim hands it to the MapZhuCheng screen it creates.
 */
#include "features/CityFeatures.h"

#include <memory>

#include "activities/AttakSelectScene.h"
#include "activities/ChengJiuPopup.h"
#include "activities/HuoDongPanel.h"
#include "activities/LiPinMaPopup.h"
#include "activities/LianDanLuPanel.h"
#include "activities/ShiJieBOSSPopup.h"
#include "activities/TuJianPopup.h"
#include "activities/ZiDongPopup.h"
#include "city/CityHost.h"
#include "city/HuanYingPanel.h"
#include "city/ShangDianPopup.h"
#include "city/UIChengHaoPopup.h"
#include "city/UIFaBaoPopup.h"
#include "city/UIFeiShengPopup.h"
#include "city/UIGaiMingPopup.h"
#include "city/UIJiNengPopup.h"
#include "city/UITouXiangPopup.h"
#include "companions/ChongWuUI2.h"
#include "companions/HuoBanUI2.h"
#include "companions/PlayerShuXing.h"
#include "flow/YinSiPopup.h"
#include "inventory/DaoJuLanForm.h"
#include "inventory/YouJianPopup.h"
#include "online/DiaoYuPopup.h"
#include "online/PaiHangBangPopup.h"
#include "online/YunCunDangPopup.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

namespace {

// A feature popup built with nothing but its constructor.
template <class T>
FeatureFactory plain() {
    // Takes the game and the city but ignores them, so that both kinds of popup fit the one
    // FeatureFactory type. The return type is spelled out because make_unique<T> gives a pointer
    // to T, which has to become a pointer to FeaturePopup.
    return [](Game&, CityHost&) -> std::unique_ptr<FeaturePopup> { return std::make_unique<T>(); };
}

// A feature popup built from the game and the city it serves.
template <class T>
FeatureFactory feature() {
    // The lambda captures nothing: game and city arrive with each call, so the shared table is
    // tied to neither, and each call builds a new popup.
    return [](Game& game, CityHost& host) -> std::unique_ptr<FeaturePopup> {
        return std::make_unique<T>(game, host);
    };
}

CityButtonTable makeTable() {
    using P = CityPlace;
    // Slots count from 0 within each place, so a new row takes the next free number of its group:
    // Left uses 0 to 4, Right 0 to 5. The Hidden rows all carry slot 0. Names are looked up as
    // strings elsewhere: IdleSim asks the city for "btnGuaJi", so renaming a row means searching
    // for its name too.
    return {
        // name, caption, icon, place, slot, feature, action
        // --- the bottom bar ---
        {"btnHome", "主城", "icon-back", P::Bottom, 0, {}, [](CityHost& c) { c.ZhuChengShow(); }},
        {"btnGuaJi",
         "挂机",
         "icon-map",
         P::Bottom,
         1,
         {},
         [](CityHost& c) {
             // A press while the idle map is already up does nothing, so GuaJiShow is not run a
             // second time.
             if (!c.idleMapShown()) c.GuaJiShow();
         }},
        {"btnShuXing", "属性", "icon-attr", P::Bottom, 2, feature<PlayerShuXing>(), {}},
        {"btnItem", "背包", "icon-bag", P::Bottom, 3, feature<DaoJuLanForm>(), {}},
        {"btnLingShou", "灵兽", "icon-pet", P::Bottom, 4, feature<ChongWuUI2>(), {}},
        {"btnHuoBan", "伙伴", "icon-partner", P::Bottom, 5, feature<HuoBanUI2>(), {}},
        // --- activities, on the left ---
        {"btnHuoDong", "活动", "icon-task", P::Left, 0, feature<HuoDongPanel>(), {}},
        {"btnShiJieBOSS", "世界BOSS", "icon-boss", P::Left, 1, feature<ShiJieBOSSPopup>(), {}},
        {"pnlZhuaGui", "抓鬼任务", "", P::Hidden, 0, feature<ZhuaGuiPopup>(), {}},
        {"pnlBaoTu", "宝图任务", "", P::Hidden, 0, feature<BaoTuPopup>(), {}},
        {"pnlLianDanLu", "炼丹炉", "", P::Hidden, 0, feature<LianDanLuPanel>(), {}},
        {"btnWuShenTan", "武神塔", "icon-tower", P::Left, 2, feature<AttakSelectScene>(), {}},
        {"btnPaiHangBang", "排行榜", "icon-rank", P::Left, 3, feature<PaiHangBangPopup>(), {}},
        {"UIShuXingYunCunDang", "云存档", "icon-cloud", P::Left, 4, feature<YunCunDangPopup>(), {}},
        // --- services, on the right ---
        {"btnYouJian", "邮件", "icon-mail", P::Right, 0, feature<YouJianPopup>(), {}},
        {"btnLiPinMa", "礼品码", "icon-gift", P::Right, 1, feature<LiPinMaPopup>(), {}},
        {"btnTuJian", "图鉴", "icon-handbook", P::Right, 2, feature<TuJianPopup>(), {}},
        {"btnGongLue", "攻略", "icon-exp", P::Right, 3, plain<HuanYingPanel>(), {}},
        {"btnChengJiu", "成就", "icon-achieve", P::Right, 4, feature<ChengJiuPopup>(), {}},
        {"btnShangDian", "商店", "icon-shop", P::Right, 5, feature<ShangDianPopup>(), {}},
        {"btnYSCL", "隐私政策", "", P::Hidden, 0, plain<YinSiPopup>(), {}},
        {"DiaoYuPopup", "钓鱼", "icon-fish", P::Hidden, 0, feature<DiaoYuPopup>(), {}},
        // --- the hero's growth ---
        {"UIShuXingJiNeng", "技能", "icon-skill", P::Growth, 0, feature<UIJiNengPopup>(), {}},
        {"UIShuXingFaBao", "法宝", "icon-treasure", P::Growth, 1, feature<UIFaBaoPopup>(), {}},
        {"UIShuXingFeiSheng", "飞升", "fx-levelup", P::Growth, 2, feature<UIFeiShengPopup>(), {}},
        {"UIShuXingChengHao", "称号", "icon-title", P::Growth, 3, feature<UIChengHaoPopup>(), {}},
        // --- the head panel ---
        {"tBtnHead", "更换头像", "", P::Head, 0, feature<UITouXiangPopup>(), {}},
        {"tBtnName", "修改姓名", "", P::Head, 1, feature<UIGaiMingPopup>(), {}},
    };
}

}  // namespace

const CityButtonTable& cityButtonTable() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CityButtonTable table = makeTable();
    return table;
}

}  // namespace xiyou
