/*
 * Draws the bag and the three-slot equipment bar and turns presses into calls on the inventory
 * rules. The constructor builds the whole tree once; after that the refresh methods repaint the
 * same cells from the live slot lists. A tap goes through selectSlot, which stores an index in
 * xvhao_, and the wear, discard and lock buttons act on that index. Changes that touch worn gear
 * end in refreshAll, which renews the equipment sums before it repaints the form and the city's
 * head panel. Removed items go to the recycle bin and items that found no room go to the mail.
 */
#include "inventory/DaoJuLanForm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Clock.h"
#include "hub/CityHost.h"
#include "hub/FeatureContext.h"
#include "rules/HuiShouZhan.h"
#include "rules/YouJianXiang.h"
#include "scene/UiBuilder.h"
#include "scene/UiTable.h"

namespace xiyou {

namespace {

// White first, orange last. The same index 0 to 5 is used for the tick boxes of both decompose
// popups and for the flag arrays handed to GgInfo, so a change of order here must be made there
// too.
constexpr const char* kQualityNames[6] = {"白", "绿", "蓝", "紫", "红", "橙"};
constexpr const char* kOverflowMsg = "背包已满，物品已放入邮件";

// The art a slot shows: equipment by its icon number, everything else by its
// name (the art table knows the consumables and the sample animals).
std::string slotArt(const Item& item) {
    const std::string name = item.name();
    // Both tests are needed: a name that counts as equipment but has no kind cannot give an icon
    // number, so it falls through and is looked up by its name like a consumable.
    if (Daojvlan::isEquipment(name) && Daojvlan::equipKind(name) != EquipKind::None) {
        return Daojvlan::equipIcon(Daojvlan::equipKind(name), Daojvlan::equipLevel(name));
    }
    return name;
}

Color qualityColor(std::string_view pz) {
    Color c = Color::white();
    Color::fromHtml(GgInfo::GetDrawColor(pz), c);
    return c;
}

std::string countText(double n) {
    // Cuts the fraction off instead of rounding, so 12.9 shows as 12. Infinity and NaN become 0
    // first, because converting them to an integer is undefined in C++.
    return std::to_string(static_cast<long long>(std::isfinite(n) ? std::trunc(n) : 0));
}

// The slot at `i` of a list, an empty one past its end: a reference either
// way, so showing a slot never copies its item.
const Slot& slotAt(const SlotList& list, std::size_t i) {
    // Static, so the reference handed back for an index past the end stays valid after the call. A
    // reference into the list itself is good only until that list is changed.
    static const Slot kEmpty;
    return i < list.size() ? list[i] : kEmpty;
}

std::string agoText(double seconds) {
    // Whole units, rounded down: 59 seconds is still 刚刚, 3599 gives 59分钟前 and 7200 gives 2小时前. A
    // negative age, as after the clock was set back, also lands in this first case.
    if (seconds < 60) return "刚刚";
    if (seconds < 3600) return std::to_string(static_cast<int>(seconds / 60)) + "分钟前";
    return std::to_string(static_cast<int>(seconds / 3600)) + "小时前";
}

}  // namespace

// The order of the steps matters here. A row can name a parent only once that parent exists, so
// the detail panel comes before the quality label placed in it, and the popups before the rows
// that fill them. The member pointers are looked up after the build that makes their nodes.
DaoJuLanForm::DaoJuLanForm(FeatureContext& game, CityHost& host)
    : FeaturePopup("DaoJuLanForm", "背包", Vec2{350, 630}, {.closeName = "btnDaoJuLanClose"}),
      game_(game),
      host_(host) {
    const double top = theme::kBodyTop;

    // --- the equipment bar ---
    const char* barNames[3] = {"头盔", "身体", "武器"};
    for (int b = 0; b < 3; ++b) {
        // The three bar cells start at x 18, 84 and 150, each with its caption just above it.
        const Vec2 pos{18 + b * 66.0, top + 16};
        ui::text(*this, "lblBar" + std::to_string(b), barNames[b], {pos.x, top - 2}, {kCell, 18},
                 theme::kCaption)
            .align = Align::Center;
        bar_[b] = makeSlotView(*this, "zhuangbei" + std::to_string(b), pos);
        // The index is captured by value, since the loop variable is gone by the time the cell is
        // pressed.
        bar_[b].cell->signalPressed.connect(guard(), [this, b] { showBarDetail(b); });
    }
    using K = ui::Kind;
    using B = ButtonStyle;
    // The detail panel ends at top + 452, which leaves 6 above the first row. The rows are 38
    // apart and the buttons 32 high, so the same gap of 6 stays between rows.
    const double row1 = top + 458;
    const double row2 = row1 + 38;
    const double row3 = row2 + 38;
    constexpr int kSmall = 14;  // the buttons' text
    // clang-format off
    const ui::Row layout[] = {
        // kind, name, in, {x, y, w, h}, text, look, flags
        // The money, the fragments and the count beside the bar.
        {K::Text,   "lblXianYu",      "", {222, top + 8, 120, 22},  "仙玉：0", theme::kGoldNumber},
        {K::Text,   "lblSuiPian",     "", {222, top + 34, 120, 22}, "碎片：0", theme::kGoldNumber},
        {K::Text,   "lblGeShu",       "", {222, top + 60, 120, 20}, "",        theme::kCaption},
        // The grid scrolls in its frame; the hint stands in for an empty bag.
        {K::Panel,  "pnlGrid",        "", {12, top + 88, 326, 256}, "", PanelStyle::Dark},
        {K::Scroll, "scrollDaoJuLan", "pnlGrid", {4, 4, 318, 248}},
        {K::Text,   "lblKong",        "pnlGrid", {0, 110, 326, 24}, "背包空空如也，去挂机打怪吧！",
         theme::kBodyOnDark, ui::kCentered | ui::kHidden},
        // The details in their own place under the grid: a panel beside the
        // tapped slot would cover the slots next to it, which a finger must
        // still reach.
        {K::Panel,  "pnlXiangQing",   "", {12, top + 348, 326, 104}, "", PanelStyle::Paper},
    };
    // The quality beside the details' text, and the buttons in three rows.
    const ui::Row lower[] = {
        // kind, name, in, {x, y, w, h}, text, look, flags, text size, on press
        {K::Text, "lblPinZhi", "pnlXiangQing", {270, 6, 46, 22}, "", theme::kGoldNumber,
         ui::kCentered},
        {K::Button, "btnZhuangBei",      "", {12, row1, 74, 32},  "穿戴/使用", B::Gold,      0, kSmall,
         [this] { onWear(); }},
        {K::Button, "btnYiJianChuanDai", "", {90, row1, 74, 32},  "一键穿戴",  B::Primary,   0, kSmall,
         [this] { onWearBest(); }},
        {K::Button, "btnDiuQi",          "", {168, row1, 54, 32}, "丢弃",      B::Danger,    0, kSmall,
         [this] { onDiscard(); }},
        {K::Button, "btnJiaSuo",         "", {226, row1, 54, 32}, "加锁",      B::Secondary, 0, kSmall,
         [this] { onLock(1); }},
        {K::Button, "btnJieSuo",         "", {284, row1, 54, 32}, "解锁",      B::Secondary, 0, kSmall,
         [this] { onLock(0); }},
        {K::Button, "btnZhengLi",        "", {12, row2, 54, 32},  "整理",      B::Secondary, 0, kSmall,
         [this] { onSort(); }},
        {K::Button, "btnFenJieQuanBu",   "", {70, row2, 74, 32},  "一键分解",  B::Danger,    0, kSmall,
         [this] { popQueRen_->open(); }},
        {K::Button, "btnFenJieSheZhi",   "", {148, row2, 74, 32}, "分解设置",  B::Secondary, 0, kSmall,
         [this] {
             // The boxes are loaded from the stored flags at each opening, so ticks changed
             // earlier without pressing save are dropped. Box i belongs to flag i, the same order
             // onSettingsConfirm writes back.
             for (int i = 0; i < 6; ++i)
                 sheZhiBoxes_[i]->checked = *game_.ggInfo.decomposeFlag(i) != 0;
             popSheZhi_->open();
         }},
        {K::Button, "btnXiuFu",          "", {226, row2, 54, 32}, "修复",      B::Secondary, 0, kSmall,
         [this] { onRepair(); }},
        {K::Button, "btnHuiShou",        "", {284, row2, 54, 32}, "回收站",    B::Secondary, 0, kSmall,
         [this] {
             // The rows are rebuilt before the popup opens, because items may have been discarded
             // or have expired since the list was last drawn.
             refreshBin();
             popHuiShou_->open();
         }},
        {K::Button, "btnUp",             "", {12, row3, 54, 32},  "上翻",      B::Secondary, 0, kSmall,
         [this] { scroll_->scrollTo(scroll_->scrollY - kScrollStep); }},
        {K::Button, "btnDown",           "", {70, row3, 54, 32},  "下翻",      B::Secondary, 0, kSmall,
         [this] { scroll_->scrollTo(scroll_->scrollY + kScrollStep); }},
        // Both save the inventory and the bar, and nothing else.
        {K::Button, "ButtonSava",        "", {206, row3, 64, 32}, "保存",      B::Primary,   0, kSmall,
         [this] { game_.daojvlan.saveInventoryAndBar(); }},
        {K::Button, "ButtonCanel",       "", {274, row3, 64, 32}, "存档",      B::Secondary, 0, kSmall,
         [this] { game_.daojvlan.saveInventoryAndBar(); }},
    };
    // clang-format on
    ui::build(*this, layout, guard());
    // These lookups go by the names in the layout rows above, so renaming a row means changing its
    // lookup as well.
    xianYu_ = &get<Label>("lblXianYu");
    suiPian_ = &get<Label>("lblSuiPian");
    scroll_ = &get<ScrollBox>("scrollDaoJuLan");
    gridNode_ = &scroll_->content().add<Grid>("gridDaoJuLan", kColumns, Vec2{kCell, kCell},
                                              Vec2{kGap, kGap});
    gridNode_->position = {2, 2};
    emptyHint_ = &get<Label>("lblKong");
    detail_ = &get<Panel>("pnlXiangQing");
    detailScroll_ = &ui::scrollText(*detail_, "scrollXiangQing", "lblXiangQing", "点击物品查看详情",
                                    {10, 6}, {256, 92}, theme::kPaperSmall);
    detailText_ = &detailScroll_->content().get<Label>("lblXiangQing");
    ui::build(*this, lower, guard());
    detailPz_ = &get<Label>("lblPinZhi");

    // The test buttons use the free part of the third row, between 下翻, which ends at 124, and 保存,
    // which starts at 206.
    if (game_.settings.devControls) buildTestControls(row3);

    // --- the slots ---
    const int n = static_cast<int>(game_.daojvlan.csdaojvlan.size());
    // The number of cells is fixed here from csdaojvlan and does not follow the inventory later.
    // When the live list is shorter, slotAt supplies empty slots for the cells left over.
    cells_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        cells_.push_back(makeSlotView(*gridNode_, "slot" + std::to_string(i), {0, 0}));
        cells_.back().cell->signalPressed.connect(guard(), [this, i] { selectSlot(i); });
        cells_.back().cell->signalContextPressed.connect(guard(),
                                                         [this, i] { openContextMenu(i, false); });
    }
    for (int b = 0; b < 3; ++b) {
        bar_[b].cell->signalContextPressed.connect(guard(),
                                                   [this, b] { openContextMenu(b, true); });
    }
    buildContextMenu();
    gridNode_->layout();
    // The grid takes its size from the laid-out cells, and the scroll area is then made 4 taller
    // than the grid. With the grid placed at {2, 2}, that leaves 2 free above and below it.
    gridNode_->size = gridNode_->contentSize();
    scroll_->content().size = {318, gridNode_->size.y + 4};
    scroll_->contentHeight = gridNode_->size.y + 4;

