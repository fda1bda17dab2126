/*
 * Builds and updates the catalogue grid, the details paper and the battle slots for either pets or
 * partners, with the kind choosing the table, widget names, art and rule calls. A tapped cell
 * hands its row to the screen's callback, and showDetails() then fills the labels and highlights
 * the cell. Deploying and resting go through the rules first, then change the slot display and
 * refresh the hero's look. The parts must be built before they are shown, since the show methods
 * use pointers stored by the build methods.
 */
#include "companions/CompanionRoster.h"

#include "battle/CombatantTemplate.h"
#include "battle/PetLook.h"
#include "hub/CityHost.h"
#include "scene/FeaturePopup.h"
#include "scene/UiBuilder.h"

namespace xiyou {

namespace {
// Serves as a state marker as well as a caption: nameUnchosen() compares the label with it, so the
// label must start with exactly this text.
constexpr const char* kNoName = "名称：";
// Used for the unlock label, for the test in shownLocked() and as the message of a refused
// deployment, so the three must keep sharing it.
constexpr const char* kLocked = "未解锁";
// Indexed by slot number minus one; a kind with more than three slots would need more captions
// here.
constexpr const char* kSlotCaptions[] = {"出战一", "出战二", "出战三"};
}  // namespace

AnimatedSprite& companionSprite(Node& parent, const std::string& name, const std::string& art,
                                Vec2 center, double size) {
    auto& s = parent.add<AnimatedSprite>(name, art, Vec2{size, size});
    s.position = center;
    s.animations[std::string(kAnimIdle)] = {1.2, true};
    s.play(std::string(kAnimIdle));
    return s;
}

// The span only views the catalogue table, so no rows are copied. The tag keeps the widget names
// of the two kinds apart, as in pnlChongWu1 and pnlHuoBan1.
CompanionRoster::CompanionRoster(FeaturePopup& screen, CityHost& host, const GgInfo& gg,
                                 CompanionRules& rules, Kind kind)
    : screen_(screen),
      host_(host),
      gg_(gg),
      rules_(rules),
      kind_(kind),
      rows_(kind == Kind::Pet ? std::span<const CompanionRow>(cwdata)
                              : std::span<const CompanionRow>(hbdata)),
      tag_(kind == Kind::Pet ? "ChongWu" : "HuoBan") {}

// ---------------------------------------------------------------- the grid

void CompanionRoster::buildGrid(Node& parent, Vec2 origin, const std::function<void(int)>& pick) {
    for (int i = 0; i < count(); ++i) {
        const CompanionRow& r = row(i);
        const std::string n = std::to_string(i + 1);
        const Vec2 at{origin.x + (i % kColumns) * kCellStep, origin.y + (i / kColumns) * kRowStep};
        // The rarity frame: the rarity's colour around a dark well.
        auto& frame = ui::panel(parent, "pnl" + tag_ + n, at, kCell, PanelStyle::Flat);
        frame.fill = rarityColor(r.xyd);
        frame.radius = 8;
        auto& well = ui::panel(frame, "pnl" + tag_ + "Di" + n, {3, 3}, {kCell.x - 6, kCell.y - 6},
                               PanelStyle::Dark);
        well.radius = 6;
        const std::string art = kind_ == Kind::Pet ? petArt(i) : partnerArt(i);
        // Sprites and frames are stored in catalogue order, so a row number indexes both vectors
        // directly.
        cellSprites_.push_back(
            &companionSprite(frame, "spr" + tag_ + n, art, {kCell.x / 2, 28}, 38));
        auto& name = ui::text(frame, "lbl" + tag_ + n, std::string(r.name), {0, 50}, {kCell.x, 16},
                              theme::kCaption);
        name.fontSize = 10;
        name.align = Align::Center;
        auto& hit = ui::button(frame, "tBtn" + tag_ + n, "", {0, 0}, kCell, ButtonStyle::Plain);
        // The row is captured by value, because the loop variable is gone by the time the button
        // is pressed. The callback is copied for the same reason.
        hit.signalPressed.connect(screen_.guard(), [pick, i] { pick(i); });
        cells_.push_back(&frame);
    }
}

// ---------------------------------------------------------------- the details

void CompanionRoster::buildDetails(Node& parent, const DetailLayout& layout) {
    auto& paper = ui::panel(parent, "pnlXiangQing", {layout.paper.x, layout.paper.y},
                            {layout.paper.w, layout.paper.h}, PanelStyle::Paper);
    theme::TextStyle bold = theme::kPaperBody;
    bold.bold = true;
    lblName_ = &ui::text(paper, "lblName", kNoName, {10, 4}, {150, 20}, bold);
    lblXiYouDu_ =
        &ui::text(paper, "lblXiYouDu", "稀有度：", {164, 4}, {80, 20}, theme::kPaperSmall);
    // Empty until a row is shown, so shownLocked() is false before the first choice.
    lblJieSuo_ = &ui::text(paper, "lblJieSuo", "", {250, 4}, {66, 20}, theme::kPaperSmall);
    lblJieSuo_->align = Align::Right;
    lblMiaoShu_ =
        &ui::text(paper, "lblMiaoShu", layout.hint, {10, 26}, {306, 20}, theme::kPaperSmall);
    lblHuoQu_ = &ui::text(paper, "lblHuoQu", "获取方式：", {10, 47}, {306, 20}, theme::kPaperSmall);
    const Rect& s = layout.skill;
    lblJiNeng_ = layout.skillWraps ? &ui::paragraph(paper, "lblJiNeng", "技能：", {s.x, s.y},
                                                    {s.w, s.h}, theme::kPaperSmall)
                                   : &ui::text(paper, "lblJiNeng", "技能：", {s.x, s.y}, {s.w, s.h},
                                               theme::kPaperSmall);
}

void CompanionRoster::showDetails(int chosen, const std::string& skillLine) {
    // A row outside the catalogue leaves the previous details and highlight untouched.
    if (chosen < 0 || chosen >= count()) return;
    const CompanionRow& r = row(chosen);
    lblName_->text = std::string(r.name);
    lblMiaoShu_->text = std::string(r.ms);
    lblHuoQu_->text = "获取方式：" + std::string(r.hqfs);
    lblJiNeng_->text = skillLine;
    lblXiYouDu_->text = "稀有度：" + std::string(r.xyd);
    // The unlock state is asked for at every call, so showing the same row again picks up a
    // companion unlocked in the meantime.
    const bool open = unlocked(chosen);
    lblJieSuo_->text = open ? "已解锁" : kLocked;
    lblJieSuo_->color = open ? theme::kGood : theme::kBad;
    // The chosen cell's well lights up in gold.
    for (int i = 0; i < count(); ++i)
        cells_[static_cast<std::size_t>(i)]
            ->get<Panel>("pnl" + tag_ + "Di" + std::to_string(i + 1))
            .fill = i == chosen ? theme::kGold.withAlpha(110) : Color{0, 0, 0, 0};
}

bool CompanionRoster::nameUnchosen() const { return lblName_->text == kNoName; }

// Reads the label rather than the rules, so the answer describes the row last passed to
// showDetails(), as it stood then.
bool CompanionRoster::shownLocked() const { return lblJieSuo_->text == kLocked; }

// ---------------------------------------------------------------- the battle slots

void CompanionRoster::buildSlots(Node& parent, const SlotLayout& layout,
                                 const std::function<void(int)>& deploy,
                                 const std::function<void(int)>& rest) {
    const int slots =
        kind_ == Kind::Pet ? CompanionRules::kPetSlots : CompanionRules::kPartnerSlots;
    // Slots are numbered from 1 in names, callbacks and rule calls, while the vectors count from
    // 0. Slot 2 is therefore entry 1 and stands one step to the right of the first.
    for (int s = 1; s <= slots; ++s) {
        const std::string n = std::to_string(s);
        auto& slot = ui::panel(parent, "pnlChuZhan" + n,
                               {layout.first.x + (s - 1) * layout.step, layout.first.y},
                               layout.size, PanelStyle::Dark);
        auto& cap = ui::text(slot, "lblChuZhanWei" + n, kSlotCaptions[s - 1], {0, 2},
                             {layout.size.x, 16}, theme::kCaption);
        cap.align = Align::Center;
        SlotView view;
        view.sprite =
            &companionSprite(slot, "sprChuZhan" + n, "", layout.spriteCenter, layout.spriteSize);
        view.name = &ui::text(slot, "lblChuZhan" + n, "", {0, layout.nameTop}, {layout.size.x, 16},
                              theme::kCaption);
        view.name->align = Align::Center;
        slots_.push_back(view);
        // Grows together with slots_, so both share one index; -1 means the slot shows nobody yet.
        shown_.push_back(-1);
        const Rect& d = layout.deploy;
        const Rect& r = layout.rest;
        auto& go = ui::button(slot, "btnChuZhan" + n, "出战", {d.x, d.y}, {d.w, d.h});
        auto& off = ui::button(slot, "btnXiuXi" + n, "休息", {r.x, r.y}, {r.w, r.h},
                               ButtonStyle::Secondary);
        go.fontSize = layout.fontSize;
        off.fontSize = layout.fontSize;
        go.signalPressed.connect(screen_.guard(), [deploy, s] { deploy(s); });
        off.signalPressed.connect(screen_.guard(), [rest, s] { rest(s); });
    }
}

void CompanionRoster::showSlots(bool readRecord) {
    for (int s = 1; s <= slotCount(); ++s) {
        // A reference, so the value read from the record below is also remembered for later
        // redraws with readRecord false.
        int& shown = shown_[static_cast<std::size_t>(s - 1)];
        if (readRecord) shown = inSlot(s);
        if (shown < 0) {
            clearSlot(s);
            continue;
        }
        const SlotView& view = slots_[static_cast<std::size_t>(s - 1)];
        const std::string_view name = row(shown).name;
        view.sprite->art = kind_ == Kind::Pet ? petArt(shown) : partnerArt(shown);
        view.sprite->visible = true;
        // A re-rolled pet fights in its colour; partners keep their own.
        if (kind_ == Kind::Pet) view.sprite->tint = petTint(gg_, name).value_or(Color::white());
        view.name->text = std::string(name);
    }
}

// Checks the displayed lock first, then lets the rules decide. A non-empty string from them is a
// refusal and is passed on as the message; the display changes only after both checks.
void CompanionRoster::deploy(int slot, int chosen) {
    if (shownLocked()) {
        screen_.signalMsg.emit(kLocked, 0.0);
        return;
    }
    bool deployed = false;
    const std::string refusal = kind_ == Kind::Pet
                                    ? rules_.deployPet(slot, chosen, shown_)
                                    : rules_.deployPartner(slot, chosen, &deployed, shown_);
    if (!refusal.empty()) {
        screen_.signalMsg.emit(refusal, 0.0);
        return;
    }
    // deployPet() has no output flag, so for pets an empty refusal with a slot in range counts as
    // deployed. For partners the flag comes from the rules, and may remain false without a
    // refusal.
    if (kind_ == Kind::Pet) deployed = slot >= 1 && slot <= slotCount();
    if (!deployed) return;
    // Must be stored before the redraw, which takes the rows from shown_ and does not read the
    // record again.
    shown_[static_cast<std::size_t>(slot - 1)] = chosen;
    showSlots(false);
    host_.refreshHeroLook();
}

void CompanionRoster::rest(int slot) {
    if (kind_ == Kind::Pet)
        rules_.restPet(slot);
    else
        rules_.restPartner(slot);
    // Emptied directly instead of through showSlots(true), which would ask the rules who stands in
    // the slot.
    clearSlot(slot);
    host_.refreshHeroLook();
}

void CompanionRoster::clearSlot(int slot) {
    // An out-of-range slot is ignored, which protects the two vector accesses below. The
    // deployment and rest callbacks use the same numbering from 1.
    if (slot < 1 || slot > slotCount()) return;
    const auto i = static_cast<std::size_t>(slot - 1);
    shown_[i] = -1;
    slots_[i].sprite->visible = false;
    slots_[i].name->text = "空闲";
}

int CompanionRoster::inSlot(int slot) const {
    return kind_ == Kind::Pet ? rules_.petInSlot(slot) : rules_.partnerInSlot(slot);
}

bool CompanionRoster::unlocked(int r) const {
    return kind_ == Kind::Pet ? rules_.petUnlocked(r) : rules_.partnerUnlocked(r);
}

}  // namespace xiyou
