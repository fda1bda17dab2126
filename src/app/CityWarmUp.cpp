#include "app/CityWarmUp.h"

#include <algorithm>
#include <string>

#include "battle/CombatantTemplate.h"
#include "features/CityFeatures.h"
#include "flow/CityOverlay.h"
#include "flow/Game.h"
#include "flow/StartScreen.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

// The size of a medallion's place in each part of the city (the medallion is
// as wide as the place, its caption below it).
Vec2 placeSize(CityPlace place) {
    switch (place) {
        case CityPlace::Left:
            return {62, 66};
        case CityPlace::Right:
            return {54, 58};
        case CityPlace::Growth:
        case CityPlace::Bottom:
            return {56, 62};
        default:
            return {0, 0};
    }
}

// A piece of its own. Where a piece stands does not matter to the caches
// (its size and look do), so every piece stands inside the frame.
std::unique_ptr<Node> piece(const std::string& name) { return std::make_unique<Node>(name); }

// A medallion of the button table with its caption on the ribbon below, as
// the city lays them out.
std::unique_ptr<Node> medallion(const CityButtonRow& row) {
    const Vec2 size = placeSize(row.place);
    auto p = piece(row.name);
    const double d = std::min(size.x, size.y - 14);
    auto& b = ui::button(*p, row.name, row.caption, {20, 20}, {d, d}, ButtonStyle::Icon);
    b.icon = row.icon;
    b.fontSize = 13;
    if (!row.icon.empty()) {
        auto& cap = ui::label(*p, row.name + "Caption", row.caption, {20, 20 + d - 6},
                              {size.x + 12, 18}, 12);
        cap.align = Align::Center;
        cap.color = theme::kCream;
        cap.bold = true;
    }
    return p;
}

// A label in the look of `l` showing `text`.
std::unique_ptr<Node> labelLike(const Label& l, const std::string& text) {
    auto p = piece(l.name);
    auto& c = p->add<Label>(l.name, text, l.fontSize);
    c.position = {0, 0};
    c.size = l.size;
    c.scale = l.scale;
    c.color = l.color;
    c.align = l.align;
    c.vcenter = l.vcenter;
    c.wrap = l.wrap;
    c.outline = l.outline;
    c.outlineWidth = l.outlineWidth;
    c.outlineColor = l.outlineColor;
    c.bold = l.bold;
    return p;
}

}  // namespace

void CityWarmUp::addPickPieces(WarmUp& warm, Game& game) {
    // The pick dims both zone buttons in the frame of the tap.
    if (Screen* start = game.tree.currentScreen()) {
        for (const char* name : {"btnQu1", "btnQu2"}) {
            const auto* b = start->findAs<Button>(name);
            if (!b) continue;
            auto p = piece(name);
            auto& c = p->add<Button>(name, b->text, b->size);
            c.position = {0, 0};
            c.scale = b->scale;
            c.style = b->style;
            c.fontSize = b->fontSize;
            c.icon = b->icon;
            c.disabled = true;
            warm.add(std::move(p));
        }
    }
    // The cover's two lines come with it: their fonts opened at their sizes
    // (what they say is chosen as the cover comes).
    SceneChanger& changer = game.sceneChanger;
    for (const Label* l : {&changer.lblTipMsg(), &changer.lblTipMsg2()}) {
        warm.add(labelLike(*l, "……"));
    }
}

void CityWarmUp::addCityPieces(WarmUp& warm, const CityButtonTable& buttons, Node* overlay) {
    // The biggest piece first: the courtyard's still layer at the window's size.
    {
        auto p = piece("bg");
        ui::backdrop(*p, "bg-city");
        warm.add(std::move(p));
    }
    const std::string hero(heroTemplate().art);
    {
        auto p = piece("title");
        auto& title = ui::label(*p, "lblZhuChengTitle", "长安城", {130, 187}, {100, 22}, 15);
        title.align = Align::Center;
        title.color = theme::kGold;
        title.bold = true;
        ui::sprite(*p, "sprCityHero", hero, {180, 452}, {64, 64});
        warm.add(std::move(p));
    }
    for (const CityButtonRow& row : buttons) {
        if (placeSize(row.place).x > 0) warm.add(medallion(row));
        if (row.place == CityPlace::Hidden && row.name == "btnYSCL") {
            // The privacy link under the service column.
            auto p = piece(row.name);
            auto& ys =
                ui::button(*p, row.name, row.caption, {280, 470}, {76, 24}, ButtonStyle::Plain);
            ys.fontSize = 12;
            warm.add(std::move(p));
        }
    }
    {
        // The head panel as built, before the record fills it in: the
        // portrait's frame, the default portrait and name, the rename link,
        // the first level, the empty experience bar.
        auto p = piece("HeadPanel");
        auto& head = ui::panel(*p, "HeadPanel", {6, 6}, {236, 82}, PanelStyle::Dark);
        auto& frame = ui::panel(head, "pnlTouXiang", {6, 6}, {70, 70}, PanelStyle::Frame);
        frame.radius = 35;
        ui::sprite(head, "sprTouXiang", hero, {41, 41}, {60, 60});
        auto& name = ui::label(head, "lblName", "小虾米", {84, 6}, {110, 24}, 17);
        name.color = theme::kGold;
        name.bold = true;
        auto& rename = ui::button(head, "tBtnName", "改名", {188, 6}, {42, 24}, ButtonStyle::Plain);
        rename.fontSize = 12;
        auto& level = ui::label(head, "lblDengJi", "0级", {84, 32}, {60, 20}, 14);
        level.color = theme::kCream;
        // The lines the record fills in, with the glyphs they show.
        auto& power = ui::label(head, "lblZhanLi", "战力 0123456789", {144, 32}, {90, 20}, 14);
        power.color = theme::kPower;
        auto& offline = ui::label(head, "lblLiXianShuoMing", "离线经验:0123456789/分钟", {84, 54},
                                  {150, 20}, 12);
        offline.color = theme::kSky;
        auto& exp = head.add<ProgressBar>("pbJingYan", Vec2{146, 5});
        exp.position = {84, 74};
        exp.fillColor = theme::kGold;
        warm.add(std::move(p));
    }
    {
        auto p = piece("MapName");
        auto& mapName = ui::label(*p, "lblMapName", "主城", {246, 50}, {108, 28}, 15);
        mapName.align = Align::Center;
        mapName.color = theme::kGold;
        mapName.bold = true;
        warm.add(std::move(p));
    }
    {
        auto p = piece("pnlDiBu");
        auto& bar = ui::panel(*p, "pnlDiBu", {0, 572}, {360, 68}, PanelStyle::Frame);
        bar.radius = 0;
        warm.add(std::move(p));
    }
    if (overlay) warm.addChildrenOf(*overlay);
}

CityWarmUp::CityWarmUp(Game& game, Renderer& renderer) : game_(game) {
    warm_ = std::make_unique<WarmUp>(renderer);
    addPickPieces(*warm_, game);
    addCityPieces(*warm_, cityButtonTable(),
                  game.tree.overlayLayer().findAs<CityOverlay>("CityOverlay"));
}

void CityWarmUp::idle(bool drew, bool hadInput, double room, double now) {
    if (!warm_) return;
    if (!dynamic_cast<StartScreen*>(game_.tree.currentScreen())) {
        // The city shows (or another screen): its caches are its own now.
        warm_.reset();
        return;
    }
    if (drew || hadInput) return;
    const double budget = std::min(kBudget, room - kMargin);
    if (budget > 0) warm_->step(budget, now);
}

}  // namespace xiyou
