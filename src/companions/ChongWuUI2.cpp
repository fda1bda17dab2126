#include "companions/ChongWuUI2.h"

#include "battle/CombatantTemplate.h"
#include "battle/PetLook.h"
#include "companions/ChongWuLingWuPopup.h"
#include "companions/ChongWuPeiYangPopup.h"
#include "companions/ChongWuXiLianPopup.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/tables/Companions.h"
#include "rules/tables/Magic.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
constexpr int kColumns = 5;
constexpr Vec2 kCell{62, 70};
constexpr double kCellStep = 65;
constexpr double kRowStep = 73;
constexpr const char* kNoName = "名称：";
}  // namespace

AnimatedSprite& companionSprite(Node& parent, const std::string& name, const std::string& art,
                                Vec2 center, double size) {
    auto& s = parent.add<AnimatedSprite>(name, art, Vec2{size, size});
    s.position = center;
    s.animations[std::string(kAnimIdle)] = {1.2, true};
    s.play(std::string(kAnimIdle));
    return s;
}

ChongWuUI2::ChongWuUI2(FeatureContext& game, CityHost& host)
    : FeaturePopup("ChongWuUI2", "灵兽", Vec2{352, 560}),
      game_(game),
      host_(host),
      rules_(game.ggInfo, game.daojvlan, game.rng, game.saves) {
    buildGrid();
    buildDetails();
    buildSlots();

    auto& py = ui::button(*this, "btnCWPY", "培养", {14, 514}, {100, 36});
    auto& xl = ui::button(*this, "btnLSXL", "洗练", {126, 514}, {100, 36});
    auto& lw = ui::button(*this, "btnLWJN", "领悟", {238, 514}, {100, 36});
    py.signalPressed.connect(guard(), [this] { _on_btnCWPY_pressed(); });
    xl.signalPressed.connect(guard(), [this] { _on_btnLSXL_pressed(); });
    lw.signalPressed.connect(guard(), [this] { _on_btnLWJN_pressed(); });

    peiYang_ = &add<ChongWuPeiYangPopup>(*this);
    xiLian_ = &add<ChongWuXiLianPopup>(*this);
    lingWu_ = &add<ChongWuLingWuPopup>(*this);
}

ChongWuUI2::~ChongWuUI2() = default;

void ChongWuUI2::buildGrid() {
    auto& box = add<ScrollBox>("scrollChongWu", Vec2{328, 150});
    box.position = {12, 54};
    const int rows = (kPets + kColumns - 1) / kColumns;
    box.contentHeight = rows * kRowStep;
    for (int i = 0; i < kPets; ++i) {
        const CompanionRow& row = cwdata[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i + 1);
        const Vec2 at{2 + (i % kColumns) * kCellStep, 2 + (i / kColumns) * kRowStep};
        // The rarity frame: the rarity's colour around a dark well.
        auto& frame = ui::panel(box.content(), "pnlChongWu" + n, at, kCell, PanelStyle::Flat);
        frame.fill = rarityColor(row.xyd);
        frame.radius = 8;
        auto& well = ui::panel(frame, "pnlChongWuDi" + n, {3, 3}, {kCell.x - 6, kCell.y - 6},
                               PanelStyle::Dark);
        well.radius = 6;
        cellSprites_[static_cast<std::size_t>(i)] =
            &companionSprite(frame, "sprChongWu" + n, petArt(i), {kCell.x / 2, 28}, 38);
        auto& name = ui::text(frame, "lblChongWu" + n, std::string(row.name), {0, 50},
                              {kCell.x, 16}, theme::kCaption);
        name.fontSize = 10;
        name.align = Align::Center;
        auto& hit = ui::button(frame, "tBtnChongWu" + n, "", {0, 0}, kCell, ButtonStyle::Plain);
        hit.signalPressed.connect(guard(), [this, i] { selectPet(i); });
        cells_[static_cast<std::size_t>(i)] = &frame;
    }
}

