#pragma once
// Fixtures for the battle tests: a whole game on a fixed seed with the task
// table loaded, a battle controller on the scene tree, and a small stand-in
// host for testing one combatant against hand-made opponents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/AttakSceneYeWai.h"
#include "battle/Combatant.h"
#include "battle/CombatantFactory.h"
#include "battle/CombatantHost.h"
#include "flow/Game.h"
#include "support/TestGame.h"

namespace xiyou::testing {

constexpr double kFrame = 1.0 / 60;

// A host with a field of its own: the combatants' opponents are whatever the
// test puts in the two lists.
class FakeHost : public Node, public CombatantHost {
public:
    explicit FakeHost(Game& game) : Node("FakeHost"), game_(game) { field = &add<Node>("field"); }

    Combatant* GetToAttackObj(int team) override {
        for (auto& r : list(team)) {
            if (r && r->alive()) return r.get();
        }
        return nullptr;
    }
    Combatant* GetToAttackObjRand(int team) override { return GetToAttackObj(team); }
    std::vector<Combatant*> GetToAttackArrObj(int team) override {
        std::vector<Combatant*> out;
        for (auto& r : list(team)) {
            if (r && r->alive()) out.push_back(r.get());
        }
        return out;
    }
    int currentRound() const override { return round; }
    void ShowMagicByIndexAndPos(int magicIndex, int, Vec2 at) override {
        magics.push_back(magicIndex);
        magicPositions.push_back(at);
    }
    void ShowFaBaoByIndexAndPos(int treasure, int, Vec2) override { treasures.push_back(treasure); }

    // Puts a combatant on the field of `team` and runs its set-up.
    Combatant& place(std::unique_ptr<Combatant> c, int team, Vec2 at) {
        c->teamNum = team;
        c->position = at;
        auto& placed = static_cast<Combatant&>(field->addChild(std::move(c)));
        placed.ready();
        (team == 0 ? players : monsters).emplace_back(&placed);
        return placed;
    }

    Node* field;
    int round = 1;
    std::vector<Ref<Combatant>> players;
    std::vector<Ref<Combatant>> monsters;
    std::vector<int> magics;
    std::vector<Vec2> magicPositions;
    std::vector<int> treasures;

private:
    std::vector<Ref<Combatant>>& list(int team) { return team == 0 ? monsters : players; }
    Game& game_;
};

class BattleTest : public ::testing::Test {
protected:
    explicit BattleTest(std::uint64_t seed = 7) : tg(seed), game(*tg.game), factory(game) {
        game.ggInfo.rwUserData.resetToTable();
    }

    AttakSceneYeWai& controller() {
        if (!ctl) {
            ctl = &game.tree.screenLayer().add<AttakSceneYeWai>(game);
            ctl->signalMsg.connect(life.guard(),
                                   [this](const std::string& t, double) { msgs.push_back(t); });
        }
        return *ctl;
    }
    FakeHost& host() {
        if (!fake) fake = &game.tree.screenLayer().add<FakeHost>(game);
        return *fake;
    }

    void start() {
        AttakSceneYeWai& c = controller();
        c.warBegin = true;
        c.visible = true;
        c.showMsgEnd = false;
        c.startWar();
    }
    void step(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) game.loop.advance(kFrame);
    }
    // Advances until the condition holds; false when it did not within the time.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 300) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            game.loop.advance(kFrame);
        }
        return done();
    }
    bool runBattle(double maxSeconds = 300) {
        return runUntil([this] { return ctl->attakEnd && ctl->showMsgEnd; }, maxSeconds);
    }
    bool said(const std::string& text) const {
        for (const auto& m : msgs) {
            if (m == text) return true;
        }
        return false;
    }
    // Makes the hero overwhelming (or harmless) through his base values.
    void heroStats(double health, double damage, double defence) {
        PlayerRecord& p = game.ggInfo.playerData;
        p.cssmz = health - p.tz * 5;
        p.csshz = damage - p.ll * 0.7;
        p.csfyz = defence - p.nl * 1.5;
    }
    double task(const char* name) { return game.ggInfo.GetRenWu(name); }

    TestGame tg;
    Game& game;
    CombatantFactory factory;
    Lifetime life;
    AttakSceneYeWai* ctl = nullptr;
    FakeHost* fake = nullptr;
    std::vector<std::string> msgs;
};

}  // namespace xiyou::testing
