/*
 * Shows the five magic skills as tabs and spends experience on the chosen one, one level or a
 * hundred at a time. A tab press sets `index_` and `name_` together: the number addresses the
 * skill's level in the record, the name its row in the magic table. Both upgrade buttons work out
 * the cost, let `GgInfo` try the upgrade and pass the outcome to `tellUpgrade()`, which shows a
 * tip or rewrites the details.
 */
#include "hero/UIJiNengPopup.h"

#include <fmt/format.h>

#include <array>

#include "hub/FeatureContext.h"
#include "rules/Numbers.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {

// `name` is both the tab's caption and the key for `GetMagicInfoByName`, so changing the wording
// here also changes which row is found.
struct SkillTab {
    const char* name;
    const char* art;
};
// The hero's five magic skills, by tab.
constexpr std::array<SkillTab, 5> kSkills{{
    {"大手印", "fx-dashouyin"},
    {"烈风卷", "fx-liefengjuan"},
    {"狮搏", "fx-shibo"},
    {"飞沙走石", "fx-feishazoushi"},
    {"地狱火", "fx-diyuhuo"},
}};

// A record number as the player reads it: whole numbers without a point.
std::string num(double v) {
    // The general form keeps six significant digits: 2.5 stays "2.5", but 1234567.5 would read
    // "1.23457e+06".
    return v == wholePart(v) ? digitsOf(toInt64(v)) : fmt::format("{:g}", v);
}

}  // namespace

UIJiNengPopup::UIJiNengPopup(FeatureContext& game, CityHost&)
    : FeaturePopup("UIJiNengPopup", "技能", Vec2{320, 452}), game_(game) {
    const Rect body = bodyRect();
    for (int i = 0; i < 5; ++i) {
        const double x = body.x + 4 + i * 58;
        auto& tab = ui::button(*this, fmt::format("tBtnJN{}", i + 1), "", {x, body.y + 4}, {54, 54},
                               ButtonStyle::Secondary);
        tab.icon = kSkills[i].art;
        auto& cap = ui::label(*this, fmt::format("lblJN{}Ming", i + 1), kSkills[i].name,
                              {x - 4, body.y + 60}, {62, 18}, 12);
        cap.align = Align::Center;
        cap.color = theme::kCream;
        tab.signalPressed.connect(guard(), [this, i] { _on_tBtnJN_pressed(i + 1); });
    }
    auto& paper = ui::panel(*this, "pnlJNXQ", {body.x + 10, body.y + 88}, {body.w - 20, 210},
                            PanelStyle::Paper);
    auto line = [&](const char* name, const char* text, double y, const theme::TextStyle& s) {
        auto& l = ui::text(paper, name, text, {12, y}, {paper.size.x - 24, 30}, s);
        l.wrap = true;
        return &l;
    };
    // The position in this list is the index `showDetails()` writes to. The lines are 38 apart and
    // 30 high, so the last one ends at 192, inside the panel's 210.
    lines_ = {line("lblJNMX", "选择上方的技能查看详情", 10, theme::kPaperBody),
              line("lblSJXG", "", 48, theme::kPaperBody),
              line("lblJNDJ", "", 86, theme::kPaperBody),
              line("lblJNSJSX", "", 124, theme::kPaperBody),
              line("lblJNRWJY", "", 162, theme::kPaperBody)};

    constexpr double kGap = 14;
    const double bw = (body.w - 40 - kGap) / 2;
    auto& x1 = ui::button(*this, "btnJNShengJi", "升级", {body.x + 20, body.y + 312}, {bw, 44},
                          ButtonStyle::Gold);
    x1.holdRepeat = true;  // held down, it keeps upgrading
    x1.signalPressed.connect(guard(), [this] { _on_btnJNShengJi_pressed(); });
    auto& x100 = ui::button(*this, "btnJNShengJi100", "升级×100",
                            {body.x + 20 + bw + kGap, body.y + 312}, {bw, 44});
    x100.signalPressed.connect(guard(), [this] { _on_btnJNShengJi100_pressed(); });
    auto& hint = ui::text(*this, "lblJNHint", "按住升级键连续升级", {body.x + 20, body.y + 362},
                          {body.w - 40, 20}, theme::kCaption);
    hint.align = Align::Center;
}

