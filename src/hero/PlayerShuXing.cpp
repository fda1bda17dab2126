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

namespace xiyou {

namespace {

std::string num(double v) {
    return v == wholePart(v) ? fmt::format("{}", toInt64(v)) : fmt::format("{:g}", v);
}

struct AttributeRow {
    const char* caption;
    const char* jia;
    const char* jian;
    const char* value;
};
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
    const Rect body = bodyRect();
    const double x0 = body.x;
    double y = body.y;

    // The hero with the worn title above and the name below.
    auto& stage = ui::panel(*this, "pnlRenWu", {x0, y}, {118, 150}, PanelStyle::Dark);
    auto& badge = ui::panel(stage, "UIChengHao", {9, 6}, {100, 22}, PanelStyle::Flat);
    badge.radius = 10;
    badge.visible = false;
    auto& badgeText = ui::label(badge, "lblChengHao", "", {0, 0}, {100, 22}, 12);
    badgeText.align = Align::Center;
    badgeText.color = theme::kGold;
    badgeText.bold = true;
    ui::sprite(stage, "sprPlayer", std::string(heroTemplate().art), {59, 78}, {72, 72});
    auto& name = ui::label(stage, "lblPlayerName", "小虾米", {0, 120}, {118, 24}, 15);
    name.align = Align::Center;
    name.color = theme::kGold;
    name.bold = true;
    auto& burst = ui::sprite(stage, "sprShengJiTeXiao", "fx-levelup", {59, 78}, {110, 110});
    burst.visible = false;

    // Level, experience, ascensions and the stats the pending points give.
    auto& info =
        ui::panel(*this, "pnlJiBen", {x0 + 124, y}, {body.w - 124, 150}, PanelStyle::Paper);
    const double iw = info.size.x - 16;
    auto infoLine = [&](const char* n, double ly, const theme::TextStyle& s) {
        ui::text(info, n, "", {8, ly}, {iw, 20}, s);
    };
    // The level is the plain number, after its caption.
    ui::text(info, "lblDengJiMing", "等级", {8, 6}, {40, 20}, theme::kPaperBody);
    ui::text(info, "lblDengJi", "", {48, 6}, {iw - 40, 20}, theme::kPaperBody).bold = true;
    infoLine("lblJingYan", 28, theme::kPaperSmall);
    infoLine("lblShengJiJingYan", 48, theme::kPaperSmall);
    infoLine("lblFeiSheng", 68, theme::kPaperSmall);
    infoLine("lblShengMing", 88, theme::kPaperSmall);
    infoLine("lblShangHai", 108, theme::kPaperSmall);
    infoLine("lblFangYu", 128, theme::kPaperSmall);
    y += 158;

    // The attributes with their + and - buttons.
    auto& attrs = ui::panel(*this, "pnlShuXing", {x0, y}, {body.w, 140}, PanelStyle::Paper);
    for (int i = 0; i < 3; ++i) {
        const AttributeRow& r = kRows[static_cast<std::size_t>(i)];
        const double ry = 8 + i * 34;
        ui::text(attrs, fmt::format("lblShuXingMing{}", i), r.caption, {12, ry}, {60, 30},
                 theme::kPaperBody);
        auto& minus = ui::button(attrs, r.jian, "－", {80, ry}, {40, 30}, ButtonStyle::Secondary);
        auto& value = ui::text(attrs, r.value, "", {124, ry}, {80, 30}, theme::kPaperBody);
        value.align = Align::Center;
        value.bold = true;
        auto& plus = ui::button(attrs, r.jia, "＋", {208, ry}, {40, 30});
        for (Button* b : {&minus, &plus}) b->holdRepeat = true;
        minus.signalPressed.connect(guard(), [this, i] { _on_btnJian_pressed(i); });
        plus.signalPressed.connect(guard(), [this, i] { _on_btnJia_pressed(i); });
    }
    ui::text(attrs, "lblShengYuMing", "剩余点数", {12, 110}, {80, 24}, theme::kPaperBody);
    auto& free = ui::text(attrs, "lblShengYu", "", {124, 110}, {80, 24}, theme::kPaperBody);
    free.align = Align::Center;
    free.bold = true;
    free.color = theme::kGood;
    y += 148;

    // What the equipment and the titles add.
    auto& extra = ui::panel(*this, "pnlJiaCheng", {x0, y}, {body.w, 104}, PanelStyle::Dark);
    // Equipment in two columns on the left, the title bonus on the right.
    const double zbW = 108;
    const double chX = 8 + 2 * zbW + 4;
    ui::text(extra, "lblZBBiaoTi", "装备加成", {8, 4}, {2 * zbW, 18}, theme::kCaption);
    ui::text(extra, "lblCHBiaoTi", "称号加成", {chX, 4}, {body.w - chX - 8, 18}, theme::kCaption);
    const char* zb[] = {"lblZBShengMing", "lblZBTiZhi",  "lblZBShangHai",
                        "lblZBLiLiang",   "lblZBFangYu", "lblZBNaiLi"};
    for (int i = 0; i < 6; ++i) {
        const double cx = 8 + (i % 2) * zbW;
        ui::label(extra, zb[i], "", {cx, 24.0 + (i / 2) * 25}, {zbW - 4, 22}, 12).color =
            theme::kCream;
    }
    const char* ch[] = {"lblCHTiZhi", "lblCHLiLiang", "lblCHNaiLi"};
    for (int i = 0; i < 3; ++i) {
        ui::label(extra, ch[i], "", {chX, 24.0 + i * 25}, {body.w - chX - 8, 22}, 12).color =
            theme::kCream;
    }
    y += 112;

