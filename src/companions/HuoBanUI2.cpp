#include "companions/HuoBanUI2.h"

#include <fmt/format.h>

#include "battle/PetLook.h"
#include "companions/ChongWuUI2.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/GgInfo.h"
#include "rules/tables/Companions.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr int kColumns = 5;
constexpr Vec2 kCell{62, 70};
}  // namespace

HuoBanUI2::HuoBanUI2(FeatureContext& game, CityHost& host)
    : FeaturePopup("HuoBanUI2", "伙伴", Vec2{352, 456}),
      game_(game),
      host_(host),
      rules_(game.ggInfo, game.daojvlan, game.rng, game.saves) {
    for (int i = 0; i < kPartners; ++i) {
        const CompanionRow& row = hbdata[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i + 1);
        const Vec2 at{14 + (i % kColumns) * 65.0, 54 + (i / kColumns) * 73.0};
        auto& frame = ui::panel(*this, "pnlHuoBan" + n, at, kCell, PanelStyle::Flat);
        frame.fill = rarityColor(row.xyd);
        frame.radius = 8;
        auto& well = ui::panel(frame, "pnlHuoBanDi" + n, {3, 3}, {kCell.x - 6, kCell.y - 6},
                               PanelStyle::Dark);
        well.radius = 6;
        companionSprite(frame, "sprHuoBan" + n, partnerArt(i), {kCell.x / 2, 28}, 38);
        auto& name = ui::text(frame, "lblHuoBan" + n, std::string(row.name), {0, 50}, {kCell.x, 16},
                              theme::kCaption);
        name.fontSize = 10;
        name.align = Align::Center;
        auto& hit = ui::button(frame, "tBtnHuoBan" + n, "", {0, 0}, kCell, ButtonStyle::Plain);
        hit.signalPressed.connect(guard(), [this, i] { selectPartner(i); });
        cells_[static_cast<std::size_t>(i)] = &frame;
    }

    auto& paper = ui::panel(*this, "pnlXiangQing", {14, 204}, {324, 112}, PanelStyle::Paper);
    theme::TextStyle bold = theme::kPaperBody;
    bold.bold = true;
    lblName_ = &ui::text(paper, "lblName", "名称：", {10, 4}, {150, 20}, bold);
    lblXiYouDu_ =
        &ui::text(paper, "lblXiYouDu", "稀有度：", {164, 4}, {80, 20}, theme::kPaperSmall);
    lblJieSuo_ = &ui::text(paper, "lblJieSuo", "", {250, 4}, {66, 20}, theme::kPaperSmall);
    lblJieSuo_->align = Align::Right;
    lblMiaoShu_ = &ui::text(paper, "lblMiaoShu", "点击上方伙伴查看详情", {10, 26}, {306, 20},
                            theme::kPaperSmall);
    lblHuoQu_ = &ui::text(paper, "lblHuoQu", "获取方式：", {10, 47}, {306, 20}, theme::kPaperSmall);
    lblJiNeng_ =
        &ui::paragraph(paper, "lblJiNeng", "技能：", {10, 70}, {306, 38}, theme::kPaperSmall);

    static constexpr const char* kCaptions[2] = {"出战一", "出战二"};
    for (int s = 1; s <= CompanionRules::kPartnerSlots; ++s) {
        const std::string n = std::to_string(s);
        auto& slot = ui::panel(*this, "pnlChuZhan" + n, {14 + (s - 1) * 166.0, 322}, {158, 122},
                               PanelStyle::Dark);
        auto& cap = ui::text(slot, "lblChuZhanWei" + n, kCaptions[s - 1], {0, 2}, {158, 16},
                             theme::kCaption);
        cap.align = Align::Center;
        slotSprites_[static_cast<std::size_t>(s - 1)] =
            &companionSprite(slot, "sprChuZhan" + n, "", {79, 46}, 50);
        auto& name = ui::text(slot, "lblChuZhan" + n, "", {0, 72}, {158, 16}, theme::kCaption);
        name.align = Align::Center;
        slotLabels_[static_cast<std::size_t>(s - 1)] = &name;
        auto& go = ui::button(slot, "btnChuZhan" + n, "出战", {10, 90}, {66, 28});
        auto& rest =
            ui::button(slot, "btnXiuXi" + n, "休息", {82, 90}, {66, 28}, ButtonStyle::Secondary);
        go.signalPressed.connect(guard(), [this, s] { _on_btnChuZhan_pressed(s); });
        rest.signalPressed.connect(guard(), [this, s] { _on_btnXiuXi_pressed(s); });
    }
}