void UIJiNengPopup::opened() {
    // The name tells whether a skill was chosen; `index_` cannot, since it starts at 1.
    if (!name_.empty()) showDetails();
}

void UIJiNengPopup::_on_tBtnJN_pressed(int index) {
    if (index < 1 || index > 5) return;
    index_ = index;
    name_ = kSkills[static_cast<std::size_t>(index - 1)].name;
    for (int i = 1; i <= 5; ++i) {
        get<Button>(fmt::format("tBtnJN{}", i)).style =
            i == index ? ButtonStyle::Gold : ButtonStyle::Secondary;
    }
    showDetails();
}

void UIJiNengPopup::showDetails() {
    GgInfo& gg = game_.ggInfo;
    const MagicRow* row = GgInfo::GetMagicInfoByName(name_);
    // A name without a table row shows zeros instead of reading through a null row.
    const int sl = row ? row->sl : 0;
    const double shxs = row ? row->shxs : 0;
    const double level = gg.GetPlayerJN(index_);
    lines_[0]->text = fmt::format("{} 攻击人数{} 伤害系数{}", name_, sl, num(shxs));
    lines_[1]->text = "升级效果:伤害+8";
    lines_[2]->text = "技能等级：" + num(level);
    lines_[3]->text = "升级所需：" + num(gg.GetJiNengJingYanByDengJi(level));
    lines_[4]->text = "现有经验：" + num(gg.playerData.jy);
}

void UIJiNengPopup::_on_btnJNShengJi_pressed() {
    GgInfo& gg = game_.ggInfo;
    if (name_.empty()) {
        // The repeat is ended before the tip, so holding the button with no skill chosen does not
        // raise the tip again and again.
        get<Button>("btnJNShengJi").endRepeat();
        msg("请选择技能！");
        return;
    }
    // The cost is worked out before the upgrade, because it depends on the level and a successful
    // upgrade raises that.
    const double cost = gg.GetJiNengJingYanByDengJi(gg.GetPlayerJN(index_));
    tellUpgrade(gg.JiNengShengJi(index_), cost, "技能等级不能大于500+飞升*500");
}

void UIJiNengPopup::_on_btnJNShengJi100_pressed() {
    GgInfo& gg = game_.ggInfo;
    if (name_.empty()) {
        msg("请选择技能！");
        return;
    }
    const double cost = gg.GetJiNengJingYan100ByDengJi(gg.GetPlayerJN(index_));
    tellUpgrade(gg.JiNengShengJi100(index_), cost, "技能等级不能大于500+飞升*1000！");
}

// Success rewrites the details without a tip, so a held button can run through many levels without
// a message for each one.
void UIJiNengPopup::tellUpgrade(GgInfo::Upgrade result, double cost, const char* tooHigh) {
    // A refused step ends a held 升级: the tip shows once, not at every repeat.
    if (result != GgInfo::Upgrade::Done) get<Button>("btnJNShengJi").endRepeat();
    switch (result) {
        case GgInfo::Upgrade::TooHigh:
            msg(tooHigh);
            return;
        case GgInfo::Upgrade::NotEnough:
            // Shows the shortfall as a negative number: 300 experience against a cost of 500 gives
            // -200.
            msg("经验不足！" + num(game_.ggInfo.playerData.jy - cost));
            return;
        case GgInfo::Upgrade::Done:
            showDetails();
            return;
        case GgInfo::Upgrade::NoChoice:
            msg("请选择技能！");
            return;
    }
}

}  // namespace xiyou