    // Save and level up.
    auto& save = ui::button(*this, "btnSava", "保存加点", {x0, y}, {body.w / 2 - 4, 42});
    save.signalPressed.connect(guard(), [this] { _on_btnSava_pressed(); });
    auto& up = ui::button(*this, "btnShengJi", "升级", {x0 + body.w / 2 + 4, y},
                          {body.w / 2 - 4, 42}, ButtonStyle::Gold);
    up.holdRepeat = true;
    up.signalPressed.connect(guard(), [this] { _on_btnShengJi_pressed(); });
    y += 50;

    // The growth popups.
    const double bw = (body.w - 4 * 4) / 5;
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
}

void PlayerShuXing::opened() {
    loadFromRecord();
    ShuaXinChengHao();
    const std::string& uname = game_.ggInfo.playerData.uname;
    get<Label>("lblPlayerName").text = uname.empty() ? std::string("小虾米") : uname;
}

void PlayerShuXing::loadFromRecord() {
    const PlayerRecord& p = game_.ggInfo.playerData;
    pending_ = {p.sysxd, p.dj, p.tz, p.ll, p.nl, p.cssmz, p.csshz, p.csfyz};
    loaded_ = pending_;
    showEquipment();
    refresh();
}

bool PlayerShuXing::recordMovedUnderPending() const {
    const PlayerRecord& p = game_.ggInfo.playerData;
    return p.sysxd != loaded_.sysxd || p.dj != loaded_.dj || p.tz != loaded_.tz ||
           p.ll != loaded_.ll || p.nl != loaded_.nl || p.cssmz != loaded_.cssmz ||
           p.csshz != loaded_.csshz || p.csfyz != loaded_.csfyz;
}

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
    gg.playerTempTZ = pending_.tz;
    gg.playerTempLL = pending_.ll;
    gg.playerTempNL = pending_.nl;
    get<Label>("lblDengJi").text = num(pending_.dj);
    get<Label>(kRows[0].value).text = num(pending_.tz);
    get<Label>(kRows[1].value).text = num(pending_.ll);
    get<Label>(kRows[2].value).text = num(pending_.nl);
    get<Label>("lblShengYu").text = num(pending_.sysxd);
    get<Label>("lblShengMing").text = "生命：" + num(gg.GetPlayerTempSMZ());
    get<Label>("lblShangHai").text = "伤害：" + num(gg.GetPlayerTempSHZ());
    get<Label>("lblFangYu").text = "防御：" + num(gg.GetPlayerTempFYZ());
    get<Label>("lblFeiSheng").text = "飞升次数：" + num(gg.playerData.fs);
    get<Label>("lblJingYan").text = "经验：" + num(gg.playerData.jy);
    const double need = wholePart(game_.ggjy.GetPlayerJingYan(pending_.dj));
    Label& needLabel = get<Label>("lblShengJiJingYan");
    needLabel.text = "升级所需：" + num(need);
    needLabel.color = gg.playerData.jy > need ? theme::kGood : theme::kInk;
    const std::string bonus = num(gg.GetChengHaoShuXing());
    get<Label>("lblCHTiZhi").text = "体质：" + bonus;
    get<Label>("lblCHLiLiang").text = "力量：" + bonus;
    get<Label>("lblCHNaiLi").text = "耐力：" + bonus;
}

void PlayerShuXing::ShuaXinChengHao() {
    const std::string& pdcw = game_.ggInfo.playerData.pdcw;
    const auto it = std::find(chengHaoArr.begin(), chengHaoArr.end(), pdcw);
    Panel& badge = get<Panel>("UIChengHao");
    if (pdcw.empty() || it == chengHaoArr.end()) {
        chengHaoImage_.clear();
        badge.visible = false;
        return;
    }
    chengHaoImage_ = fmt::format("{:03}", static_cast<int>(it - chengHaoArr.begin()) + 1);
    get<Label>("lblChengHao").text = pdcw;
    badge.visible = true;
}

double& PlayerShuXing::pendingOf(int attribute) {
    if (attribute == 1) return pending_.ll;
    if (attribute == 2) return pending_.nl;
    return pending_.tz;
}

void PlayerShuXing::_on_btnJia_pressed(int attribute) {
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
    const double step = GgInfo::shuXingJianBu(v - pending_.dj + 10);
    if (step <= 0) {
        get<Button>(kRows[static_cast<std::size_t>(attribute)].jian).endRepeat();
        return;
    }
    v -= step;
    pending_.sysxd += step;
    refresh();
}

void PlayerShuXing::savePending() {
    game_.ggInfo.keepAttributes(pending_.dj, pending_.sysxd, pending_.tz, pending_.ll, pending_.nl);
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
    if (levelled) {
        game_.sound.cue(Cue::LevelUp);
        loadFromRecord();  // unsaved allocations are dropped
        Sprite& burst = get<Sprite>("sprShengJiTeXiao");
        burst.visible = true;
        game_.loop.after(kBurstSeconds, burst.guard(), [&burst] { burst.visible = false; });
    }
    savePending();
    refresh();
}

void PlayerShuXing::openOther(FeatureId feature, const std::string& caption) {
    // The ascension popup takes the attributes screen's place.
    if (feature == FeatureId::FeiSheng) close();
    FeaturePopup* p = host_.openFeature(feature);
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
        p->signalClosed.connect(guard(), [this] {
            if (!isOpen()) return;
            if (recordMovedUnderPending()) {
                loadFromRecord();
            } else {
                showEquipment();
                refresh();
            }
            ShuaXinChengHao();
        });
    }
}

}  // namespace xiyou
