#pragma once
// CompanionRoster: what the pet and partner screens draw and do alike. The
// catalogue as a grid of rarity frames (a tap chooses), the chosen
// companion's details on paper with its unlock state, and the battle slots
// with 出战 and 休息, which remember what they show and tell the city to
// redraw the hero's followers. The screen owns its roster, builds each part
// where its layout puts it, and keeps what is its own: the pets' skill bar
// and training, the partners' magic skill line and the hero who never fights.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "rules/CompanionRules.h"
#include "rules/tables/Companions.h"
#include "scene/Sprite.h"
#include "scene/Theme.h"
#include "scene/Widgets.h"

namespace xiyou {

class CityHost;
class FeaturePopup;
class GgInfo;

// A companion's figure as the rosters show it: idle, bobbing.
AnimatedSprite& companionSprite(Node& parent, const std::string& name, const std::string& art,
                                Vec2 center, double size);

class CompanionRoster {
public:
    enum class Kind { Pet, Partner };

    // The grid: five to a row, every cell the same size.
    static constexpr int kColumns = 5;
    static constexpr Vec2 kCell{62, 70};
    static constexpr double kCellStep = 65;
    static constexpr double kRowStep = 73;

    // Where the details stand, the hint shown before any choice, and the skill
    // line's box (wrapped on paper when it may need two lines).
    struct DetailLayout {
        Rect paper;
        std::string hint;
        Rect skill;
        bool skillWraps = false;
    };
    // Where the battle slots stand and how their parts sit in each.
    struct SlotLayout {
        Vec2 first;  // the first slot's corner; the next ones follow to the right
        double step = 0;
        Vec2 size;
        Vec2 spriteCenter;
        double spriteSize = 0;
        double nameTop = 0;
        Rect deploy;  // 出战
        Rect rest;    // 休息
        int fontSize = 16;
    };

    CompanionRoster(FeaturePopup& screen, CityHost& host, const GgInfo& gg, CompanionRules& rules,
                    Kind kind);

    int count() const { return static_cast<int>(rows_.size()); }
    const CompanionRow& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    int slotCount() const { return static_cast<int>(slots_.size()); }

    // --- the grid ---
    // Cells pnl<Tag>N (frame), pnl<Tag>DiN (well), spr<Tag>N, lbl<Tag>N and the
    // tap tBtn<Tag>N, N from 1, the tag ChongWu or HuoBan. `pick` gets the row.
    void buildGrid(Node& parent, Vec2 origin, const std::function<void(int)>& pick);
    AnimatedSprite& cellSprite(int i) { return *cellSprites_[static_cast<std::size_t>(i)]; }
    // The top of a row's cell inside the grid.
    static double cellTop(int row) { return 2 + (row / kColumns) * kRowStep; }

    // --- the details ---
    // lblName, lblXiYouDu, lblJieSuo, lblMiaoShu, lblHuoQu, lblJiNeng.
    void buildDetails(Node& parent, const DetailLayout& layout);
    // Shows `row` with its skill line, and lights its cell in gold.
    void showDetails(int row, const std::string& skillLine);
    // Nothing chosen yet, or the chosen one locked.
    bool nameUnchosen() const;
    bool shownLocked() const;

    // --- the battle slots ---
    // pnlChuZhanN with lblChuZhanWeiN, sprChuZhanN, lblChuZhanN and the
    // buttons btnChuZhanN / btnXiuXiN, whose presses go to `deploy` / `rest`.
    void buildSlots(Node& parent, const SlotLayout& layout, const std::function<void(int)>& deploy,
                    const std::function<void(int)>& rest);
    // Draws the slots; `readRecord` reads what they show first (the slot
    // reads, with their defaults), as every opening does.
    void showSlots(bool readRecord);
    // The chosen row into `slot`: the refusal said, or the slot drawn and the
    // followers redrawn. Nothing when the rules leave the slot as it was.
    void deploy(int slot, int row);
    // The slot rested; it empties even when the slot read would supply its
    // default companion.
    void rest(int slot);

private:
    struct SlotView {
        AnimatedSprite* sprite = nullptr;
        Label* name = nullptr;
    };
    void clearSlot(int slot);
    int inSlot(int slot) const;
    bool unlocked(int row) const;

    FeaturePopup& screen_;
    CityHost& host_;
    const GgInfo& gg_;
    CompanionRules& rules_;
    Kind kind_;
    std::span<const CompanionRow> rows_;
    std::string tag_;
    std::vector<Panel*> cells_;
    std::vector<AnimatedSprite*> cellSprites_;
    std::vector<SlotView> slots_;
    // The row each battle slot shows, -1 for none: a rested slot stays empty
    // until the screen shows the slots afresh.
    std::vector<int> shown_;
    Label* lblName_ = nullptr;
    Label* lblMiaoShu_ = nullptr;
    Label* lblHuoQu_ = nullptr;
    Label* lblJiNeng_ = nullptr;
    Label* lblXiYouDu_ = nullptr;
    Label* lblJieSuo_ = nullptr;
};

}  // namespace xiyou