    // --- the popups: decompose all, the decompose settings for drops, the
    // ascension pill's question, the recycle bin ---
    const auto notice = [](const char* closeName) {
        return FeaturePopupOptions{.closeName = closeName, .band = theme::kBandNotice};
    };
    // The four popups are children of this form and have to exist before the rows below are built,
    // since those rows name them as their parents.
    popQueRen_ = &add<FeaturePopup>("PopQueRen", "一键分解", Vec2{300, 290}, notice("btnClose"));
    popSheZhi_ = &add<FeaturePopup>("PopFenJieSheZhi", "分解设置", Vec2{300, 290},
                                    notice("btnFenJieSheZhiClose"));
    popPill_ = &add<FeaturePopup>("PopFeiShengQueRen", "服用九转仙丹", Vec2{300, 250},
                                  notice("btnFeiShengQuXiao2"));
    popHuiShou_ =
        &add<FeaturePopup>("PopHuiShou", "回收站", Vec2{320, 500}, notice("btnHuiShouClose"));
    // The six quality boxes of the decompose popups, two to a row, white first.
    const auto quality = [top](const char* popup, const char* name, int i) {
        // Column from i % 2 and line from i / 2: box 3 (紫 is 3 counting from 0) gets x 30 + 130 =
        // 160 and y top + 56 + 44 = top + 100.
        const Rect box{30 + (i % 2) * 130.0, top + 56 + (i / 2) * 44.0, 110, 34};
        return ui::Row{K::CheckBox, name, popup, box, std::string(kQualityNames[i]) + "色装备"};
    };
    // clang-format off
    const ui::Row popups[] = {
        // kind, name, in, {x, y, w, h}, text, look, flags, text size, on press
        {K::Paragraph, "lblQueRen", "PopQueRen", {20, top + 4, 260, 44},
         "分解勾选品质中未加锁的装备，每件获得等级÷10的装备碎片。", theme::kPaperSmall},
        quality("PopQueRen", "cbFenJie1", 0), quality("PopQueRen", "cbFenJie2", 1),
        quality("PopQueRen", "cbFenJie3", 2), quality("PopQueRen", "cbFenJie4", 3),
        quality("PopQueRen", "cbFenJie5", 4), quality("PopQueRen", "cbFenJie6", 5),
        {K::Button, "btnQueRen", "PopQueRen", {90, 236, 120, 38}, "确认分解", B::Danger, 0, 0,
         [this] { onDecompose(); }},

        {K::Paragraph, "lblSheZhi", "PopFenJieSheZhi", {20, top + 4, 260, 44},
         "勾选的品质掉落时直接分解为装备碎片，不进背包。", theme::kPaperSmall},
        // Box 1 white is fj6 ... box 6 orange is fj1.
        quality("PopFenJieSheZhi", "fj6", 0), quality("PopFenJieSheZhi", "fj5", 1),
        quality("PopFenJieSheZhi", "fj4", 2), quality("PopFenJieSheZhi", "fj3", 3),
        quality("PopFenJieSheZhi", "fj2", 4), quality("PopFenJieSheZhi", "fj1", 5),
        {K::Button, "btnFenJieSheZhiQueRen", "PopFenJieSheZhi", {90, 236, 120, 38}, "保存设置",
         B::Gold, 0, 0, [this] { onSettingsConfirm(); }},

        {K::Paragraph, "lblFeiShengQueRen", "PopFeiShengQueRen", {20, top + 4, 260, 112}, "",
         theme::kPaperSmall},
        {K::Button, "btnFeiShengQueDing", "PopFeiShengQueRen", {30, 190, 110, 38}, "确定",
         B::Danger, 0, 0, [this] {
             // The question is closed first, then onWear runs again with confirmed set, which
             // skips the question. It still works on the slot in xvhao_, which opening this popup
             // does not change.
             popPill_->close();
             onWear(true);
         }},
        {K::Button, "btnFeiShengQuXiao", "PopFeiShengQueRen", {160, 190, 110, 38}, "取消",
         B::Secondary, 0, 0, [this] { popPill_->close(); }},

        {K::Text,   "lblHuiShou",     "PopHuiShou", {16, top, 288, 20},
         "丢弃和分解的物品保留24小时，可恢复。", theme::kHintText},
        {K::Panel,  "pnlHuiShou",     "PopHuiShou", {12, top + 24, 296, 410}, "", PanelStyle::Paper},
        {K::Scroll, "scrollHuiShou",  "pnlHuiShou", {4, 4, 288, 402}},
        {K::Text,   "lblHuiShouKong", "pnlHuiShou", {0, 180, 296, 24}, "回收站是空的",
         theme::kPaperBody, ui::kCentered},
    };
    // clang-format on
    ui::build(*this, popups, guard());
    // Both arrays end up white first although the names of the settings boxes count down, so index
    // i means the same quality in either popup. The ticks of the decompose popup are preset only
    // here and otherwise stay as the player left them between openings.
    for (int i = 0; i < 6; ++i) {
        queRenBoxes_[i] = &popQueRen_->get<CheckBox>("cbFenJie" + std::to_string(i + 1));
        queRenBoxes_[i]->checked = i == 0;  // white ticked, the rest not
        sheZhiBoxes_[i] = &popSheZhi_->get<CheckBox>("fj" + std::to_string(6 - i));
    }
    pillText_ = &popPill_->get<Label>("lblFeiShengQueRen");
    binScroll_ = &popHuiShou_->get<ScrollBox>("scrollHuiShou");
    binEmpty_ = &popHuiShou_->get<Label>("lblHuiShouKong");
}

