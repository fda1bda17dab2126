// The main city as built: the city view with its buttons, the layer shown in
// both views (head panel, map name, bottom bar), the idle map's world and the
// popups of this screen; and the features of the button table, built on
// their first press. The only source of the city that knows the table's rows.
#include <algorithm>
#include <string>

#include "battle/AttakSceneYeWai.h"
#include "battle/CombatantTemplate.h"
#include "battle/PetLook.h"
#include "city/CityLook.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "hub/ComingSoonPopup.h"
#include "hub/HeadPortraits.h"
#include "overworld/Joystick.h"
#include "overworld/Player01.h"
#include "rules/tables/Companions.h"
#include "scene/FeaturePopup.h"
#include "scene/Shapes.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
using theme::kGold;
}  // namespace

std::string MapZhuCheng::touXiangArt(int index) {
    // Pet heads 1..90 of the art table, one creature each; else the hero.
    std::string key = touXiangArtKey(index);
    return key.empty() ? std::string(heroTemplate().art) : key;
}

void MapZhuCheng::buildButtons(Node& parent, CityPlace place) {
    for (const CityButtonRow& row : buttons_) {
        if (row.place != place) continue;
        Button& b = citylook::medallion(parent, row);
        const CityButtonRow* r = &row;
        b.signalPressed.connect(guard(), [this, r] { pressRow(*r); });
        if (row.badge) addBadgeDot(b, row);
    }
}

void MapZhuCheng::addBadgeDot(Button& b, const CityButtonRow& row) {
    // btnShuXing's dot is sprShuXingHongDian, UIShuXingJiNeng's sprUIShuXingJiNengHongDian.
    const std::string base = row.name.starts_with("btn") ? row.name.substr(3) : row.name;
    auto& dot = b.add<Shape>("spr" + base + "HongDian", ShapeType::Circle, Vec2{12, 12});
    dot.position = {b.size.x - 6, 6};
    dot.fill = theme::kBad;
    dot.visible = false;
    badges_.push_back({&row, &dot});
}

void MapZhuCheng::refreshBadges() {
    // Asking may add today's task entries: the task rules save them.
    for (const auto& [row, dot] : badges_) dot->visible = row->badge(game_);
}

// ---------------------------------------------------------------- the city view

void MapZhuCheng::buildCityLayer() {
    cityLayer_ = &add<Node>("ZhuChengLayer");
    Node& c = *cityLayer_;
    attachWiggle(citylook::courtyard(c), game_.loop, 0.03, 2.0);
    buildButtons(c, CityPlace::Left);
    buildButtons(c, CityPlace::Right);
    for (const CityButtonRow& row : buttons_) {
        if (row.place != CityPlace::Hidden || row.name != "btnYSCL") continue;
        const CityButtonRow* r = &row;
        citylook::privacyLink(c, row).signalPressed.connect(guard(), [this, r] { pressRow(*r); });
    }
    buildButtons(citylook::growthRow(c), CityPlace::Growth);
}

// ---------------------------------------------------------------- shown in both views

void MapZhuCheng::buildHeadPanel(Node& parent) {
    Node& head = citylook::headPanel(parent);
    head_ = &head;
    headView_ = citylook::recordView(head);
    // The portrait and the rename button are rows of the table (place Head).
    for (const CityButtonRow& r : buttons_) {
        if (r.place != CityPlace::Head) continue;
        if (auto* b = head.findAs<Button>(r.name)) {
            const CityButtonRow* row = &r;
            b->signalPressed.connect(guard(), [this, row] { pressRow(*row); });
        }
    }
}

void MapZhuCheng::buildMainLayer() {
    mainLayer_ = &add<Node>("MainLayer");
    mainLayer_->zIndex = 20;
    Node& m = *mainLayer_;
    buildHeadPanel(m);
    citylook::mapName(m);
    Node& bar = citylook::bottomBar(m);
    buildButtons(bar, CityPlace::Bottom);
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
    recorder_ = std::make_unique<ReplayRecorder>(game_);
    battle_->recorder = recorder_.get();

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
    shouLing_->btnHuiFang().signalPressed.connect(guard(),
                                                  [this] { openFeature("HuiFangShouLing"); });
    shouLing_->btnGQSLClose().signalPressed.connect(guard(),
                                                    [this] { _on_btnGQSLClose_pressed(); });
    comingSoon_ = &add<ComingSoonPopup>();
}

// ---------------------------------------------------------------- the table's features

void MapZhuCheng::pressRow(const CityButtonRow& row) {
    if (row.action) {
        row.action(*this);
    } else if (row.feature) {
        openFeature(row.name);
    } else {
        comingSoon_->open(row.caption);
    }
}

FeaturePopup& MapZhuCheng::buildFeature(const CityButtonRow& row) {
    auto it = features_.find(row.name);
    if (it != features_.end()) return *it->second;
    std::unique_ptr<FeaturePopup> made = row.feature(context_, *this);
    FeaturePopup& p = static_cast<FeaturePopup&>(addChild(std::move(made)));
    p.signalMsg.connect(guard(), [this](const std::string& t, double w) { ShowTipMsg(t, w); });
    features_[row.name] = &p;
    return p;
}

FeaturePopup* MapZhuCheng::openFeature(const std::string& buttonName) {
    for (const CityButtonRow& row : buttons_) {
        if (row.name != buttonName || !row.feature) continue;
        FeaturePopup& p = buildFeature(row);
        p.open();
        return &p;
    }
    return nullptr;
}

FeaturePopup* MapZhuCheng::openFeature(FeatureId id) {
    if (id == FeatureId::None) return nullptr;
    for (const CityButtonRow& row : buttons_) {
        if (row.id == id) return openFeature(row.name);
    }
    return nullptr;
}

FeaturePopup* MapZhuCheng::builtFeature(const std::string& buttonName) const {
    auto it = features_.find(buttonName);
    return it == features_.end() ? nullptr : it->second;
}

void MapZhuCheng::buildAllFeatures() {
    for (const CityButtonRow& row : buttons_) {
        if (row.feature) buildFeature(row);
    }
}

}  // namespace xiyou
