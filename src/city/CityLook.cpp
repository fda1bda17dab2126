/*
 * Lays out the city screen: the courtyard, the medallion buttons, the head panel and the bars that
 * hold buttons. Button rows name a place and a slot, which layoutOf turns into coordinates
 * relative to the parent node. The head panel is built once with placeholder texts; recordView
 * then finds its changing parts by name, and showRecord writes the player's figures into them.
 */
#include "city/CityLook.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "battle/CombatantTemplate.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "scene/Theme.h"
#include "scene/UiBuilder.h"
#include "scene/Widgets.h"

namespace xiyou::citylook {

using theme::kCream;
using theme::kGold;

// Gives the first slot's origin, the step between slots and the slot size, in that order. Left
// slot 2 lands at x 8 and y 112 + 2 * 70 = 252. The growth row has width for four slots and the
// bottom bar for six; a further slot would pass the panel's right edge.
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

Button& medallion(Node& parent, const std::string& name, const std::string& text,
                  const std::string& icon, Vec2 pos, Vec2 size) {
    // The button is a square that leaves 14 units of height for the caption. A 62 by 66 slot gives
    // d = 52, set 5 units in from the left to centre it.
    const double d = std::min(size.x, size.y - 14);
    auto& b = ui::button(parent, name, text, {pos.x + (size.x - d) / 2, pos.y}, {d, d},
                         ButtonStyle::Icon);
    b.icon = icon;
    b.fontSize = 13;
    // The separate caption is added only when there is an icon. It starts 6 units above the
    // button's lower edge and reaches 6 units past the slot on both sides.
    if (!icon.empty()) {
        auto& cap = ui::label(parent, name + "Caption", text, {pos.x - 6, pos.y + d - 6},
                              {size.x + 12, 18}, 12);
        cap.align = Align::Center;
        cap.color = kCream;
        cap.bold = true;
    }
    return b;
}

Button& medallion(Node& parent, const CityButtonRow& row) {
    const PlaceLayout at = layoutOf(row.place);
    return medallion(parent, row.name, row.caption, row.icon, at.origin + at.step * row.slot,
                     at.size);
}

Sprite& courtyard(Node& parent) {
    ui::backdrop(parent, "bg-city");
    auto& hero =
        ui::sprite(parent, "sprCityHero", std::string(heroTemplate().art), {180, 452}, {64, 64});
    auto& title = ui::label(parent, "lblZhuChengTitle", "长安城", {130, 187}, {100, 22}, 15);
    title.align = Align::Center;
    title.color = kGold;
    title.bold = true;
    return hero;
}

// Sits at a fixed spot; the row supplies only its name and caption, not its place or slot.
Button& privacyLink(Node& parent, const CityButtonRow& row) {
    auto& ys = ui::button(parent, row.name, row.caption, {280, 470}, {76, 24}, ButtonStyle::Plain);
    ys.fontSize = 12;
    return ys;
}

Node& growthRow(Node& parent) {
    return ui::panel(parent, "pnlChengZhang", {8, 500}, {344, 68}, PanelStyle::Dark);
}

// The names of the three record labels and of the progress bar, and their types, must stay in step
// with recordView, which looks them up.
Node& headPanel(Node& parent) {
    auto& head = ui::panel(parent, "HeadPanel", {6, 6}, {236, 82}, PanelStyle::Dark);
    auto& frame = ui::panel(head, "pnlTouXiang", {6, 6}, {70, 70}, PanelStyle::Frame);
    // Half of the 70 unit side, which makes the frame a circle; the portrait's 41 is the frame's
    // centre, 6 + 35.
    frame.radius = 35;
    ui::sprite(head, "sprTouXiang", std::string(heroTemplate().art), {41, 41}, {60, 60});
    ui::button(head, "tBtnHead", "", {6, 6}, {70, 70}, ButtonStyle::Plain);
    auto& name = ui::label(head, "lblName", "小虾米", {84, 6}, {110, 24}, 17);
    name.color = kGold;
    name.bold = true;
    auto& rename = ui::button(head, "tBtnName", "改名", {188, 6}, {42, 24}, ButtonStyle::Plain);
    rename.fontSize = 12;
    auto& level = ui::label(head, "lblDengJi", "0级", {84, 32}, {60, 20}, 14);
    level.color = kCream;
    auto& power = ui::label(head, "lblZhanLi", "战力 0", {144, 32}, {90, 20}, 14);
    power.color = theme::kPower;
    auto& offline = ui::label(head, "lblLiXianShuoMing", "", {84, 54}, {150, 20}, 12);
    offline.color = theme::kSky;
    // Experience toward the next level.
    auto& exp = head.add<ProgressBar>("pbJingYan", Vec2{146, 5});
    exp.position = {84, 74};
    exp.fillColor = kGold;
    return head;
}

namespace {
// A label's text as a whole number between two texts, written into the text
// it has: the head panel refreshes at every change of the record.
void showWhole(Label& label, std::string_view before, std::int64_t n, std::string_view after) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits.
    // No terminator is written; end marks where the digits stop.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string& t = label.text;
    t.assign(before);
    t.append(digits, end);
    t.append(after);
}
}  // namespace

// The pointers refer to children of head, so a kept view must not outlive them. Keeping one spares
// the lookups by name at each refresh.
RecordView recordView(Node& head) {
    return {&head.get<Label>("lblLiXianShuoMing"), &head.get<Label>("lblZhanLi"),
            &head.get<Label>("lblDengJi"), &head.get<ProgressBar>("pbJingYan")};
}

void showRecord(Node& head, const GgInfo& gg, const Ggjy& jy) {
    showRecord(recordView(head), gg, jy);
}

void showRecord(const RecordView& view, const GgInfo& gg, const Ggjy& jy) {
    showWhole(*view.offline, "离线经验:", toInt64(gg.GetShouLingJingYan() * 6), "/分钟");
    showWhole(*view.power, "战力 ", toInt64(gg.GetZhanLiZhi()), "");
    showWhole(*view.level, "", toInt64(gg.GetPlayerDJ()), "级");
    const double need = wholePart(jy.GetPlayerJingYan(gg.playerData.dj));
    ProgressBar& exp = *view.exp;
    // A need of zero or less becomes 1, so the bar keeps a positive maximum and the clamp below a
    // valid range. With 150 experience and a need of 100, the bar shows 100.
    exp.maxValue = need > 0 ? need : 1;
    exp.value = std::clamp(gg.playerData.jy, 0.0, exp.maxValue);
}

Node& mapName(Node& parent) {
    auto& banner = ui::panel(parent, "pnlMapName", {246, 50}, {108, 28}, PanelStyle::Dark);
    // Lets the mouse through the banner to what lies beneath it.
    banner.mouseFilterStop = false;
    auto& name = ui::label(parent, "lblMapName", "主城", {246, 50}, {108, 28}, 15);
    name.align = Align::Center;
    name.color = kGold;
    name.bold = true;
    // Returns the label rather than the banner, so the caller can change the map's name.
    return name;
}

Node& bottomBar(Node& parent) {
    auto& bar = ui::panel(parent, "pnlDiBu", {0, 572}, {360, 68}, PanelStyle::Frame);
    bar.radius = 0;
    return bar;
}

}  // namespace xiyou::citylook