// Builds the nodes of one slot, used for the bag and the bar alike. The view keeps plain pointers
// to children of the cell, so it is usable only while that cell stays in the tree. Nothing is
// filled in here; showSlot does that.
DaoJuLanForm::SlotView DaoJuLanForm::makeSlotView(Node& parent, const std::string& name, Vec2 pos) {
    SlotView v;
    v.cell = &parent.add<Button>(name, "", Vec2{kCell, kCell});
    v.cell->position = pos;
    v.cell->style = ButtonStyle::Plain;
    // The quality frame: a rim of the quality's colour around the slot.
    v.frame = &v.cell->add<Panel>("pz", Vec2{kCell, kCell}, PanelStyle::Flat);
    v.frame->radius = 9;
    // Smaller than the frame by 3 on each side, which leaves a rim of 3 where the quality colour
    // shows.
    auto& bg = v.cell->add<Panel>("bg", Vec2{kCell - 6, kCell - 6}, PanelStyle::Dark);
    bg.position = {3, 3};
    bg.radius = 7;
    v.icon = &v.cell->add<Sprite>("icon", "", Vec2{40, 40});
    v.icon->position = {kCell / 2, kCell / 2 - 2};
    v.lock = &v.cell->add<Sprite>("lock", "icon-lock", Vec2{16, 16});
    v.lock->position = {kCell - 11, 11};
    v.count = &v.cell->add<Label>("num", "", 12);
    v.count->position = {2, kCell - 18};
    v.count->size = {kCell - 6, 16};
    v.count->align = Align::Right;
    return v;
}