void ChongWuUI2::buildDetails() {
    auto& paper = ui::panel(*this, "pnlXiangQing", {14, 208}, {324, 94}, PanelStyle::Paper);
    theme::TextStyle bold = theme::kPaperBody;
    bold.bold = true;
    lblName_ = &ui::text(paper, "lblName", kNoName, {10, 4}, {150, 20}, bold);
    lblXiYouDu_ =
        &ui::text(paper, "lblXiYouDu", "稀有度：", {164, 4}, {80, 20}, theme::kPaperSmall);
    lblJieSuo_ = &ui::text(paper, "lblJieSuo", "", {250, 4}, {66, 20}, theme::kPaperSmall);
    lblJieSuo_->align = Align::Right;
    lblMiaoShu_ = &ui::text(paper, "lblMiaoShu", "点击上方灵兽查看详情", {10, 26}, {306, 20},
                            theme::kPaperSmall);
    lblHuoQu_ = &ui::text(paper, "lblHuoQu", "获取方式：", {10, 47}, {306, 20}, theme::kPaperSmall);
    lblJiNeng_ = &ui::text(paper, "lblJiNeng", "技能：", {10, 68}, {306, 20}, theme::kPaperSmall);

    auto& bar = ui::panel(*this, "pnlJiNengLan", {14, 306}, {324, 98}, PanelStyle::Dark);
    for (int i = 0; i < kSkillCells; ++i) {
        const std::string n = std::to_string(i + 1);
        const Vec2 at{4 + (i % 6) * 53.0, 3 + (i / 6) * 47.0};
        auto& cell = ui::panel(bar, "pnlJiNeng" + n, at, {51, 45}, PanelStyle::Flat);
        cell.fill = Color{255, 255, 255, 28};
        cell.radius = 6;
        skillIcons_[static_cast<std::size_t>(i)] =
            &ui::sprite(cell, "sprJiNeng" + n, "", {25.5, 20}, {45, 45});
        skillIcons_[static_cast<std::size_t>(i)]->visible = false;
        auto& l = ui::text(cell, "lblJiNeng" + n, "", {0, 31}, {51, 14}, theme::kCaption);
        l.fontSize = 10;
        l.align = Align::Center;
        skillLabels_[static_cast<std::size_t>(i)] = &l;
    }
}

void ChongWuUI2::buildSlots() {
    static constexpr const char* kCaptions[3] = {"出战一", "出战二", "出战三"};
    for (int s = 1; s <= CompanionRules::kPetSlots; ++s) {
        const std::string n = std::to_string(s);
        auto& slot = ui::panel(*this, "pnlChuZhan" + n, {14 + (s - 1) * 110.0, 408}, {104, 100},
                               PanelStyle::Dark);
        auto& cap = ui::text(slot, "lblChuZhanWei" + n, kCaptions[s - 1], {0, 2}, {104, 16},
                             theme::kCaption);
        cap.align = Align::Center;
        slotSprites_[static_cast<std::size_t>(s - 1)] =
            &companionSprite(slot, "sprChuZhan" + n, "", {52, 38}, 40);
        auto& name = ui::text(slot, "lblChuZhan" + n, "", {0, 56}, {104, 16}, theme::kCaption);
        name.align = Align::Center;
        slotLabels_[static_cast<std::size_t>(s - 1)] = &name;
        auto& go = ui::button(slot, "btnChuZhan" + n, "出战", {4, 72}, {46, 24});
        auto& rest =
            ui::button(slot, "btnXiuXi" + n, "休息", {54, 72}, {46, 24}, ButtonStyle::Secondary);
        go.fontSize = 13;
        rest.fontSize = 13;
        go.signalPressed.connect(guard(), [this, s] { _on_btnChuZhan_pressed(s); });
        rest.signalPressed.connect(guard(), [this, s] { _on_btnXiuXi_pressed(s); });
    }
}

void ChongWuUI2::opened() {
    showSlots(true);
    showColours();
    if (selectIndex >= 0) selectPet(selectIndex);
}

std::string ChongWuUI2::selectedName() const {
    if (selectIndex < 0 || selectIndex >= kPets) return {};
    return std::string(cwdata[static_cast<std::size_t>(selectIndex)].name);
}

void ChongWuUI2::selectPet(int row) {
    if (row < 0 || row >= kPets) return;
    selectIndex = row;
    const CompanionRow& pet = cwdata[static_cast<std::size_t>(row)];
    lblName_->text = std::string(pet.name);
    lblMiaoShu_->text = std::string(pet.ms);
    lblHuoQu_->text = "获取方式：" + std::string(pet.hqfs);
    lblJiNeng_->text = "技能：" + std::string(pet.jn);
    lblXiYouDu_->text = "稀有度：" + std::string(pet.xyd);
    const bool open = rules_.petUnlocked(row);
    lblJieSuo_->text = open ? "已解锁" : "未解锁";
    lblJieSuo_->color = open ? theme::kGood : theme::kBad;
    // The chosen cell's well lights up in gold.
    for (int i = 0; i < kPets; ++i)
        cells_[static_cast<std::size_t>(i)]
            ->get<Panel>("pnlChongWuDi" + std::to_string(i + 1))
            .fill = i == row ? theme::kGold.withAlpha(110) : Color{0, 0, 0, 0};
    // The chosen cell in view (a tap is always on a visible one; a reopening
    // or a chosen pet further down may not be).
    auto& box = get<ScrollBox>("scrollChongWu");
    const double top = 2 + (row / kColumns) * kRowStep;
    if (top < box.scrollY || top + kCell.y > box.scrollY + box.size.y)
        box.scrollTo(top + kCell.y - box.size.y + 4);
    showSkillBar();
}

