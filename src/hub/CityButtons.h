#pragma once
// The table of the main city's buttons. Each row names the control, its
// caption and icon, where it stands, and what it opens: a feature popup
// (built on first press by `feature`, kept and reopened after), or an action
// of the city itself. A row with neither opens the coming-soon panel. A row
// with a badge shows a red dot on its button while the badge holds.
// The rows are the wiring's (features/CityFeatures.cpp); the city only lays
// them out and calls them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xiyou {

class CityHost;
class FeaturePopup;
class Game;
struct FeatureContext;

// The features of the button table, as one screen asks the host for another:
// by a typed identifier, never by the text of a button's name.
enum class FeatureId {
    None,
    ShuXing,
    Item,
    LingShou,
    HuoBan,
    HuoDong,
    ShiJieBOSS,
    ZhuaGui,
    BaoTu,
    LianDanLu,
    WuShenTan,
    PaiHangBang,
    YunCunDang,
    YouJian,
    LiPinMa,
    TuJian,
    GongLue,
    ChengJiu,
    ShangDian,
    YSCL,
    DiaoYu,
    JiNeng,
    FaBao,
    FeiSheng,
    ChengHao,
    TouXiang,
    GaiMing,
    HuiFangShouLing,
    HuiFangWuShenTa,
    HuiFangShiJieBOSS,
    HuiFangView,
};

// Where a button stands: the activity column on the left, the service
// column on the right, the growth row above the bottom bar, the bottom bar,
// the head panel (portrait and rename), the idle map's stage panel.
enum class CityPlace { Left, Right, Growth, Bottom, Head, Hidden };

using FeatureFactory = std::function<std::unique_ptr<FeaturePopup>(FeatureContext&, CityHost&)>;
using CityAction = std::function<void(CityHost&)>;
// Whether the screen behind a button has something for the player now
// (a reward to claim, an upgrade they can pay for): the button's red dot.
// Asked again whenever a saved structure changed.
using CityBadge = std::function<bool(Game&)>;

struct CityButtonRow {
    std::string name;
    std::string caption;
    std::string icon;
    CityPlace place = CityPlace::Hidden;
    int slot = 0;  // order within its place
    FeatureFactory feature;
    CityAction action;
    CityBadge badge;
    FeatureId id = FeatureId::None;  // how other screens ask for this row's feature
};

using CityButtonTable = std::vector<CityButtonRow>;

}  // namespace xiyou