// Cells are reused, so the visibility of each part is set before the early return. Without that, a
// slot emptied since the last repaint would go on showing its old icon and count. The old art and
// text stay in the hidden nodes until the next item overwrites them.
void DaoJuLanForm::showSlot(SlotView& v, const Slot& slot) {
    const bool filled = slot.has_value();
    v.icon->visible = filled;
    v.count->visible = filled;
    v.lock->visible = filled && slot->lock() != 0;
    // An item without a quality gets no frame, and the colour further down is looked up only when
    // the frame shows.
    v.frame->visible = filled && !slot->pz().empty();
    if (!filled) return;
    v.icon->art = slotArt(*slot);
    v.count->text = countText(slot->count());
    if (v.frame->visible) v.frame->fill = qualityColor(slot->pz());
}

// Repaints the money, the used-slot count, the grid and, when a slot is selected, its details. It
// changes no inventory data, so it can be called after any change to the list.
void DaoJuLanForm::DaoJuLanShuaXin() {
    const PlayerRecord& p = game_.ggInfo.playerData;
    xianYu_->text = "仙玉：" + countText(p.mxy);
    suiPian_->text = "碎片：" + countText(p.zbsp);
    const SlotList& inv = game_.daojvlan.daojvlan;
    int used = 0;
    for (const Slot& s : inv) used += s ? 1 : 0;
    if (auto* l = findAs<Label>("lblGeShu")) {
        l->text = "格子：" + std::to_string(used) + "/" + std::to_string(inv.size());
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        showSlot(cells_[i], slotAt(inv, i));
        // The selected cell is tinted grey. The others are set back to white in the same pass, so
        // a former selection needs no separate clearing.
        cells_[i].cell->tint = xvhao_ && *xvhao_ == static_cast<int>(i)
                                   ? Color{0xAA, 0xAA, 0xAA, 255}
                                   : Color::white();
    }
    emptyHint_->visible = used == 0;
    // The details are drawn again from the live list, so a selected slot that has become empty
    // falls back to the hint text. A negative index would be turned into inv.size(), which slotAt
    // answers with its empty slot. If the panel was showing a bar item, this puts the selected bag
    // slot back in its place.
    if (xvhao_) {
        const int i = *xvhao_;
        showDetail(slotAt(inv, i >= 0 ? static_cast<std::size_t>(i) : inv.size()));
    }
}