void ChongWuUI2::showSkillBar() {
    std::size_t next = 0;
    if (const PetRecord* pet = rules_.pet(selectedName())) {
        for (const std::string& part : CompanionRules::splitSkills(pet->jn)) {
            if (next >= skillIcons_.size()) break;
            for (const PetSkillRow& skill : cwjnData) {
                if (skill.name != part) continue;
                skillIcons_[next]->art = std::string(skill.icon);
                skillIcons_[next]->visible = true;
                skillLabels_[next]->text = part;
                ++next;
                break;
            }
        }
    }
    for (; next < skillIcons_.size(); ++next) {
        skillIcons_[next]->visible = false;
        skillLabels_[next]->text.clear();
    }
}

void ChongWuUI2::showSlots(bool readRecord) {
    for (int s = 1; s <= CompanionRules::kPetSlots; ++s) {
        int& row = shown_[static_cast<std::size_t>(s - 1)];
        if (readRecord) row = rules_.petInSlot(s);
        if (row < 0) {
            clearSlot(s);
            continue;
        }
        AnimatedSprite& sprite = *slotSprites_[static_cast<std::size_t>(s - 1)];
        Label& name = *slotLabels_[static_cast<std::size_t>(s - 1)];
        const std::string_view petName = cwdata[static_cast<std::size_t>(row)].name;
        sprite.art = petArt(row);
        sprite.visible = true;
        sprite.tint = petTint(game_.ggInfo, petName).value_or(Color::white());
        name.text = std::string(petName);
    }
}

void ChongWuUI2::clearSlot(int slot) {
    if (slot < 1 || slot > CompanionRules::kPetSlots) return;
    const auto i = static_cast<std::size_t>(slot - 1);
    shown_[i] = -1;
    slotSprites_[i]->visible = false;
    slotLabels_[i]->text = "空闲";
}

void ChongWuUI2::showColours() {
    for (int i = 0; i < kPets; ++i) {
        cellSprites_[static_cast<std::size_t>(i)]->tint =
            petTint(game_.ggInfo, cwdata[static_cast<std::size_t>(i)].name)
                .value_or(Color::white());
    }
}

void ChongWuUI2::petChanged() {
    showSkillBar();
    showColours();
    showSlots(false);
    // A re-rolled colour shows on the followers too.
    host_.refreshHeroLook();
}

void ChongWuUI2::_on_btnChuZhan_pressed(int slot) {
    if (slot < 1 || slot > CompanionRules::kPetSlots) return;
    if (lblJieSuo_->text == "未解锁") {
        msg("未解锁");
        return;
    }
    const std::string refusal = rules_.deployPet(slot, selectIndex, shown_);
    if (!refusal.empty()) {
        msg(refusal);
        return;
    }
    shown_[static_cast<std::size_t>(slot - 1)] = selectIndex;
    showSlots(false);
    host_.refreshHeroLook();
}

void ChongWuUI2::_on_btnXiuXi_pressed(int slot) {
    rules_.restPet(slot);
    // The slot empties even when the slot read would supply its default pet.
    clearSlot(slot);
    host_.refreshHeroLook();
}

bool ChongWuUI2::mayTrain() {
    if (lblJieSuo_->text == "未解锁") {
        msg("未解锁");
        return false;
    }
    if (lblName_->text == kNoName || selectIndex < 0) {
        msg("请先选择灵兽！");
        return false;
    }
    return true;
}

void ChongWuUI2::_on_btnCWPY_pressed() {
    if (mayTrain()) peiYang_->open();
}

void ChongWuUI2::_on_btnLSXL_pressed() {
    if (mayTrain()) xiLian_->open();
}

void ChongWuUI2::_on_btnLWJN_pressed() {
    if (mayTrain()) lingWu_->open();
}

}  // namespace xiyou
