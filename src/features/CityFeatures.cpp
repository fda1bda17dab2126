#include "features/CityFeatures.h"

#include <memory>

#include "city/CityHost.h"
#include "city/DiaoYuPopup.h"
#include "city/HuanYingPanel.h"
#include "flow/YinSiPopup.h"
#include "online/PaiHangBangPopup.h"
#include "online/YunCunDangPopup.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

namespace {

// A feature popup built with nothing but its constructor.
template <class T>
FeatureFactory plain() {
    return [](Game&, CityHost&) -> std::unique_ptr<FeaturePopup> { return std::make_unique<T>(); };
}

// A feature popup built from the game and the city it serves.
template <class T>
FeatureFactory feature() {
    return [](Game& game, CityHost& host) -> std::unique_ptr<FeaturePopup> {
        return std::make_unique<T>(game, host);
    };
}

CityButtonTable makeTable() {
    using P = CityPlace;
    return {
        // name, caption, icon, place, slot, feature, action
        // --- the bottom bar ---
        {"btnHome", "主城", "icon-back", P::Bottom, 0, {}, [](CityHost& c) { c.ZhuChengShow(); }},
        {"btnGuaJi", "挂机", "icon-map", P::Bottom, 1, {},
         [](CityHost& c) {
             if (!c.idleMapShown()) c.GuaJiShow();
         }},
        {"btnShuXing", "属性", "icon-attr", P::Bottom, 2, {}, {}},
        {"btnItem", "背包", "icon-bag", P::Bottom, 3, {}, {}},
        {"btnLingShou", "灵兽", "icon-pet", P::Bottom, 4, {}, {}},
        {"btnHuoBan", "伙伴", "icon-partner", P::Bottom, 5, {}, {}},
        // --- activities, on the left ---
        {"btnHuoDong", "活动", "icon-task", P::Left, 0, {}, {}},
        {"btnShiJieBOSS", "世界BOSS", "icon-boss", P::Left, 1, {}, {}},
        {"btnWuShenTan", "武神塔", "icon-tower", P::Left, 2, {}, {}},
        {"btnPaiHangBang", "排行榜", "icon-rank", P::Left, 3, feature<PaiHangBangPopup>(), {}},
        {"UIShuXingYunCunDang", "云存档", "icon-cloud", P::Left, 4, feature<YunCunDangPopup>(), {}},
        // --- services, on the right ---
        {"btnYouJian", "邮件", "icon-mail", P::Right, 0, {}, {}},
        {"btnLiPinMa", "礼品码", "icon-gift", P::Right, 1, {}, {}},
        {"btnTuJian", "图鉴", "icon-handbook", P::Right, 2, {}, {}},
        {"btnGongLue", "攻略", "icon-exp", P::Right, 3, plain<HuanYingPanel>(), {}},
        {"btnChengJiu", "成就", "icon-achieve", P::Right, 4, {}, {}},
        {"btnShangDian", "商店", "icon-shop", P::Right, 5, {}, {}},
        {"btnYSCL", "隐私政策", "", P::Hidden, 0, plain<YinSiPopup>(), {}},
        {"DiaoYuPopup", "钓鱼", "icon-fish", P::Hidden, 0, feature<DiaoYuPopup>(), {}},
        // --- the hero's growth ---
        {"UIShuXingJiNeng", "技能", "icon-skill", P::Growth, 0, {}, {}},
        {"UIShuXingFaBao", "法宝", "icon-treasure", P::Growth, 1, {}, {}},
        {"UIShuXingFeiSheng", "飞升", "fx-levelup", P::Growth, 2, {}, {}},
        {"UIShuXingChengHao", "称号", "icon-title", P::Growth, 3, {}, {}},
        // --- the head panel ---
        {"tBtnHead", "更换头像", "", P::Head, 0, {}, {}},
        {"tBtnName", "修改姓名", "", P::Head, 1, {}, {}},
    };
}

}  // namespace

const CityButtonTable& cityButtonTable() {
    static const CityButtonTable table = makeTable();
    return table;
}

}  // namespace xiyou
