/*
 * Plays the idle game with nobody at the screen, by pressing the same buttons a player would. The
 * constructor builds a Game on a clock that the simulation moves itself; start loads the zone,
 * opens the city and sends the hero to fight. It has to run before any time is played, since act
 * uses the boss popup that start finds. Each simulated second then runs the loop's frames, moves
 * the clock and lets act decide on gear, levels and boss fights, while the battle's messages feed
 * the counts that row reports.
 */
#include "features/IdleSim.h"

#include <cmath>

#include "battle/AttakSceneYeWai.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "features/CityFeatures.h"
#include "features/Screens.h"
#include "flow/Game.h"
#include "rules/Numbers.h"

namespace xiyou {

namespace {
// After a lost boss fight the player tries again once the hero has gained a
// level, or at the latest after this long.
constexpr double kRetryAfter = 15 * 60;
}  // namespace

// The clock reads options_, not o, which has been moved from by then; this needs options_ declared
// before clock_.
IdleSim::IdleSim(SimOptions o) : options_(std::move(o)), clock_(options_.startUnix) {
    GameOptions go;
    go.seed = options_.seed;
    if (options_.dataDir) {
        go.dataDir = *options_.dataDir;
        go.settings = Settings::load(*options_.dataDir);
    }
    game_ = std::make_unique<Game>(clock_, std::move(go));
    registerScreens(*game_);
    // Without a data directory nothing is written anywhere.
    if (!options_.dataDir) game_->saves.setReadOnly(true);
}

IdleSim::~IdleSim() = default;

std::string IdleSim::start() {
    Game& g = *game_;
    GameGlobal& gg = g.gameGlobal;
    // The zone pick, as the start screen does it.
    const std::string suffix = options_.zone == 2 ? "1" : "";
    // Zone 2 has the suffix "1", any other zone the empty one; the game and its saves must get the
    // same.
    gg.quHao = suffix;
    g.saves.setZone(suffix);
    g.saves.duqvshujv_daojulan();
    g.saves.duqvshujv_zhuangbeilan();
    g.saves.duqvshujv_info();
    g.saves.duqvshujv_renwu();
    g.loop.handlerReturned();

    PlayerRecord& r = g.ggInfo.playerData;
    if (options_.dataDir) {
        // A real save continues from where it was left: never before its last entry.
        clock_.set(std::max<std::int64_t>(clock_.unixSeconds(), toInt64(r.lastlogintime)));
    }
    if (options_.offlineHours > 0) {
        // Moves the last login back from the simulated present: 8 hours puts it 28800 seconds
        // before the clock.
        r.lastlogintime = static_cast<double>(clock_.unixSeconds()) - options_.offlineHours * 3600;
    }

    auto screen = std::make_unique<MapZhuCheng>(g, cityButtonTable());
    // The tree takes ownership of the screen below, so city_ is a plain pointer, valid only while
    // the tree keeps that screen.
    city_ = screen.get();
    city_->decorationsMove = false;  // nobody looks
    g.tree.decorations = false;
    g.tree.setScreen(std::move(screen));
    g.loop.handlerReturned();
    // The results are recognised by the exact message text, so rewording it in the battle would
    // stop the counts and the retry after a defeat. The guard ties the callback, which captures
    // this, to life_.
    city_->battle().signalMsg.connect(life_.guard(), [this](const std::string& t, double) {
        if (t == "战斗胜利") ++won_;
        if (t == "战斗失败") {
            ++lost_;
            levelAtDefeat_ = game_->ggInfo.playerData.dj;
            secondsSinceDefeat_ = 0;
        }
    });

    std::string offline;
    auto& lx = city_->get<LiXianPopup>("LiXianPopup");
    if (lx.visible) {
        offline = lx.lblLXShuoMing().text;
        lx.btnLXClose().press();
    }
    if (auto* p = city_->findAs<Popup>("HuanYingPanel")) p->hidePopup();
    for (int i = 0; i < options_.speedPresses; ++i) city_->get<Button>("btnJiaSu").press();
    city_->get<Button>("btnGuaJi").press();
    boss_ = &city_->get<GuanQiaShouLingPopup>("GuanQiaShouLingPopup");
    auto& boss = *boss_;
    boss.cbZiDongTiaoZhan().checked = true;
    boss.btnGQSLIn().press();
    g.loop.handlerReturned();
    return offline;
}

void IdleSim::spendPoints() {
    PlayerRecord& r = game_->ggInfo.playerData;
    // With 8 points, each is 2 and rest is 2: ll gets 3, tz 3 and nl 2. A fraction below 1 stays
    // in sysxd for later.
    if (r.sysxd < 1) return;
    // Spread over physique, strength and endurance as the + buttons would.
    const double each = std::floor(r.sysxd / 3);
    double rest = r.sysxd - 3 * each;
    r.tz += each;
    r.ll += each;
    r.nl += each;
    if (rest >= 1) {
        r.ll += 1;
        rest -= 1;
    }
    if (rest >= 1) {
        r.tz += 1;
        rest -= 1;
    }
    r.sysxd = rest;
    game_->saves.baocunshujv_info();
}

namespace {
// What a piece adds to the combat power (health x 3, damage and defence x 5).
double pieceScore(const Item& it) {
    auto sum3 = [&](const char* k) {
        const std::string key(k);
        return it.num(key + "1") + it.num(key + "2") + it.num(key + "3");
    };
    // Taken together, a point of tz weighs 15, of ll 3.5 and of nl 7.5. A piece with gj 10 and tz1
    // 2 scores 50 + 30 = 80.
    return it.num("gj") * 5 + it.num("fy") * 5 + it.num("sm") * 3 + sum3("tz") * 5 * 3 +
           sum3("ll") * 0.7 * 5 + sum3("nl") * 1.5 * 5;
}
}  // namespace

void IdleSim::wearBest() {
    Daojvlan& d = game_->daojvlan;
    bool changed = false;
    for (std::size_t i = 0; i < d.daojvlan.size(); ++i) {
        Slot& s = d.daojvlan[i];
        if (!s) continue;
        const int b = Daojvlan::barSlotOf(s->name());
        if (b < 0 || b >= static_cast<int>(d.zhuangbeilan.size())) continue;
        Slot& worn = d.zhuangbeilan[static_cast<std::size_t>(b)];
        // An equal score stays put, so two like pieces do not trade places on each pass. With
        // several candidates for one slot, each meets the best so far.
        if (worn && pieceScore(*worn) >= pieceScore(*s)) continue;
        std::swap(s, worn);  // the worn piece goes back into the inventory slot
        changed = true;
    }
    if (!changed) return;
    GgInfo& gg = game_->ggInfo;
    gg.GetPlayerZBSMZ();
    gg.GetPlayerZBSHZ();
    gg.GetPlayerZBFYZ();
    gg.GetPlayerZBTZ();
    gg.GetPlayerZBLL();
    gg.GetPlayerZBNL();
    game_->saves.baocunshujv_daojulan();
    game_->saves.baocunshujv_zhuangbeilan();
    game_->saves.baocunshujv_info();
}

void IdleSim::act() {
    // act runs once a simulated second, so gear is looked over every five minutes.
    if (++tick_ % 300 == 0) wearBest();
    GgInfo& gg = game_->ggInfo;
    PlayerRecord& r = gg.playerData;
    bool grew = false;
    while (gg.levelStep()) grew = true;
    if (r.dj >= gg.ascensionLevel() && gg.PlayerFeiSheng()) {
        grew = true;
        // -1 lies below any level, so the test for stronger passes even though the level may have
        // dropped.
        levelAtDefeat_ = -1;  // a new life: worth another try at once
    }
    if (grew) spendPoints();

    auto& boss = *boss_;
    // An unticked box means the boss is not being tried. After a loss at level 30, level 31 brings
    // a retry at once, otherwise 900 seconds do; a special fight in progress only delays it, as
    // the count runs on.
    if (!boss.cbZiDongTiaoZhan().checked) {
        secondsSinceDefeat_ += 1;
        const bool stronger = r.dj > levelAtDefeat_;
        if ((stronger || secondsSinceDefeat_ >= kRetryAfter) &&
            !game_->gameGlobal.IsTeShuZhanDou()) {
            boss.cbZiDongTiaoZhan().checked = true;
            boss.btnGQSLIn().press();
        }
    }
    game_->loop.handlerReturned();
}

void IdleSim::playSeconds(int seconds) {
    Game& g = *game_;
    // Rounds to whole frames so that they fill a second exactly: a frame of 0.3 gives 3 frames of
    // 1/3 second. A frame longer than two seconds still gives one.
    const int framesPerSecond = std::max(1, static_cast<int>(std::lround(1.0 / options_.frame)));
    const double dt = 1.0 / framesPerSecond;
    for (int s = 0; s < seconds; ++s) {
        for (int f = 0; f < framesPerSecond; ++f) g.loop.advance(dt);
        clock_.advance(1);
        act();
    }
}

SimRow IdleSim::playHour() {
    playSeconds(3600);
    ++hour_;
    return row();
}

SimRow IdleSim::row() const {
    const GgInfo& gg = game_->ggInfo;
    const PlayerRecord& r = gg.playerData;
    SimRow out;
    out.hour = hour_;
    out.level = r.dj;
    out.ascensions = r.fs;
    out.experience = r.jy;
    // Before start there is no city to ask, so the row shows the first stage.
    out.stage = city_ ? city_->guanQiaText() : "1-1";
    out.combatPower = gg.GetZhanLiZhi();
    for (const auto& s : game_->daojvlan.daojvlan) out.items += s.has_value();
    out.treasureFragments = r.fbsp;
    out.equipmentFragments = r.zbsp;
    out.won = won_;
    out.lost = lost_;
    return out;
}

bool IdleSim::finish() {
    // Without a data directory the saves are read-only, so there is nothing to wait for. Otherwise
    // false means that some save is still pending after the flush.
    if (!options_.dataDir) return true;
    game_->loop.handlerReturned();
    game_->saves.flushSaves();  // the session ends: nothing waits
    return !game_->saves.savesPending();
}

}  // namespace xiyou