void DaoJuLanForm::ZhuangBeiLanShuaXin() {
    const SlotList& bar = game_.daojvlan.zhuangbeilan;
    for (int b = 0; b < 3; ++b) showSlot(bar_[b], slotAt(bar, static_cast<std::size_t>(b)));
}

// Fills the detail panel for a bag slot or a bar slot. Either way out refits the scroll area after
// setting the text, because the height to scroll depends on how long the text is.
void DaoJuLanForm::showDetail(const Slot& slot) {
    if (!slot) {
        detailText_->text = "点击物品查看详情";
        detailText_->color = theme::kHint;
        detailPz_->text.clear();
        ui::refitScrollText(*detailScroll_, *detailText_);
        return;
    }
    detailText_->text = GgInfo::detailText(*slot);
    detailText_->color = theme::kInk;
    // The quality label is shared by all items shown, so it must be cleared for one without pz, or
    // the quality of the previous item would remain.
    if (slot->has("pz")) {
        detailPz_->text = GgInfo::GetXiYouDuName(slot->pz());
        detailPz_->color = qualityColor(slot->pz());
    } else {
        detailPz_->text.clear();
    }
    ui::refitScrollText(*detailScroll_, *detailText_);
}

const std::string& DaoJuLanForm::detailText() const { return detailText_->text; }
const std::string& DaoJuLanForm::detailQuality() const { return detailPz_->text; }

// ---------------------------------------------------------------- the context menu

void DaoJuLanForm::buildContextMenu() {
    // A small menu at the slot (the right button on the desktop): discard,
    // wear, use. It closes with a pick, a right click on an empty slot, Back.
    contextMenu_ = &add<FeaturePopup>(
        "popCaiDan", "", Vec2{96, 118},
        FeaturePopupOptions{.cornerClose = false, .band = theme::kBandNotice, .dim = false});
    contextMenu_->titleLabel().visible = false;
    struct Entry {
        const char* name;
        const char* caption;
    };
    const Entry entries[] = {{"diu", "丢弃"}, {"zhuangbei", "穿戴"}, {"use", "使用"}};
    // The entries stand at y 10, 44 and 78. The last one ends at 108, inside the menu's height of
    // 118, so a fourth entry would need a taller popup.
    double y = 10;
    for (const Entry& e : entries) {
        auto& b =
            ui::button(*contextMenu_, e.name, e.caption, {10, y}, {76, 30}, ButtonStyle::Secondary);
        b.fontSize = 14;
        const std::string which = e.name;
        b.signalPressed.connect(guard(), [this, which] { contextPick(which); });
        y += 34;
    }
}

// Opens the menu for a bag slot or, with onBar, a bar slot. An index outside the list or an empty
// slot closes a menu still open from before and repaints instead.
void DaoJuLanForm::openContextMenu(int index, bool onBar) {
    const SlotList& list = onBar ? game_.daojvlan.zhuangbeilan : game_.daojvlan.daojvlan;
    if (index < 0 || index >= static_cast<int>(list.size()) ||
        !list[static_cast<std::size_t>(index)]) {
        contextMenu_->close();
        refreshAll();
        return;
    }
    const SlotView& view = onBar ? bar_[index] : cells_[static_cast<std::size_t>(index)];
    if (onBar) {
        showBarDetail(index);
        // Remembered until the pick, because contextPick receives just the entry's name and cannot
        // tell the two lists apart.
        contextOnBar_ = true;
    } else {
        selectSlot(index);
        contextOnBar_ = false;
    }
    // At the slot, kept inside the popup.
    const Vec2 at = view.cell->globalPosition() - globalPosition() + Vec2{kCell * 0.6, kCell * 0.4};
    contextMenu_->open();
    // Set after open(), so this place holds whatever open() did with the position. The lower and
    // right edges are limited: in a form of 350 by 630 the menu of 96 by 118 starts at x 250 and y
    // 508 at the furthest, which keeps 4 free at the border.
    contextMenu_->position = {std::min(at.x, size.x - contextMenu_->size.x - 4),
                              std::min(at.y, size.y - contextMenu_->size.y - 4)};
}

void DaoJuLanForm::contextPick(const std::string& which) {
    contextMenu_->close();
    if (contextOnBar_) return;  // the bar's entries act on inventory slots only
    if (which == "diu") {
        onDiscard();
        return;
    }
    // `zhuangbei` and `use` both wear a piece of equipment; other items stay.
    const SlotList& inv = game_.daojvlan.daojvlan;
    // Checked again at the time of the pick, since the list may have changed while the menu was
    // open.
    if (!xvhao_ || *xvhao_ >= static_cast<int>(inv.size())) return;
    const Slot& slot = inv[static_cast<std::size_t>(*xvhao_)];
    if (slot && Daojvlan::isEquipment(slot->name())) onWear();
}

