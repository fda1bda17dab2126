#include "wiring/IdleSim.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/AttakSceneYeWai.h"
#include "city/GuanQiaShouLingPopup.h"
#include "city/LiXianPopup.h"
#include "city/MapZhuCheng.h"
#include "flow/Game.h"
#include "hero/PlayerShuXing.h"
#include "inventory/DaoJuLanForm.h"
#include "rules/Numbers.h"
#include "wiring/CityFeatures.h"
#include "wiring/Screens.h"

namespace xiyou {

namespace {
// After a lost boss fight the player tries again once the hero has gained a
// level, or at the latest after this long.
constexpr double kRetryAfter = 15 * 60;
}  // namespace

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
    if (options_.dataDir && !options_.windowed) {
        game_->saves.setUnwatched(options_.realClock ? options_.realClock : &systemClock_);
    }
}

IdleSim::~IdleSim() = default;

std::string IdleSim::start() {
    Game& g = *game_;
    // The zone pick, as the start screen does it.
    g.pickZone(GameSaves::zoneSuffix(std::to_string(options_.zone)));
    g.loop.handlerReturned();

    PlayerRecord& r = g.ggInfo.playerData;
    if (options_.dataDir) {
        // A real save continues from where it was left: never before its last entry.
        clock_.set(std::max<std::int64_t>(clock_.unixSeconds(), toInt64(r.lastlogintime)));
    }
    if (options_.offlineHours > 0) {
        r.lastlogintime = static_cast<double>(clock_.unixSeconds()) - options_.offlineHours * 3600;
    }

    auto screen = std::make_unique<MapZhuCheng>(g, cityButtonTable());
    city_ = screen.get();
    city_->decorationsMove = false;  // nobody looks
    g.tree.decorations = false;
    g.tree.setScreen(std::move(screen));
    g.loop.handlerReturned();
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

void IdleSim::spendPoints(PlayerShuXing& sx) {
    // Spread over strength, physique and endurance, one + press each in turn,
    // as a player taps them; then save.
    const char* order[] = {"btnLiLiangJia", "btnTiZhiJia", "btnNaiLiJia"};
    for (int i = 0; sx.pending().sysxd >= 1 && i < 300; ++i) sx.get<Button>(order[i % 3]).press();
    sx.get<Button>("btnSava").press();
}

void IdleSim::growOnScreens() {
    GgInfo& gg = game_->ggInfo;
    PlayerRecord& r = gg.playerData;
    auto need = [&] { return wholePart(game_->ggjy.GetPlayerJingYan(r.dj)); };
    const bool levelUp = r.jy > need() && r.dj < gg.ascensionLevel();
    const bool ascend = r.dj >= gg.ascensionLevel();
    if (!levelUp && !ascend && r.sysxd < 1 && tick_ % 60 != 0) return;

    // Skills first while they cost little beside the next level, then the
    // treasures the fragments pay for.
    if (tick_ % 60 == 0) upgradeSkillsAndTreasures(need());

    city_->get<Button>("btnShuXing").press();
    auto* sx = dynamic_cast<PlayerShuXing*>(city_->builtFeature("btnShuXing"));
    if (!sx) return;
    Button& up = sx->get<Button>("btnShengJi");
    for (int i = 0; i < 500 && r.dj < gg.ascensionLevel(); ++i) {
        const double before = r.dj;
        up.press();
        if (r.dj == before) break;
    }
    if (r.dj >= gg.ascensionLevel()) {
        sx->get<Button>("btnSXFeiSheng").press();  // the ascension popup takes its place
        if (auto* fs = city_->builtFeature("UIShuXingFeiSheng")) {
            fs->get<Button>("btnFSQueDing").press();
            if (fs->isOpen()) fs->close();
        }
        levelAtDefeat_ = -1;                     // a new life: worth another try at once
        city_->get<Button>("btnGuaJi").press();  // back to the idle map
        city_->get<Button>("btnShuXing").press();
    }
    spendPoints(*sx);
    sx->close();
}

void IdleSim::upgradeSkillsAndTreasures(double levelCost) {
    GgInfo& gg = game_->ggInfo;
    PlayerRecord& r = gg.playerData;
    city_->openFeature("UIShuXingJiNeng");
    if (auto* jn = city_->builtFeature("UIShuXingJiNeng")) {
        for (int n = 1; n <= 5; ++n) {
            jn->get<Button>(fmt::format("tBtnJN{}", n)).press();
            Button& once = jn->get<Button>("btnJNShengJi");
            for (int i = 0; i < 5; ++i) {
                const double level = gg.GetPlayerJN(n);
                // Skills take what is small beside the next level's price.
                if (gg.GetJiNengJingYanByDengJi(level) * 100 > levelCost) break;
                once.press();
                if (gg.GetPlayerJN(n) == level) break;
            }
        }
        jn->close();
    }
    city_->openFeature("UIShuXingFaBao");
    if (auto* fb = city_->builtFeature("UIShuXingFaBao")) {
        for (int n = 1; n <= 5; ++n) {
            fb->get<Button>(fmt::format("tBtnFB0{}", n)).press();
            for (int i = 0; i < 20; ++i) {
                const int level = gg.GetFaBaoDengJi(n);
                if (r.fbsp < gg.GetFaBaoJingYanByDengJi(level)) break;
                fb->get<Button>("btnFBShengJi").press();
                if (gg.GetFaBaoDengJi(n) == level) break;
            }
        }
        fb->close();
    }
}

namespace {
// What a piece adds to the combat power (health x 3, damage and defence x 5).
double pieceScore(const Item& it) {
    auto sum3 = [&](const char* k1, const char* k2, const char* k3) {
        return it.num(k1) + it.num(k2) + it.num(k3);
    };
    return it.num("gj") * 5 + it.num("fy") * 5 + it.num("sm") * 3 +
           sum3("tz1", "tz2", "tz3") * 5 * 3 + sum3("ll1", "ll2", "ll3") * 0.7 * 5 +
           sum3("nl1", "nl2", "nl3") * 1.5 * 5;
}
}  // namespace

void IdleSim::wearBest() {
    // The player's judgement: for each bar slot the piece of the inventory
    // that adds most to the combat power, when it beats the one worn.
    const Daojvlan& d = game_->daojvlan;
    std::vector<int> best(d.zhuangbeilan.size(), -1);
    // The score to beat in each slot: the chosen piece's, else the worn one's.
    std::vector<double> toBeat(d.zhuangbeilan.size(), -1);
    for (std::size_t b = 0; b < toBeat.size(); ++b) {
        if (d.zhuangbeilan[b]) toBeat[b] = pieceScore(*d.zhuangbeilan[b]);
    }
    for (std::size_t i = 0; i < d.daojvlan.size(); ++i) {
        const Slot& s = d.daojvlan[i];
        if (!s) continue;
        const int b = Daojvlan::barSlotOf(s->name());
        if (b < 0 || b >= static_cast<int>(best.size())) continue;
        const double score = pieceScore(*s);
        if (score > toBeat[static_cast<std::size_t>(b)]) {
            best[static_cast<std::size_t>(b)] = static_cast<int>(i);
            toBeat[static_cast<std::size_t>(b)] = score;
        }
    }
    if (std::all_of(best.begin(), best.end(), [](int i) { return i < 0; })) return;
    // Worn as a player wears a piece: the bag opened, the slot tapped, 穿戴.
    city_->get<Button>("btnItem").press();
    auto* bag = dynamic_cast<DaoJuLanForm*>(city_->builtFeature("btnItem"));
    if (!bag) return;
    for (const int i : best) {
        if (i < 0) continue;
        bag->get<Button>("slot" + std::to_string(i)).press();
        bag->get<Button>("btnZhuangBei").press();
    }
    bag->close();
    game_->loop.handlerReturned();
}

void IdleSim::act() {
    if (++tick_ % 300 == 0) wearBest();
    GgInfo& gg = game_->ggInfo;
    PlayerRecord& r = gg.playerData;
    growOnScreens();

    auto& boss = *boss_;
    if (!boss.cbZiDongTiaoZhan().checked) {
        secondsSinceDefeat_ += 1;
        const bool stronger = r.dj > levelAtDefeat_;
        if ((stronger || secondsSinceDefeat_ >= kRetryAfter) &&
            !game_->gameGlobal.IsTeShuZhanDou()) {
            boss.cbZiDongTiaoZhan().checked = true;
            boss.btnGQSLIn().press();
        }
    }
}

void IdleSim::playSeconds(int seconds) {
    Game& g = *game_;
    const int framesPerSecond = std::max(1, static_cast<int>(std::lround(1.0 / options_.frame)));
    const double dt = 1.0 / framesPerSecond;
    for (int s = 0; s < seconds; ++s) {
        const auto beforeTurns = g.saves.commitCount();
        for (int f = 0; f < framesPerSecond; ++f) g.loop.advance(dt);
        clock_.advance(1);
        const auto beforeTaps = g.saves.commitCount();
        if (!options_.watchOnly) act();
        const auto afterTaps = g.saves.commitCount();
        // The step after the taps: what only waits (a task counter, the
        // timer) goes out here when its time has come.
        g.loop.handlerReturned();
        commits_.turns += beforeTaps - beforeTurns + g.saves.commitCount() - afterTaps;
        commits_.taps += afterTaps - beforeTaps;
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
    out.stage = city_ ? city_->guanQiaText() : "1-1";
    out.combatPower = gg.GetZhanLiZhi();
    for (const auto& s : game_->daojvlan.daojvlan) out.items += s.has_value();
    out.treasureFragments = r.fbsp;
    out.equipmentFragments = r.zbsp;
    for (int n = 1; n <= 5; ++n) {
        out.skillLevels += gg.GetPlayerJN(n);
        out.treasureLevels += gg.GetFaBaoDengJi(n);
    }
    out.won = won_;
    out.lost = lost_;
    return out;
}

bool IdleSim::finish() {
    if (!options_.dataDir) return true;
    // Virtual hours ran ahead of the wall clock: the record leaves with the
    // real time of the end, so the next real start pays the time away from
    // now instead of nothing until the clock catches up.
    const Clock& real = options_.realClock ? *options_.realClock : systemClock_;
    const std::int64_t now = real.unixSeconds();
    if (clock_.unixSeconds() > now) {
        clock_.set(now);
        game_->ggInfo.playerData.lastlogintime = static_cast<double>(now);
        game_->saves.baocunshujv_info();
    }
    game_->loop.handlerReturned();
    game_->saves.flushSaves();  // the session ends: nothing waits
    return !game_->saves.savesPending();
}

}  // namespace xiyou
