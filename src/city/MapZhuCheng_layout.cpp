// The main city as built: the city view with its buttons, the layer shown in
// both views (head panel, map name, bottom bar), the idle map's world and the
// popups of this screen.
#include <algorithm>
#include <string>

#include "battle/AttakSceneYeWai.h"
#include "battle/CombatantTemplate.h"
#include "battle/PetLook.h"
#include "city/CityButtons.h"
#include "city/ComingSoonPopup.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "overworld/Joystick.h"
#include "overworld/Player01.h"
#include "rules/tables/Companions.h"
#include "scene/FeaturePopup.h"
#include "scene/Shapes.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
using theme::kCream;
using theme::kGold;

// Where the buttons of each place stand, by slot.
struct PlaceLayout {
    Vec2 origin;
    Vec2 step;
    Vec2 size;
};
PlaceLayout layoutOf(CityPlace place) {
    switch (place) {
        case CityPlace::Left:  // activities, by the town's buildings
            return {{8, 112}, {0, 70}, {62, 66}};
        case CityPlace::Right:  // services
            return {{300, 100}, {0, 60}, {54, 58}};
        case CityPlace::Growth:  // inside the growth row
            return {{22, 3}, {82, 0}, {56, 62}};
        case CityPlace::Bottom:  // inside the bottom bar
            return {{4, 4}, {59, 0}, {56, 62}};
        default:
            return {{0, 0}, {0, 0}, {0, 0}};
    }
}
}  // namespace

std::string MapZhuCheng::touXiangArt(int index) {
    // Pet heads 1..90 of the art table, one creature each.
    if (index < 0 || index >= kTouXiangCount) return std::string(heroTemplate().art);
    return "head-" + std::to_string(index + 1);
}

void MapZhuCheng::buildButtons(Node& parent, CityPlace place) {
    const PlaceLayout at = layoutOf(place);
    for (const CityButtonRow& row : buttons_) {
        if (row.place != place) continue;
        const Vec2 pos = at.origin + at.step * row.slot;
        Button& b = iconButton(parent, row.name, row.caption, row.icon, pos, at.size);
        const CityButtonRow* r = &row;
        b.signalPressed.connect(guard(), [this, r] { pressRow(*r); });
    }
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
    auto& hero =
        ui::sprite(c, "sprCityHero", std::string(heroTemplate().art), {180, 452}, {64, 64});
    attachWiggle(hero, game_.loop, 0.03, 2.0);
    // The city's name on the palace's board.
    auto& title = ui::label(c, "lblZhuChengTitle", "长安城", {130, 187}, {100, 22}, 15);
    title.align = Align::Center;
    title.color = kGold;
    title.bold = true;

    buildButtons(c, CityPlace::Left);
    buildButtons(c, CityPlace::Right);
    // The privacy policy, a plain link under the service column.
    for (const CityButtonRow& row : buttons_) {
        if (row.place != CityPlace::Hidden || row.name != "btnYSCL") continue;
        auto& ys = ui::button(c, row.name, row.caption, {280, 470}, {76, 24}, ButtonStyle::Plain);
        ys.fontSize = 12;
        const CityButtonRow* r = &row;
        ys.signalPressed.connect(guard(), [this, r] { pressRow(*r); });
    }

    // The hero's growth, in a row above the bottom bar.
    auto& row = ui::panel(c, "pnlChengZhang", {8, 500}, {344, 68}, PanelStyle::Dark);
    buildButtons(row, CityPlace::Growth);
}

// ---------------------------------------------------------------- shown in both views