void DaoJuLanForm::selectSlot(int index) {
    const SlotList& inv = game_.daojvlan.daojvlan;
    // A tap on an empty slot leaves the former selection and its details as they are.
    if (index < 0 || index >= static_cast<int>(inv.size()) ||
        !inv[static_cast<std::size_t>(index)]) {
        return;
    }
    // The one place where xvhao_ receives an index, and it is within the list and not negative at
    // that moment. onWear, onDiscard and contextPick rely on this and test only the upper end and
    // whether the slot is filled.
    xvhao_ = index;
    DaoJuLanShuaXin();
}

// Shows a worn item without touching xvhao_, so the buttons below keep acting on the selected bag
// slot and not on the bar item whose details are shown.
void DaoJuLanForm::showBarDetail(int bar) {
    const SlotList& b = game_.daojvlan.zhuangbeilan;
    if (bar < 0 || bar >= static_cast<int>(b.size())) return;
    showDetail(b[static_cast<std::size_t>(bar)]);
}

void DaoJuLanForm::refreshAll() {
    // The sums come first because the head panel is refreshed at the end and should see the values
    // that match the bar as it is now.
    GgInfo& gg = game_.ggInfo;
    // The worn sums behind the combat power follow the bar.
    gg.refreshEquipmentSums();
    DaoJuLanShuaXin();
    ZhuangBeiLanShuaXin();
    host_.UIShuaXin();
}

