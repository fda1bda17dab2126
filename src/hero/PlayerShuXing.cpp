/*
 * Shows the player's attributes and lets points be moved on a working copy before they are kept.
 * loadFromRecord() copies the record into pending_ and loaded_; the + and - buttons change
 * pending_, and savePending() hands it back through keepAttributes. refresh() puts the pending
 * values into the shared GgInfo's temp fields and shows the stats it gets for them. loaded_
 * remembers what the copy was taken from, so that after another popup closes, a replaced record
 * can be told from one whose editing may go on.
 */
#include "hero/PlayerShuXing.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "battle/CombatantTemplate.h"
#include "hub/CityHost.h"
#include "hub/ComingSoonPopup.h"
#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "rules/tables/Titles.h"
#include "scene/Shapes.h"
#include "scene/UiBuilder.h"
#include "scene/UiTable.h"

namespace xiyou {

namespace {

// Whole values are printed digit by digit because {:g} keeps six significant digits and would turn
// 1234567 into 1.23457e+06. A fraction such as 12.5 goes through {:g} and stays 12.5.
std::string num(double v) {
    return v == wholePart(v) ? digitsOf(toInt64(v)) : fmt::format("{:g}", v);
}

struct AttributeRow {
    const char* caption;
    const char* jia;
    const char* jian;
    const char* value;
};
// A row's index is the attribute number that the press handlers and pendingOf() use, 0 for tz, 1
// for ll and 2 for nl, so the order here must match pendingOf().
constexpr std::array<AttributeRow, 3> kRows{{
    {"体质", "btnTiZhiJia", "btnTiZhiJian", "lblTiZhi"},
    {"力量", "btnLiLiangJia", "btnLiLiangJian", "lblLiLiang"},
    {"耐力", "btnNaiLiJia", "btnNaiLiJian", "lblNaiLi"},
}};

struct OtherButton {
    const char* name;   // this screen's button
    FeatureId feature;  // the city's feature it opens
    const char* caption;
    const char* icon;
};
// The order is the order on screen, left to right. The column width further down divides by a
// literal 5, so a change in the number of entries needs a change there too.
constexpr std::array<OtherButton, 5> kOthers{{
    {"btnSXJiNeng", FeatureId::JiNeng, "技能", "icon-skill"},
    {"btnSXFaBao", FeatureId::FaBao, "法宝", "icon-treasure"},
    {"btnSXFeiSheng", FeatureId::FeiSheng, "飞升", "fx-levelup"},
    {"btnSXChengHao", FeatureId::ChengHao, "称号", "icon-title"},
    {"btnSXYunCunDang", FeatureId::YunCunDang, "云存档", "icon-cloud"},
}};

}  // namespace

PlayerShuXing::PlayerShuXing(FeatureContext& game, CityHost& host)
    : FeaturePopup("PlayerShuXing", "属性", Vec2{344, 600}), game_(game), host_(host) {
    using K = ui::Kind;
    using B = ButtonStyle;
    const Rect body = bodyRect();
    const double x0 = body.x;
    const double y0 = body.y;
    const double w = body.w;
    // The stage, the info card and the attributes, each band under the last.
    const double yAttrs = y0 + 158;
    // An offset is the height of the band above plus a gap of 8: the attributes take 140 + 8 =
    // 148, the bonus band 104 + 8 = 112.
    const double yExtra = yAttrs + 148;
    const double yButtons = yExtra + 112;
    // The card is w - 124 wide, and its lines keep 8 free on either side.
    const double iw = w - 124 - 16;  // an info line
    // Equipment in two columns on the left, the title bonus on the right.
    const double zbW = 108;
    // Past the left margin of 8 and two equipment columns of 108 comes a gap of 4, so the title
    // column starts at 228.
    const double chX = 8 + 2 * zbW + 4;
    const double chW = w - chX - 8;
    constexpr theme::TextStyle kHeroName{15, theme::kGold, true, true};
    constexpr theme::TextStyle kTitleText{12, theme::kGold, true, true};
    constexpr theme::TextStyle kBonus{12, theme::kCream, false, true};
    constexpr theme::TextStyle kFreePoints{15, theme::kGood, true, false};
    // clang-format off
    const ui::Row layout[] = {
        // kind, name, in, {x, y, w, h}, text, look, flags, text size, on press
        // The hero with the worn title above and the name below.
        {K::Panel,  "pnlRenWu",         "",           {x0, y0, 118, 150}, "", PanelStyle::Dark},
        {K::Panel,  "UIChengHao",       "pnlRenWu",   {9, 6, 100, 22}, "", PanelStyle::Flat, ui::kHidden},
        {K::Text,   "lblChengHao",      "UIChengHao", {0, 0, 100, 22}, "", kTitleText, ui::kCentered},
        {K::Sprite, "sprPlayer",        "pnlRenWu",   {23, 42, 72, 72}, std::string(heroTemplate().art)},
        {K::Text,   "lblPlayerName",    "pnlRenWu",   {0, 120, 118, 24}, "小虾米", kHeroName, ui::kCentered},
        {K::Sprite, "sprShengJiTeXiao", "pnlRenWu",   {4, 23, 110, 110}, "fx-levelup", {}, ui::kHidden},
        // Level, experience, ascensions and the stats the pending points give;
        // the level is the plain number, after its caption.
        {K::Panel,  "pnlJiBen",          "",         {x0 + 124, y0, w - 124, 150}, "", PanelStyle::Paper},
        {K::Text,   "lblDengJiMing",     "pnlJiBen", {8, 6, 40, 20},    "等级", theme::kPaperBody},
        {K::Text,   "lblDengJi",         "pnlJiBen", {48, 6, iw - 40, 20}, "", theme::kPaperBody, ui::kBold},
        {K::Text,   "lblJingYan",        "pnlJiBen", {8, 28, iw, 20},  "", theme::kPaperSmall},
        {K::Text,   "lblShengJiJingYan", "pnlJiBen", {8, 48, iw, 20},  "", theme::kPaperSmall},
        {K::Text,   "lblFeiSheng",       "pnlJiBen", {8, 68, iw, 20},  "", theme::kPaperSmall},
        {K::Text,   "lblShengMing",      "pnlJiBen", {8, 88, iw, 20},  "", theme::kPaperSmall},
        {K::Text,   "lblShangHai",       "pnlJiBen", {8, 108, iw, 20}, "", theme::kPaperSmall},
        {K::Text,   "lblFangYu",         "pnlJiBen", {8, 128, iw, 20}, "", theme::kPaperSmall},
        // The attributes with their + and - buttons follow in their rows.
        {K::Panel,  "pnlShuXing",        "",         {x0, yAttrs, w, 140}, "", PanelStyle::Paper},
    };
    // clang-format on
    ui::build(*this, layout, guard());
    get<Panel>("UIChengHao").radius = 10;

    for (int i = 0; i < 3; ++i) {
        const AttributeRow& r = kRows[static_cast<std::size_t>(i)];
        // The rows start at 8, 42 and 76. The last one ends at 106, just above the line of
        // remaining points at 110.
        const double ry = 8 + i * 34;
        // clang-format off
        const ui::Row attribute[] = {
            {K::Text,   fmt::format("lblShuXingMing{}", i), "pnlShuXing", {12, ry, 60, 30}, r.caption,
             theme::kPaperBody},
            {K::Button, r.jian,  "pnlShuXing", {80, ry, 40, 30},  "－", B::Secondary, ui::kHold, 0,
             [this, i] { _on_btnJian_pressed(i); }},
            {K::Text,   r.value, "pnlShuXing", {124, ry, 80, 30}, "", theme::kPaperBody,
             ui::kCentered | ui::kBold},
            {K::Button, r.jia,   "pnlShuXing", {208, ry, 40, 30}, "＋", B::Primary, ui::kHold, 0,
             [this, i] { _on_btnJia_pressed(i); }},
        };
        // clang-format on
        ui::build(*this, attribute, guard());
    }

    // clang-format off
    const ui::Row lower[] = {
        {K::Text,   "lblShengYuMing", "pnlShuXing",  {12, 110, 80, 24},  "剩余点数", theme::kPaperBody},
        {K::Text,   "lblShengYu",     "pnlShuXing",  {124, 110, 80, 24}, "", kFreePoints, ui::kCentered},
        // What the equipment and the titles add.
        {K::Panel,  "pnlJiaCheng",    "",            {x0, yExtra, w, 104}, "", PanelStyle::Dark},
        {K::Text,   "lblZBBiaoTi",    "pnlJiaCheng", {8, 4, 2 * zbW, 18}, "装备加成", theme::kCaption},
        {K::Text,   "lblCHBiaoTi",    "pnlJiaCheng", {chX, 4, chW, 18},   "称号加成", theme::kCaption},
        {K::Text,   "lblZBShengMing", "pnlJiaCheng", {8, 24, zbW - 4, 22},       "", kBonus},
        {K::Text,   "lblZBTiZhi",     "pnlJiaCheng", {8 + zbW, 24, zbW - 4, 22}, "", kBonus},
        {K::Text,   "lblZBShangHai",  "pnlJiaCheng", {8, 49, zbW - 4, 22},       "", kBonus},
        {K::Text,   "lblZBLiLiang",   "pnlJiaCheng", {8 + zbW, 49, zbW - 4, 22}, "", kBonus},
        {K::Text,   "lblZBFangYu",    "pnlJiaCheng", {8, 74, zbW - 4, 22},       "", kBonus},
        {K::Text,   "lblZBNaiLi",     "pnlJiaCheng", {8 + zbW, 74, zbW - 4, 22}, "", kBonus},
        {K::Text,   "lblCHTiZhi",     "pnlJiaCheng", {chX, 24, chW, 22}, "", kBonus},
        {K::Text,   "lblCHLiLiang",   "pnlJiaCheng", {chX, 49, chW, 22}, "", kBonus},
        {K::Text,   "lblCHNaiLi",     "pnlJiaCheng", {chX, 74, chW, 22}, "", kBonus},
        // Save and level up.
        {K::Button, "btnSava",    "", {x0, yButtons, w / 2 - 4, 42},         "保存加点", B::Primary, 0, 0,
         [this] { _on_btnSava_pressed(); }},
        {K::Button, "btnShengJi", "", {x0 + w / 2 + 4, yButtons, w / 2 - 4, 42}, "升级", B::Gold, ui::kHold, 0,
         [this] { _on_btnShengJi_pressed(); }},
    };
    // clang-format on
    ui::build(*this, lower, guard());
    // Below the save and level-up buttons, which are 42 high, with a gap of 8.
    const double y = yButtons + 50;

    // The growth popups.
    const double bw = (body.w - 4 * 4) / 5;
    // The columns share the width left after four gaps of 4: a body 316 wide would give columns of
    // 60, starting 64 apart. The button, 40 wide, is centered in its column, while the caption
    // takes the column's full width.
    for (std::size_t i = 0; i < kOthers.size(); ++i) {
        const OtherButton& o = kOthers[i];
        const double bx = x0 + static_cast<double>(i) * (bw + 4);
        auto& b = ui::button(*this, o.name, "", {bx + (bw - 40) / 2, y}, {40, 40},
                             ButtonStyle::Secondary);
        b.icon = o.icon;
        auto& cap = ui::label(*this, std::string(o.name) + "Caption", o.caption, {bx, y + 40},
                              {bw, 18}, 12);
        cap.align = Align::Center;
        cap.color = theme::kCream;
        const FeatureId feature = o.feature;
        const std::string caption = o.caption;
        b.signalPressed.connect(guard(), [this, feature, caption] { openOther(feature, caption); });
    }
    comingSoon_ = &add<ComingSoonPopup>();

    // The labels are looked up by name once, after the builds that create them, because refresh()
    // runs on each step of a held button and uses these pointers instead of searching again.
    shown_.dengJi = &get<Label>("lblDengJi");
    for (std::size_t i = 0; i < 3; ++i) shown_.value[i] = &get<Label>(kRows[i].value);
    shown_.shengYu = &get<Label>("lblShengYu");
    shown_.shengMing = &get<Label>("lblShengMing");
    shown_.shangHai = &get<Label>("lblShangHai");
    shown_.fangYu = &get<Label>("lblFangYu");
    shown_.feiSheng = &get<Label>("lblFeiSheng");
    shown_.jingYan = &get<Label>("lblJingYan");
    shown_.need = &get<Label>("lblShengJiJingYan");
    shown_.bonus[0] = &get<Label>("lblCHTiZhi");
    shown_.bonus[1] = &get<Label>("lblCHLiLiang");
    shown_.bonus[2] = &get<Label>("lblCHNaiLi");
}

// A showing starts from the record, so points moved but not saved in an earlier showing are gone.
// A player without a name gets the same placeholder as the layout.
void PlayerShuXing::opened() {
    loadFromRecord();
    ShuaXinChengHao();
    const std::string& uname = game_.ggInfo.playerData.uname;
    get<Label>("lblPlayerName").text = uname.empty() ? std::string("小虾米") : uname;
}

void PlayerShuXing::loadFromRecord() {
    const PlayerRecord& p = game_.ggInfo.playerData;
    // The braces fill pending_ by position, so their order has to follow the struct's fields.
    // loaded_ is set from the same values, which marks the copy as unedited.
    pending_ = {p.sysxd, p.dj, p.tz, p.ll, p.nl, p.cssmz, p.csshz, p.csfyz};
    loaded_ = pending_;
    showEquipment();
    refresh();
}

// Compares the record with loaded_ and not with pending_, which differs as soon as a point is
// moved and so says nothing about the record. The last three fields are not touched by the + and -
// buttons, but a replaced record may differ in just those.
bool PlayerShuXing::recordMovedUnderPending() const {
    const PlayerRecord& p = game_.ggInfo.playerData;
    return p.sysxd != loaded_.sysxd || p.dj != loaded_.dj || p.tz != loaded_.tz ||
           p.ll != loaded_.ll || p.nl != loaded_.nl || p.cssmz != loaded_.cssmz ||
           p.csshz != loaded_.csshz || p.csfyz != loaded_.csfyz;
}

// Kept apart from refresh(), which runs at each point step; these lines are renewed when the
// record is loaded and when another popup closes.
void PlayerShuXing::showEquipment() {
    GgInfo& gg = game_.ggInfo;
    get<Label>("lblZBShengMing").text = "装备生命：" + num(gg.GetPlayerZBSMZ());
    get<Label>("lblZBShangHai").text = "装备伤害：" + num(gg.GetPlayerZBSHZ());
    get<Label>("lblZBFangYu").text = "装备防御：" + num(gg.GetPlayerZBFYZ());
    get<Label>("lblZBTiZhi").text = "体质：" + num(gg.GetPlayerZBTZ());
    get<Label>("lblZBLiLiang").text = "力量：" + num(gg.GetPlayerZBLL());
    get<Label>("lblZBNaiLi").text = "耐力：" + num(gg.GetPlayerZBNL());
}

void PlayerShuXing::refresh() {
    GgInfo& gg = game_.ggInfo;
    // The temp fields must be set before the GetPlayerTemp calls below, so that life, damage and
    // defence are worked out from the pending points and not from the kept ones.
    gg.playerTempTZ = pending_.tz;
    gg.playerTempLL = pending_.ll;
    gg.playerTempNL = pending_.nl;
    shown_.dengJi->text = num(pending_.dj);
    shown_.value[0]->text = num(pending_.tz);
    shown_.value[1]->text = num(pending_.ll);
    shown_.value[2]->text = num(pending_.nl);
    shown_.shengYu->text = num(pending_.sysxd);
    shown_.shengMing->text = "生命：" + num(gg.GetPlayerTempSMZ());
    shown_.shangHai->text = "伤害：" + num(gg.GetPlayerTempSHZ());
    shown_.fangYu->text = "防御：" + num(gg.GetPlayerTempFYZ());
    shown_.feiSheng->text = "飞升次数：" + num(gg.playerData.fs);
    shown_.jingYan->text = "经验：" + num(gg.playerData.jy);
    // Rounded to a whole number once, so the figure shown and the one compared for the color are
    // the same.
    const double need = wholePart(game_.ggjy.GetPlayerJingYan(pending_.dj));
    shown_.need->text = "升级所需：" + num(need);
    // The comparison is strict: with 500 needed, 500 experience stays in the ink color and 501
    // turns it to the good one.
    shown_.need->color = gg.playerData.jy > need ? theme::kGood : theme::kInk;
    // One title figure counts for the three attributes alike, hence a single call for three
    // labels.
    const std::string bonus = num(gg.GetChengHaoShuXing());
    shown_.bonus[0]->text = "体质：" + bonus;
    shown_.bonus[1]->text = "力量：" + bonus;
    shown_.bonus[2]->text = "耐力：" + bonus;
}

// Looks up the worn title in chengHaoArr. With no title, or one the table does not list, the image
// key is cleared and the badge hidden, so nothing of an earlier title stays on screen.
void PlayerShuXing::ShuaXinChengHao() {
    const std::string& pdcw = game_.ggInfo.playerData.pdcw;
    const auto it = std::find(chengHaoArr.begin(), chengHaoArr.end(), pdcw);
    Panel& badge = get<Panel>("UIChengHao");
    if (pdcw.empty() || it == chengHaoArr.end()) {
        chengHaoImage_.clear();
        badge.visible = false;
        return;
    }
    // The key is the position counted from 1 and padded to three digits: index 0 gives "001",
    // index 11 gives "012".
    chengHaoImage_ = fmt::format("{:03}", static_cast<int>(it - chengHaoArr.begin()) + 1);
    get<Label>("lblChengHao").text = pdcw;
    badge.visible = true;
}

// Returns a reference, so the callers' steps land in pending_ directly. A number other than 1 or 2
// selects tz, which covers row 0.
double& PlayerShuXing::pendingOf(int attribute) {
    if (attribute == 1) return pending_.ll;
    if (attribute == 2) return pending_.nl;
    return pending_.tz;
}

void PlayerShuXing::_on_btnJia_pressed(int attribute) {
    // The step size is derived from the points left. What is added to the attribute is taken from
    // sysxd, so their sum stays the same.
    const double step = GgInfo::shuXingJiaBu(pending_.sysxd);
    if (step <= 0) {
        // No points left: a held ＋ stops here.
        get<Button>(kRows[static_cast<std::size_t>(attribute)].jia).endRepeat();
        return;
    }
    pendingOf(attribute) += step;
    pending_.sysxd -= step;
    refresh();
}

void PlayerShuXing::_on_btnJian_pressed(int attribute) {
    double& v = pendingOf(attribute);
    // The argument is how far the value stands above the level minus 10: at level 20 a value of 35
    // gives 25, and a value of 10 gives 0. A step of zero or less ends the held button's repeat,
    // as for ＋.
    const double step = GgInfo::shuXingJianBu(v - pending_.dj + 10);
    if (step <= 0) {
        get<Button>(kRows[static_cast<std::size_t>(attribute)].jian).endRepeat();
        return;
    }
    v -= step;
    // The points taken off go back to the free ones, so + can spend them on another attribute
    // before anything is saved.
    pending_.sysxd += step;
    refresh();
}

void PlayerShuXing::savePending() {
    game_.ggInfo.keepAttributes(pending_.dj, pending_.sysxd, pending_.tz, pending_.ll, pending_.nl);
    // Moves loaded_ along with the save; otherwise recordMovedUnderPending() would take this
    // screen's own save for a replaced record.
    loaded_ = pending_;
}

void PlayerShuXing::_on_btnSava_pressed() {
    savePending();
    refresh();
}

void PlayerShuXing::_on_btnShengJi_pressed() {
    GgInfo& gg = game_.ggInfo;
    const bool levelled = gg.levelStep();
    if (!levelled) get<Button>("btnShengJi").endRepeat();  // a held 升级 stops when it cannot
    // After a successful step the reload has to come before savePending() below: pending_ still
    // holds the former level and points, and keeping those would write them over the step just
    // made.
    if (levelled) {
        game_.sound.cue(Cue::LevelUp);
        loadFromRecord();  // unsaved allocations are dropped
        Sprite& burst = get<Sprite>("sprShengJiTeXiao");
        burst.visible = true;
        // Tied to the sprite's own guard, so the captured reference is not used after the sprite
        // is gone.
        game_.loop.after(kBurstSeconds, burst.guard(), [&burst] { burst.visible = false; });
    }
    // Reached after a refused step too, where it keeps the points moved so far. After a level-up
    // it hands back the values just loaded.
    savePending();
    refresh();
}

void PlayerShuXing::openOther(FeatureId feature, const std::string& caption) {
    // The ascension popup takes the attributes screen's place.
    if (feature == FeatureId::FeiSheng) close();
    FeaturePopup* p = host_.openFeature(feature);
    // Without a popup for the feature, the placeholder opens under the pressed button's caption.
    if (!p) {
        comingSoon_->open(caption);
        return;
    }
    // What the other popups changed shows here when they close. The points
    // spent but not yet saved stay pending: only the city's showing of this
    // screen and a level-up discard them. A record replaced meanwhile (a
    // cloud download) is read afresh, so that saving cannot write the old
    // copies over it.
    if (heard_.insert(p).second) {
        // insert() reports true for a popup not met before, so opening the same one again adds no
        // second handler; otherwise one close would run this as many times as the popup had been
        // opened.
        p->signalClosed.connect(guard(), [this] {
            // A closed screen needs no update, since opened() loads the record afresh at the next
            // showing.
            if (!isOpen()) return;
            if (recordMovedUnderPending()) {
                loadFromRecord();
            } else {
                // The copied fields still match, so pending_ is left alone; equipment and title
                // bonuses may have changed all the same and are read again.
                showEquipment();
                refresh();
            }
            // Done on both paths, because neither loadFromRecord() nor refresh() touches the title
            // badge.
            ShuaXinChengHao();
        });
    }
}

}  // namespace xiyou
