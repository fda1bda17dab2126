#pragma once
// DaoJuLanForm: the inventory screen (背包). The equipment bar on top, the
// two balance lines, the scrolling grid of every inventory slot, the detail
// panel of the tapped slot and the operations on equipment: wear (or use a
// consumable), wear best, discard, lock / unlock, sort, decompose all (with
// its confirm popup), the decompose settings for drops, repair of tower sets,
// the recycle bin of discarded and decomposed records, scrolling and saving.
//
// Whatever a full inventory cannot take goes to the mailbox; whatever discard
// and decompose remove stays in the recycle bin for a day.
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "rules/Daojvlan.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CheckBox;
class CityHost;
struct FeatureContext;
class Grid;
class ScrollBox;
class Sprite;

class DaoJuLanForm : public FeaturePopup {
public:
    static constexpr int kColumns = 5;
    static constexpr double kCell = 58;
    static constexpr double kGap = 6;
    static constexpr double kScrollStep = 888;

    DaoJuLanForm(FeatureContext& game, CityHost& host);

    // Refreshes the balance lines and every grid slot / the four bar slots.
    void DaoJuLanShuaXin();
    void ZhuangBeiLanShuaXin();

    // Selects an inventory slot as a tap does (an empty slot changes nothing).
    void selectSlot(int index);
    std::optional<int> xvhao() const { return xvhao_; }
    // Shows the detail panel of a bar slot as a tap on it does.
    void showBarDetail(int bar);

    ScrollBox& grid() { return *scroll_; }
    FeaturePopup& popQueRen() { return *popQueRen_; }
    FeaturePopup& popFenJieSheZhi() { return *popSheZhi_; }
    FeaturePopup& popHuiShou() { return *popHuiShou_; }
    // The question before the ascension pill is taken (it resets the level).
    FeaturePopup& popFeiShengQueRen() { return *popPill_; }
    // The plain-text save demo (only with the test controls; else nothing).
    FeaturePopup* cunDang() { return cunDang_; }
    // The demo's file, in the data directory.
    std::filesystem::path cunDangPath() const;
    // The detail panel's texts (empty while it is hidden).
    const std::string& detailText() const;
    Panel& detailPanel() { return *detail_; }
    const std::string& detailQuality() const;

protected:
    void opened() override;

private:
    struct SlotView {
        Button* cell = nullptr;
        Panel* frame = nullptr;
        Sprite* icon = nullptr;
        Sprite* lock = nullptr;
        Label* count = nullptr;
    };
    SlotView makeSlotView(Node& parent, const std::string& name, Vec2 pos);
    void showSlot(SlotView& view, const Slot& slot);
    void showDetail(const Slot& slot);
    void refreshAll();
    void keepOverflow(std::vector<Item> overflow);

    // Wears the selected piece or uses the selected item; the ascension pill
    // asks first (`confirmed`: the player said 确定).
    void onWear(bool confirmed = false);
    void onWearBest();
    void onDiscard();
    void onLock(int lock);
    void onSort();
    void onDecompose();
    void onSettingsConfirm();
    void onRepair();
    void refreshBin();
    void buildContextMenu();
    void openContextMenu(int index, bool onBar);
    void contextPick(const std::string& which);
    // The test controls (the `dev_controls` setting): a sample animal, a
    // reverse compaction and the plain-text save demo.
    void buildTestControls(double y);
    void onAddSample();
    void onReverseCompact();

    FeatureContext& game_;
    CityHost& host_;
    std::optional<int> xvhao_;
    std::vector<SlotView> cells_;
    std::array<SlotView, Daojvlan::kBarSize> bar_{};
    Label* xianYu_ = nullptr;
    Label* suiPian_ = nullptr;
    ScrollBox* scroll_ = nullptr;
    Grid* gridNode_ = nullptr;
    Panel* detail_ = nullptr;
    ScrollBox* detailScroll_ = nullptr;
    Label* detailText_ = nullptr;
    Label* detailPz_ = nullptr;
    Label* emptyHint_ = nullptr;
    FeaturePopup* popQueRen_ = nullptr;
    std::array<CheckBox*, 6> queRenBoxes_{};  // 1 white .. 6 orange
    FeaturePopup* popSheZhi_ = nullptr;
    std::array<CheckBox*, 6> sheZhiBoxes_{};  // 1 white .. 6 orange
    FeaturePopup* popHuiShou_ = nullptr;
    FeaturePopup* popPill_ = nullptr;
    Label* pillText_ = nullptr;
    ScrollBox* binScroll_ = nullptr;
    Label* binEmpty_ = nullptr;
    FeaturePopup* cunDang_ = nullptr;
    FeaturePopup* contextMenu_ = nullptr;
    bool contextOnBar_ = false;
};

}  // namespace xiyou