// Takes the items by value and moves each into the mail, so a caller hands its list over with
// std::move and must not read it afterwards. An empty list returns before a mailbox is set up.
void DaoJuLanForm::keepOverflow(std::vector<Item> overflow) {
    if (overflow.empty()) return;
    YouJianXiang mail(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
    const double now = static_cast<double>(game_.clock.unixSeconds());
    for (Item& item : overflow) mail.sendOverflow(now, std::move(item));
}

void DaoJuLanForm::opened() {
    // A new opening starts without a selection at the top of the grid.
    xvhao_.reset();
    scroll_->scrollTo(0);
    // Puts the hint back. With the selection already reset, the repaint in refreshAll leaves the
    // detail panel alone, so the hint stays until a slot is tapped.
    showDetail(Slot{});
    HuiShouZhan(game_.ggInfo.playerData, game_.daojvlan, game_.saves)
        .prune(static_cast<double>(game_.clock.unixSeconds()));
    refreshAll();
}

// Wears or uses the selected item. The ascension pill takes two passes: the first call fills the
// question and returns with nothing used, and the popup's confirm button calls again with
// confirmed true.
void DaoJuLanForm::onWear(bool confirmed) {
    if (!xvhao_) return;
    const SlotList& inv = game_.daojvlan.daojvlan;
    const int i = *xvhao_;
    if (i >= static_cast<int>(inv.size()) || !inv[static_cast<std::size_t>(i)]) return;
    if (inv[static_cast<std::size_t>(i)]->name() == "dj-jzxd" && !confirmed) {
        // One tap must not throw a level away: say what the pill resets.
        const PlayerRecord& p = game_.ggInfo.playerData;
        // The numbers are those after the ascension. With fs at 0 the text says 第1次 and 10 + 200 ×
        // 1 = 210 for the attributes; with fs at 1 it says 第2次 and 410.
        pillText_->text = fmt::format(
            "服下后立即飞升（第{}次）：\n等级由{}重置为0，体质、力量、耐力重置为{}，"
            "剩余属性点重置为5。经验保留。\n确定服用吗？",
            countText(p.fs + 1), countText(p.dj), countText(10 + 200 * (p.fs + 1)));
        popPill_->open();
        return;
    }
    // Read before wearOrUse, because inv refers to the live list and the call may leave another
    // item, or none, in that slot.
    const bool equipment = Daojvlan::isEquipment(inv[static_cast<std::size_t>(i)]->name());
    GgInfo::ItemOutcome out = game_.ggInfo.wearOrUse(i);
    if (equipment) {
        game_.sound.cue(Cue::Wear);
    } else {
        // Noted before the list is moved away, since a moved-from vector says nothing reliable
        // about what it held.
        const bool overflowed = !out.overflow.empty();
        keepOverflow(std::move(out.overflow));
        double wait = 0;
        for (const std::string& m : out.msgs) {
            // Each tip waits 0.3 longer than the one before. Two messages go out with 0 and 0.3,
            // and the notice about the full bag follows with 0.6.
            msg(m, wait);
            wait += 0.3;
        }
        if (overflowed) msg(kOverflowMsg, wait);
    }
    refreshAll();
}

void DaoJuLanForm::onWearBest() {
    game_.ggInfo.wearBest();
    game_.sound.cue(Cue::Wear);
    refreshAll();
}

void DaoJuLanForm::onDiscard() {
    if (!xvhao_) return;
    SlotList& inv = game_.daojvlan.daojvlan;
    const int i = *xvhao_;
    if (i >= static_cast<int>(inv.size()) || !inv[static_cast<std::size_t>(i)]) return;
    // A copy is taken before clearSlot, as the slot no longer holds the item afterwards. The bin
    // entry also records the slot number, and its last argument is 0 because a discard pays no
    // fragments; refreshBin then labels the row 丢弃.
    Item removed = *inv[static_cast<std::size_t>(i)];
    game_.daojvlan.clearSlot(i);
    HuiShouZhan(game_.ggInfo.playerData, game_.daojvlan, game_.saves)
        .put(static_cast<double>(game_.clock.unixSeconds()), std::move(removed), i, 0);
    refreshAll();
}

void DaoJuLanForm::onLock(int lock) {
    if (!xvhao_) return;
    // Repaints only when setSlotLock reports success. A lock changes neither the worn items nor
    // the sums, so the grid alone is enough.
    if (game_.daojvlan.setSlotLock(*xvhao_, lock)) DaoJuLanShuaXin();
}

void DaoJuLanForm::onSort() {
    // The selection is a slot number, not an item, so after sorting it shows whatever now lies in
    // that slot.
    game_.ggInfo.sortDaojvlan();
    DaoJuLanShuaXin();
}

// decomposeAll removes the items of the ticked qualities and fills `removed` with their slots and
// items, which then go into the bin one by one under the same time.
void DaoJuLanForm::onDecompose() {
    std::array<bool, 6> ticked{};
    for (int i = 0; i < 6; ++i) ticked[static_cast<std::size_t>(i)] = queRenBoxes_[i]->checked;
    std::vector<std::pair<int, Item>> removed;
    game_.ggInfo.decomposeAll(ticked, &removed);
    HuiShouZhan bin(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
    const double now = static_cast<double>(game_.clock.unixSeconds());
    for (auto& [slot, item] : removed) {
        // The level has to be read before the item is moved into the bin. The fragments recorded
        // are the level divided by 10 without remainder: 85 gives 8, 9 gives 0, and a level of 0
        // or less gives 0.
        const int level = Daojvlan::equipLevel(item.name());
        bin.put(now, std::move(item), slot, level <= 0 ? 0 : level / 10);
    }
    DaoJuLanShuaXin();
    popQueRen_->close();
}

// The counterpart of the loading done by the 分解设置 button: the six ticks are written as a whole,
// white at index 0. Until this runs, changes in the popup have no effect on the stored flags.
void DaoJuLanForm::onSettingsConfirm() {
    std::array<bool, 6> byRank{};
    for (int i = 0; i < 6; ++i) byRank[static_cast<std::size_t>(i)] = sheZhiBoxes_[i]->checked;
    game_.ggInfo.setDecomposeFlags(byRank);
    popSheZhi_->close();
}

void DaoJuLanForm::onRepair() {
    refreshAll();
    GgInfo::ItemOutcome out = game_.ggInfo.repairTowerSets();
    if (!out.overflow.empty()) {
        // Items from the repair that found no room are mailed before the repaint, and the tip is
        // shown only in that case.
        keepOverflow(std::move(out.overflow));
        msg(kOverflowMsg);
    }
    refreshAll();
}

// Throws the old rows away and builds one for each entry still in the bin. It must not run
// directly inside a row's own press, since that would destroy the button being handled.
void DaoJuLanForm::refreshBin() {
    Node& content = binScroll_->content();
    content.removeAllChildren();
    HuiShouZhan bin(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
    const double now = static_cast<double>(game_.clock.unixSeconds());
    const std::vector<HuiShouZhan::Entry> entries = bin.entries(now);
    binEmpty_->visible = entries.empty();
    const double rowH = 52;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HuiShouZhan::Entry& e = entries[i];
        // Rows start every 52 and are 48 high, which leaves 4 between them.
        auto& row = ui::panel(content, "rowHuiShou" + std::to_string(i), {0, i * rowH},
                              {288, rowH - 4}, PanelStyle::Flat);
        ui::sprite(row, "icon", slotArt(e.item), {24, 24}, {34, 34});
        // The item's internal name stands in when it has no display name, so a row is not left
        // without a title.
        std::string line = e.item.displayName().empty() ? e.item.name() : e.item.displayName();
        if (e.item.has("pz")) line += "【" + GgInfo::GetXiYouDuName(e.item.pz()) + "】";
        auto& name = ui::text(row, "lblName", line, {48, 2}, {160, 22}, theme::kPaperBody);
        if (e.item.has("pz") && !e.item.pz().empty()) name.color = theme::kInk;
        // A positive fragment count marks an entry as decomposed. Equipment below level 10 was
        // recorded with 0 fragments, so it reads 丢弃 here.
        std::string how = e.fragments > 0 ? "分解，退回" + countText(e.fragments) + "碎片" : "丢弃";
        ui::text(row, "lblHow", how + " · " + agoText(now - e.time), {48, 24}, {170, 18},
                 theme::kHintText);
        ui::button(row, "btnHuiFu" + std::to_string(i), "恢复", {222, 8}, {60, 30},
                   ButtonStyle::Primary)
            .signalPressed.connect(guard(), [this, e] {
                // The handler holds its own copy of the entry, because the list it came from is
                // local to refreshBin and gone by the time of the press.
                HuiShouZhan b(game_.ggInfo.playerData, game_.daojvlan, game_.saves);
                const double t = static_cast<double>(game_.clock.unixSeconds());
                // The row's own entry, found again: one may have expired since
                // the list was drawn.
                int index = -1;
                // Time, slot and item must all agree, and the first match wins. The list and the
                // restore below use the same t, so the index found here counts in the same list.
                // It stays -1 when nothing matches.
                const auto now = b.entries(t);
                for (std::size_t k = 0; k < now.size() && index < 0; ++k) {
                    if (now[k].time == e.time && now[k].slot == e.slot && now[k].item == e.item) {
                        index = static_cast<int>(k);
                    }
                }
                switch (b.restore(t, index)) {
                    case HuiShouZhan::Restore::Restored:
                        msg("已恢复到背包");
                        break;
                    case HuiShouZhan::Restore::Full:
                        msg("背包已满，无法恢复");
                        break;
                    case HuiShouZhan::Restore::FragmentsSpent:
                        msg("装备碎片不足，无法恢复");
                        break;
                    case HuiShouZhan::Restore::Gone:
                        msg("该物品已过期");
                        break;
                }
                // Rebuilt after this handler: the pressed button is one of the rows.
                game_.loop.after(0, guard(), [this] {
                    // The bin is drawn again whatever the result was, so restored and expired
                    // entries both leave the list.
                    refreshBin();
                    refreshAll();
                });
                refreshAll();
            });
    }
    // Three entries make a height of 156. The content and the scroll box are both given the new
    // height, and then the current offset is applied again, as the list may have become shorter.
    content.size = {288, entries.size() * rowH};
    binScroll_->contentHeight = entries.size() * rowH;
    binScroll_->scrollTo(binScroll_->scrollY);
}

// ------------------------------------------------------------ test controls

std::filesystem::path DaoJuLanForm::cunDangPath() const {
    return game_.dataDir / "cundang-daojulan.txt";
}

void DaoJuLanForm::buildTestControls(double y) {
    // Makes the narrow test buttons. They are 24 wide at x 128, 154 and 180, so the last one ends
    // at 204, just short of 保存 at 206.
    auto small = [this, y](const std::string& name, const std::string& caption,
                           double x) -> Button& {
        Button& b = ui::button(*this, name, caption, {x, y}, {24, 32}, ButtonStyle::Plain);
        b.fontSize = 12;
        return b;
    };
    small("Button", "样", 128).signalPressed.connect(guard(), [this] { onAddSample(); });
    small("Button2", "序", 154).signalPressed.connect(guard(), [this] { onReverseCompact(); });
    // cunDang_ is assigned further down, which is fine here: the handler reads the member when
    // pressed, not when it is connected.
    small("Button3", "存", 180).signalPressed.connect(guard(), [this] { cunDang_->open(); });

    const FeaturePopupOptions o{.closeName = "btnCunDangClose", .band = theme::kBandNotice};
    cunDang_ = &add<FeaturePopup>("CunDang", "存档演示", Vec2{280, 220}, o);
    ui::paragraph(*cunDang_, "lblCunDang", "把背包写成纯文本文件（数据目录），或从该文件读回。",
                  {20, theme::kBodyTop + 4}, {240, 44}, theme::kPaperSmall);
    ui::button(*cunDang_, "btnCunDangXie", "写出背包", {20, 150}, {112, 38}, ButtonStyle::Primary)
        .signalPressed.connect(guard(), [this] {
            // Opening with trunc replaces the whole former file, so it holds one bag at a time.
            std::ofstream f(cunDangPath(), std::ios::binary | std::ios::trunc);
            f << slotsToJson(game_.daojvlan.daojvlan).dump();
            msg(f.good() ? "背包已写出" : "写出失败");
        });
    ui::button(*cunDang_, "btnCunDangDu", "读回背包", {148, 150}, {112, 38}, ButtonStyle::Secondary)
        .signalPressed.connect(guard(), [this] {
            std::ifstream f(cunDangPath(), std::ios::binary);
            std::stringstream buf;
            buf << f.rdbuf();
            // With exceptions turned off, text that is no JSON gives a discarded value instead of
            // throwing. A file that did not open is caught by the test of f on the next line, and
            // both cases end in the same message with the bag unchanged.
            const Json j = Json::parse(buf.str(), nullptr, false);
            auto slots = f ? slotsFromJson(j) : std::nullopt;
            if (!slots) {
                msg("读取失败：文件不存在或已损坏");
                return;
            }
            game_.daojvlan.restoreDaojvlan(std::move(*slots), GameSaves::DaoJuLanGeShu);
            // The old index referred to the list just replaced, so the selection is dropped before
            // the repaint.
            xvhao_.reset();
            refreshAll();
            msg("背包已读回");
        });
}

void DaoJuLanForm::onAddSample() {
    static constexpr const char* kAnimals[] = {"chick", "bear",  "xiaochick",
                                               "buff",  "croco", "cow"};
    // Rounding gives the two end names half the range of the others: 0 to 0.5 picks chick, while
    // 0.5 to 1.5 picks bear. The clamp keeps the index inside the six names.
    const int k = static_cast<int>(std::lround(game_.rng.real(0, 5)));
    const char* name = kAnimals[std::clamp(k, 0, 5)];
    // A false result is taken to mean that there was no room, and the grid is then not repainted.
    if (!game_.daojvlan.changeCount(name, 1)) {
        msg("背包已满");
        return;
    }
    DaoJuLanShuaXin();
}

void DaoJuLanForm::onReverseCompact() {
    game_.daojvlan.compactByNumberDescending();
    DaoJuLanShuaXin();
}

}  // namespace xiyou
