// The main city as built: the city view with its buttons, the layer shown in
// both views (head panel, map name, bottom bar), the idle map's world and the
// popups of this screen.
#include <algorithm>
#include <string>

#include "battle/AttakSceneYeWai.h"
#include "battle/CombatantTemplate.h"
#include "city/ComingSoonPopup.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/HuanYingPanel.h"
#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "city/YinSiPopup.h"
#include "flow/Game.h"
#include "flow/UiBuilder.h"
#include "overworld/Joystick.h"
#include "overworld/Player01.h"
#include "rules/tables/Companions.h"

namespace xiyou {

namespace {
constexpr Color kGold{255, 214, 102, 255};
constexpr Color kCream{255, 244, 220, 255};

}  // namespace

std::string MapZhuCheng::touXiangArt(int index) {
    // Pet heads 1..90: the pets of the catalogue in turn.
    if (index < 0) return std::string(heroTemplate().art);
    const CompanionRow& pet = cwdata[static_cast<std::size_t>(index) % cwdata.size()];
    const CombatantTemplate* t = petTemplate(pet.rs);
    return t ? std::string(t->art) : std::string(heroTemplate().art);
}

Button& MapZhuCheng::cityButton(Node& parent, const std::string& name, const std::string& text,
                                const std::string& icon, Vec2 pos, Vec2 size,
                                void (MapZhuCheng::*fn)()) {
    Button& b = iconButton(parent, name, text, icon, pos, size);
    b.signalPressed.connect(guard(), [this, fn] { (this->*fn)(); });
    return b;
}

Button& MapZhuCheng::soonButton(Node& parent, const std::string& name, const std::string& text,
                                const std::string& icon, Vec2 pos, Vec2 size,
                                const std::string& feature) {
    Button& b = iconButton(parent, name, text, icon, pos, size);
    b.signalPressed.connect(guard(), [this, feature] { comingSoon_->open(feature); });
    return b;
}

Button& MapZhuCheng::iconButton(Node& parent, const std::string& name, const std::string& text,
                                const std::string& icon, Vec2 pos, Vec2 size) {
    // A round medallion with the icon, its caption on a ribbon below.
    const double d = std::min(size.x, size.y - 14);
    auto& b = ui::button(parent, name, text, {pos.x + (size.x - d) / 2, pos.y}, {d, d},
                         ButtonStyle::Icon);
    b.icon = icon;
    b.fontSize = 13;
    if (!icon.empty()) {
        auto& cap = ui::label(parent, name + "Caption", text, {pos.x - 6, pos.y + d - 6},
                              {size.x + 12, 18}, 12);
        cap.align = Align::Center;
        cap.color = kCream;
        cap.bold = true;
    }
    return b;
}

// ---------------------------------------------------------------- the city view

void MapZhuCheng::buildCityLayer() {
    cityLayer_ = &add<Node>("ZhuChengLayer");
    Node& c = *cityLayer_;
    ui::backdrop(c, "bg-city");
    auto& hero = ui::sprite(c, "sprCityHero", std::string(heroTemplate().art), {180, 452}, {64, 64});
    attachWiggle(hero, game_.loop, 0.03, 2.0);
    // The city's name on the palace's board.
    auto& title = ui::label(c, "lblZhuChengTitle", "长安城", {130, 187}, {100, 22}, 15);
    title.align = Align::Center;
    title.color = kGold;
    title.bold = true;

    // Activities on the left, by the town's buildings.
    const Vec2 big{62, 66};
    soonButton(c, "btnHuoDong", "活动", "icon-task", {8, 112}, big, "每日活动");
    soonButton(c, "btnShiJieBOSS", "世界BOSS", "icon-boss", {8, 182}, big, "世界BOSS");
    soonButton(c, "btnWuShenTan", "武神塔", "icon-tower", {8, 252}, big, "武神塔");
    soonButton(c, "btnPaiHangBang", "排行榜", "icon-rank", {8, 322}, big, "排行榜");
    soonButton(c, "UIShuXingYunCunDang", "云存档", "icon-cloud", {8, 392}, big, "云存档");

    // Services on the right.
    const Vec2 small{54, 58};
    soonButton(c, "btnYouJian", "邮件", "icon-mail", {300, 100}, small, "邮件");
    soonButton(c, "btnLiPinMa", "礼品码", "icon-gift", {300, 160}, small, "礼品码");
    soonButton(c, "btnTuJian", "图鉴", "icon-handbook", {300, 220}, small, "装备图鉴");
    cityButton(c, "btnGongLue", "攻略", "icon-exp", {300, 280}, small,
               &MapZhuCheng::_on_btnGongLue_pressed);
    soonButton(c, "btnChengJiu", "成就", "icon-achieve", {300, 340}, small, "成就");
    soonButton(c, "btnShangDian", "商店", "icon-shop", {300, 400}, small, "商店");
    auto& ys = ui::button(c, "btnYSCL", "隐私政策", {280, 470}, {76, 24}, ButtonStyle::Plain);
    ys.fontSize = 12;
    ys.signalPressed.connect(guard(), [this] { _on_btnYSCL_pressed(); });

    // The hero's growth, in a row above the bottom bar.
    auto& row = ui::panel(c, "pnlChengZhang", {8, 500}, {344, 68}, PanelStyle::Dark);
    const char* names[] = {"UIShuXingJiNeng", "UIShuXingFaBao", "UIShuXingFeiSheng",
                           "UIShuXingChengHao"};
    const char* texts[] = {"技能", "法宝", "飞升", "称号"};
    const char* icons[] = {"icon-skill", "icon-treasure", "fx-levelup", "icon-title"};
    const char* features[] = {"技能升级", "法宝升级", "飞升", "称号"};
    for (int i = 0; i < 4; ++i) {
        soonButton(row, names[i], texts[i], icons[i], {22.0 + i * 82, 3}, {56, 62}, features[i]);
    }
}

// ---------------------------------------------------------------- shown in both views

void MapZhuCheng::buildHeadPanel(Node& parent) {
    auto& head = ui::panel(parent, "HeadPanel", {6, 6}, {236, 82}, PanelStyle::Dark);
    auto& frame = ui::panel(head, "pnlTouXiang", {6, 6}, {70, 70}, PanelStyle::Frame);
    frame.radius = 35;
    ui::sprite(head, "sprTouXiang", std::string(heroTemplate().art), {41, 41}, {60, 60});
    auto& headBtn = ui::button(head, "tBtnHead", "", {6, 6}, {70, 70}, ButtonStyle::Plain);
    headBtn.signalPressed.connect(guard(), [this] { comingSoon_->open("更换头像"); });

    auto& name = ui::label(head, "lblName", "小虾米", {84, 6}, {110, 24}, 17);
    name.color = kGold;
    name.bold = true;
    auto& rename = ui::button(head, "tBtnName", "改名", {188, 6}, {42, 24}, ButtonStyle::Plain);
    rename.fontSize = 12;
    rename.signalPressed.connect(guard(), [this] { comingSoon_->open("修改姓名"); });
    auto& level = ui::label(head, "lblDengJi", "0级", {84, 32}, {60, 20}, 14);
    level.color = kCream;
    auto& power = ui::label(head, "lblZhanLi", "战力 0", {144, 32}, {90, 20}, 14);
    power.color = {255, 170, 90, 255};
    auto& offline = ui::label(head, "lblLiXianShuoMing", "", {84, 54}, {150, 20}, 12);
    offline.color = {180, 230, 255, 255};
}

void MapZhuCheng::buildMainLayer() {
    mainLayer_ = &add<Node>("MainLayer");
    mainLayer_->zIndex = 20;
    Node& m = *mainLayer_;
    buildHeadPanel(m);

    auto& banner = ui::panel(m, "pnlMapName", {246, 50}, {108, 28}, PanelStyle::Dark);
    banner.mouseFilterStop = false;
    auto& mapName = ui::label(m, "lblMapName", "主城", {246, 50}, {108, 28}, 15);
    mapName.align = Align::Center;
    mapName.color = kGold;
    mapName.bold = true;

    auto& bar = ui::panel(m, "pnlDiBu", {0, 572}, {360, 68}, PanelStyle::Frame);
    bar.radius = 0;
    const Vec2 b{56, 62};
    auto x = [](int i) { return 4.0 + i * 59; };
    cityButton(bar, "btnHome", "主城", "icon-back", {x(0), 4}, b, &MapZhuCheng::_on_btnHome_pressed);
    cityButton(bar, "btnGuaJi", "挂机", "icon-map", {x(1), 4}, b,
               &MapZhuCheng::_on_btnGuaJi_pressed);
    soonButton(bar, "btnShuXing", "属性", "icon-attr", {x(2), 4}, b, "人物属性");
    soonButton(bar, "btnItem", "背包", "icon-bag", {x(3), 4}, b, "背包");
    soonButton(bar, "btnLingShou", "灵兽", "icon-pet", {x(4), 4}, b, "灵兽");
    soonButton(bar, "btnHuoBan", "伙伴", "icon-partner", {x(5), 4}, b, "伙伴");
}

void MapZhuCheng::applyHeadPortrait() {
    // The stored portrait (an index as text); empty, unreadable or beyond the
    // 90 heads keeps the default portrait.
    const std::string& uhead = game_.ggInfo.playerData.uhead;
    if (uhead.empty()) return;
    int index = -1;
    try {
        std::size_t used = 0;
        index = std::stoi(uhead, &used);
        if (used != uhead.size()) index = -1;
    } catch (const std::exception&) {
        index = -1;
    }
    if (index < 0 || index >= kTouXiangCount) return;
    mainLayer_->get<Node>("HeadPanel").get<Sprite>("sprTouXiang").art = touXiangArt(index);
}

// ---------------------------------------------------------------- the idle map

void MapZhuCheng::buildIdleMap() {
    guaJi_ = &add<Node>("GuaJi");
    guaJi_->zIndex = -10;
    world_ = &guaJi_->add<Node>("GuaJiWorld");
    camera_ = &world_->add<Camera>("Camera2D");
    camera_->viewSize = {GgInfo::ScreenWidth, GgInfo::ScreenHeight};
    world_->camera = camera_;
    backgrounds_ = scenery_.build(*world_);

    followers_ = &world_->add<Node>("GenSui");
    followers_->zIndex = 5;
    hero_ = &world_->add<Player01>(game_, "Player01");
    hero_->zIndex = 6;
    const MapRow& first = mapdata[0];
    hero_->position = {backgrounds_[0]->position.x + first.sx,
                       backgrounds_[0]->position.y + first.sy};
    camera_->center = hero_->position;
    buildFollowers();

    battle_ = &world_->add<AttakSceneYeWai>(game_);
    battle_->name = "AttakSceneYeWai";
    battle_->zIndex = 20;
    battle_->position = kBattleParking;
    battle_->visible = false;

    joystick_ = &guaJi_->add<Joystick>("Joystick");
    joystick_->position = {70, 496};
    joystick_->zIndex = 10;
}

void MapZhuCheng::buildFollowers() {
    // The deployed companions walk behind the hero: partners of war slots 2
    // and 3, pets of war slots 1 and 2 (the team the battle builds first).
    GgInfo& gg = game_.ggInfo;
    auto add = [this](const CombatantTemplate* t) {
        if (!t || followers_->children().size() >= 4) return;
        auto& s = followers_->add<Sprite>("GenSui" + std::to_string(followers_->children().size()),
                                          std::string(t->art), Vec2{t->size * 0.8, t->size * 0.8});
        s.position = hero_->position - Vec2{20, 20};
    };
    for (int slot : {2, 3}) {
        const int i = gg.GetWarPlayerIndex(slot);
        if (i >= 0 && i < static_cast<int>(hbdata.size())) {
            add(partnerTemplate(hbdata[static_cast<std::size_t>(i)].rs));
        }
    }
    for (int slot : {1, 2}) {
        const int i = gg.GetWarPetIndex(slot);
        if (i >= 0 && i < static_cast<int>(cwdata.size())) {
            add(petTemplate(cwdata[static_cast<std::size_t>(i)].rs));
        }
    }
}

// ---------------------------------------------------------------- popups

void MapZhuCheng::buildPopups() {
    liXian_ = &add<LiXianPopup>();
    liXian_->btnLXClose().signalPressed.connect(guard(), [this] { _on_btnLXClose_pressed(); });
    huanYing_ = &add<HuanYingPanel>();
    huanYing_->btnCloseHuanYing().signalPressed.connect(guard(),
                                                        [this] { _on_btnCloseHuanYing_pressed(); });
    shouLing_ = &add<GuanQiaShouLingPopup>();
    shouLing_->btnGQSLIn().signalPressed.connect(guard(), [this] { _on_btnGQSLIn_pressed(); });
    shouLing_->btnGQSLClose().signalPressed.connect(guard(),
                                                    [this] { _on_btnGQSLClose_pressed(); });
    yinSi_ = &add<YinSiPopup>();
    comingSoon_ = &add<ComingSoonPopup>();
}

}  // namespace xiyou