void MapZhuCheng::buildHeadPanel(Node& parent) {
    auto& head = ui::panel(parent, "HeadPanel", {6, 6}, {236, 82}, PanelStyle::Dark);
    auto& frame = ui::panel(head, "pnlTouXiang", {6, 6}, {70, 70}, PanelStyle::Frame);
    frame.radius = 35;
    ui::sprite(head, "sprTouXiang", std::string(heroTemplate().art), {41, 41}, {60, 60});
    // The portrait and the rename button are rows of the table (place Head).
    auto headRow = [this](const std::string& name) -> const CityButtonRow* {
        for (const CityButtonRow& r : buttons_) {
            if (r.place == CityPlace::Head && r.name == name) return &r;
        }
        return nullptr;
    };
    auto& headBtn = ui::button(head, "tBtnHead", "", {6, 6}, {70, 70}, ButtonStyle::Plain);
    if (const CityButtonRow* r = headRow("tBtnHead")) {
        headBtn.signalPressed.connect(guard(), [this, r] { pressRow(*r); });
    }

    auto& name = ui::label(head, "lblName", "小虾米", {84, 6}, {110, 24}, 17);
    name.color = kGold;
    name.bold = true;
    auto& rename = ui::button(head, "tBtnName", "改名", {188, 6}, {42, 24}, ButtonStyle::Plain);
    rename.fontSize = 12;
    if (const CityButtonRow* r = headRow("tBtnName")) {
        rename.signalPressed.connect(guard(), [this, r] { pressRow(*r); });
    }
    auto& level = ui::label(head, "lblDengJi", "0级", {84, 32}, {60, 20}, 14);
    level.color = kCream;
    auto& power = ui::label(head, "lblZhanLi", "战力 0", {144, 32}, {90, 20}, 14);
    power.color = theme::kPower;
    auto& offline = ui::label(head, "lblLiXianShuoMing", "", {84, 54}, {150, 20}, 12);
    offline.color = theme::kSky;
    // Experience toward the next level.
    auto& exp = head.add<ProgressBar>("pbJingYan", Vec2{146, 5});
    exp.position = {84, 74};
    exp.fillColor = theme::kGold;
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
    buildButtons(bar, CityPlace::Bottom);
    // A red dot on the attributes button while a level-up is affordable.
    if (auto* sx = bar.findAs<Button>("btnShuXing")) {
        auto& dot = sx->add<Shape>("sprShuXingHongDian", ShapeType::Circle, Vec2{12, 12});
        dot.position = {sx->size.x - 6, 6};
        dot.fill = theme::kBad;
        dot.visible = false;
    }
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

void MapZhuCheng::rebuildFollowers() {
    // The team changed: the followers walk anew behind the hero.
    for (auto& [node, task] : glides_) game_.loop.cancel(task);
    glides_.clear();
    followers_->removeAllChildren();
    buildFollowers();
    followers_->visible = hero_->visible;
}

void MapZhuCheng::buildFollowers() {
    // The deployed companions walk behind the hero: partners of war slots 2
    // and 3, pets of war slots 1 and 2 (the team the battle builds first).
    GgInfo& gg = game_.ggInfo;
    int placed = 0;
    auto add = [this, &placed](const CombatantTemplate* t, Color tint) {
        if (!t || placed >= 4) return;
        auto& s = followers_->add<Sprite>("GenSui" + std::to_string(placed++), std::string(t->art),
                                          Vec2{t->size * 0.8, t->size * 0.8});
        s.position = hero_->position - Vec2{20, 20};
        s.tint = tint;
    };
    for (int slot : {2, 3}) {
        const int i = gg.GetWarPlayerIndex(slot);
        // Row 0 is the hero himself, who walks ahead, not behind.
        if (i > 0) add(partnerTemplateOfRow(i), Color::white());
    }
    for (int slot : {1, 2}) {
        const int i = gg.GetWarPetIndex(slot);
        if (i >= 0 && i < static_cast<int>(cwdata.size())) {
            // A re-rolled pet walks in its colour, as it fights.
            add(petTemplateOfRow(i),
                petTint(gg, cwdata[static_cast<std::size_t>(i)].name).value_or(Color::white()));
        }
    }
}

// ---------------------------------------------------------------- popups

void MapZhuCheng::buildPopups() {
    liXian_ = &add<LiXianPopup>();
    liXian_->btnLXClose().signalPressed.connect(guard(), [this] { _on_btnLXClose_pressed(); });
    shouLing_ = &add<GuanQiaShouLingPopup>();
    shouLing_->btnGQSLIn().signalPressed.connect(guard(), [this] { _on_btnGQSLIn_pressed(); });
    shouLing_->btnGQSLClose().signalPressed.connect(guard(),
                                                    [this] { _on_btnGQSLClose_pressed(); });
    comingSoon_ = &add<ComingSoonPopup>();
}

}  // namespace xiyou