void HuoBanUI2::opened() {
    showSlots(true);
    if (selectIndex >= 0) selectPartner(selectIndex);
}

std::string HuoBanUI2::skillLine(int row) {
    if (row < 0 || row >= kPartners) return "技能：";
    const std::string_view jn = hbdata[static_cast<std::size_t>(row)].jn;
    if (const MagicRow* m = GgInfo::GetMagicInfoByName(jn)) {
        return fmt::format("{} 攻击人数{} 伤害系数{}", m->name, m->sl, m->shxs);
    }
    return "技能：" + std::string(jn);
}

void HuoBanUI2::selectPartner(int row) {
    if (row < 0 || row >= kPartners) return;
    selectIndex = row;
    const CompanionRow& p = hbdata[static_cast<std::size_t>(row)];
    lblName_->text = std::string(p.name);
    lblMiaoShu_->text = std::string(p.ms);
    lblHuoQu_->text = "获取方式：" + std::string(p.hqfs);
    lblJiNeng_->text = skillLine(row);
    lblXiYouDu_->text = "稀有度：" + std::string(p.xyd);
    const bool open = rules_.partnerUnlocked(row);
    lblJieSuo_->text = open ? "已解锁" : "未解锁";
    lblJieSuo_->color = open ? theme::kGood : theme::kBad;
    // The chosen cell's well lights up in gold.
    for (int i = 0; i < kPartners; ++i)
        cells_[static_cast<std::size_t>(i)]
            ->get<Panel>("pnlHuoBanDi" + std::to_string(i + 1))
            .fill = i == row ? theme::kGold.withAlpha(110) : Color{0, 0, 0, 0};
}

void HuoBanUI2::showSlots(bool readRecord) {
    for (int s = 1; s <= CompanionRules::kPartnerSlots; ++s) {
        int& row = shown_[static_cast<std::size_t>(s - 1)];
        if (readRecord) row = rules_.partnerInSlot(s);
        if (row < 0) {
            clearSlot(s);
            continue;
        }
        AnimatedSprite& sprite = *slotSprites_[static_cast<std::size_t>(s - 1)];
        Label& name = *slotLabels_[static_cast<std::size_t>(s - 1)];
        sprite.art = partnerArt(row);
        sprite.visible = true;
        name.text = std::string(hbdata[static_cast<std::size_t>(row)].name);
    }
}

void HuoBanUI2::clearSlot(int slot) {
    if (slot < 1 || slot > CompanionRules::kPartnerSlots) return;
    const auto i = static_cast<std::size_t>(slot - 1);
    shown_[i] = -1;
    slotSprites_[i]->visible = false;
    slotLabels_[i]->text = "空闲";
}

void HuoBanUI2::_on_btnChuZhan_pressed(int slot) {
    // The hero himself: nothing happens and nothing is said.
    if (selectIndex == 0) return;
    if (lblJieSuo_->text == "未解锁") {
        msg("未解锁");
        return;
    }
    bool deployed = false;
    const std::string refusal = rules_.deployPartner(slot, selectIndex, &deployed, shown_);
    if (!refusal.empty()) {
        msg(refusal);
        return;
    }
    if (!deployed) return;
    shown_[static_cast<std::size_t>(slot - 1)] = selectIndex;
    showSlots(false);
    host_.refreshHeroLook();
}

void HuoBanUI2::_on_btnXiuXi_pressed(int slot) {
    rules_.restPartner(slot);
    // The slot empties even when the slot read would supply its default partner.
    clearSlot(slot);
    host_.refreshHeroLook();
}

}  // namespace xiyou
