#pragma once
// PlayerShuXing: the attributes screen. It shows the hero's level, experience,
// attributes and the stats they give, lets the player spend free points on
// physique, strength and endurance (pending copies, nothing reaches the record
// until `btnSava`), levels the hero up by hand (`btnShengJi`), shows the worn
// title and the equipment's share, and opens the growth popups (skills,
// treasures, ascension, titles, cloud save) through the city.
//
// The + / - buttons and the level-up button act once on a press and keep
// acting while held down, faster and faster.
#include <set>
#include <string>

#include "hub/CityButtons.h"
#include "scene/FeaturePopup.h"

namespace xiyou {

class CityHost;
class ComingSoonPopup;
class Label;
struct FeatureContext;

class PlayerShuXing : public FeaturePopup {
public:
    PlayerShuXing(FeatureContext& game, CityHost& host);

    // The pending copies, as the screen shows them.
    struct Pending {
        double sysxd = 0, dj = 0, tz = 0, ll = 0, nl = 0;
        double cssmz = 0, csshz = 0, csfyz = 0;
    };
    const Pending& pending() const { return pending_; }
    // The title image shown ("001" .. "016"), empty when hidden.
    const std::string& chengHaoImage() const { return chengHaoImage_; }

    static constexpr double kBurstSeconds = 0.5;

    // Reads the pending copies and the equipment lines from the record.
    void loadFromRecord();
    // The title image after the worn title changed.
    void ShuaXinChengHao();

    // Handlers. Attribute 0 physique, 1 strength, 2 endurance.
    void _on_btnJia_pressed(int attribute);
    void _on_btnJian_pressed(int attribute);
    void _on_btnSava_pressed();
    void _on_btnShengJi_pressed();

protected:
    void opened() override;

private:
    double& pendingOf(int attribute);
    void showEquipment();
    // The record's level, points or attributes differ from what the pending
    // copies were read from.
    bool recordMovedUnderPending() const;
    void refresh();
    void savePending();
    void openOther(FeatureId feature, const std::string& caption);

    FeatureContext& game_;
    CityHost& host_;
    Pending pending_;
    Pending loaded_;  // the record's values the pending copies started from
    std::string chengHaoImage_;
    ComingSoonPopup* comingSoon_ = nullptr;
    // The labels refresh() writes, found once the screen is built: it runs at
    // every press of ＋ and －.
    struct Shown {
        Label* dengJi = nullptr;
        Label* value[3] = {};
        Label* shengYu = nullptr;
        Label* shengMing = nullptr;
        Label* shangHai = nullptr;
        Label* fangYu = nullptr;
        Label* feiSheng = nullptr;
        Label* jingYan = nullptr;
        Label* need = nullptr;
        Label* bonus[3] = {};
    } shown_;
    std::set<FeaturePopup*> heard_;  // popups whose closing refreshes this screen
};

}  // namespace xiyou
