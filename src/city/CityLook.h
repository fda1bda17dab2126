#pragma once
// CityLook: the still parts of the main city as they look, built without
// their wiring. The city builds itself from these and connects the buttons;
// the shell's warm-up builds the same parts off the window before the zone
// is picked, so the city's first frame finds them drawn. One place for the
// sizes, styles and texts of both.
#include <string>

#include "hub/CityButtons.h"
#include "scene/Button.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace xiyou {
class GgInfo;
class Ggjy;
class Label;
class ProgressBar;
}  // namespace xiyou

namespace xiyou::citylook {

// Where the medallions of a place stand, by slot, and how big each one's
// place is (the medallion as wide as its place, its caption below it).
struct PlaceLayout {
    Vec2 origin;
    Vec2 step;
    Vec2 size;
};
PlaceLayout layoutOf(CityPlace place);
// The place's size is zero for rows that stand in no column (head, hidden).
inline bool laidOut(CityPlace place) { return layoutOf(place).size.x > 0; }

// A round medallion with the icon, its caption on a ribbon below.
Button& medallion(Node& parent, const std::string& name, const std::string& text,
                  const std::string& icon, Vec2 pos, Vec2 size);
// The row's medallion at its slot of its place.
Button& medallion(Node& parent, const CityButtonRow& row);

// The courtyard: its backdrop, the hero standing in it and the city's name on
// the palace's board. Returns the hero.
Sprite& courtyard(Node& parent);
// The privacy policy, a plain link under the service column.
Button& privacyLink(Node& parent, const CityButtonRow& row);
// The panel of the growth row, above the bottom bar.
Node& growthRow(Node& parent);

// The head panel as built, before the record fills it in: the portrait's
// frame, the default portrait and name, the rename link (`tBtnName`), the
// portrait's button (`tBtnHead`), level, power, offline experience and the
// experience bar.
Node& headPanel(Node& parent);
// The head panel's lines and bar from the record: offline experience, power,
// level and the experience toward the next level.
void showRecord(Node& head, const GgInfo& gg, const Ggjy& jy);
// The same for a panel whose figures were found once (the city refreshes its
// head panel at every change of the record).
struct RecordView {
    Label* offline = nullptr;
    Label* power = nullptr;
    Label* level = nullptr;
    ProgressBar* exp = nullptr;
};
RecordView recordView(Node& head);
void showRecord(const RecordView& view, const GgInfo& gg, const Ggjy& jy);
// The map's name on its banner.
Node& mapName(Node& parent);
// The bottom bar (its medallions are the rows of place Bottom).
Node& bottomBar(Node& parent);

}  // namespace xiyou::citylook
