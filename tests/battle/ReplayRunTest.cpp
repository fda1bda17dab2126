// Replays: a recorded stage-boss, tower or world-boss fight fought again on a
// copy of the game ends as the fight ended, round by round, and changes
// nothing of the player's own game.
#include <random>

#include "battle/BattleFixture.h"
#include "battle/ReplayRecorder.h"
#include "battle/ReplayRun.h"
#include "rules/tables/Companions.h"
#include "support/Finger.h"

namespace xiyou::testing {
namespace {

constexpr std::string_view kSkills[] = {"高级防御", "高级强壮", "高级强力", "高级连击",
                                        "高级再生", "高级必杀", "高级吸血", "高级幸运",
                                        "高级躲避", "高级招架", "高级重生"};
constexpr double kFightFrame = 1.0 / 10;
constexpr int kFights = 200;
constexpr int kWorldBosses[] = {101, 1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 50, 1000};

class ReplayTest : public BattleTest {
protected:
    ReplayTest() : recorder(game) {
        controller().recorder = &recorder;
        // Nobody watches: the record waits for a write timer that never runs
        // out, instead of being compared with the disk after every turn.
        game.saves.setUnwatched(&frozen);
        // Six hundred fights: the check of every handler's saves (which
        // serialises the record twice per handler) is the other battle tests'.
        game.saves.setAuditUnsavedChanges({});
    }

    // A player of some strength, team, skills and treasures, drawn from `i`:
    // fights that are won, lost and undecided, with and without companions.
    void varyPlayer(int i) {
        std::mt19937 r(static_cast<unsigned>(i) * 7919u + 13u);
        auto pick = [&r](int a, int b) { return std::uniform_int_distribution<int>(a, b)(r); };
        PlayerRecord& p = game.ggInfo.playerData;
        p.dj = pick(1, 100);
        p.fs = pick(0, 2);
        p.gq1 = pick(1, 120);
        p.gq2 = pick(1, 9);
        const double scale = std::pow(10.0, pick(2, 7));
        heroStats(scale * pick(5, 50), scale * pick(1, 8) / 3, scale * pick(0, 4) / 10);
        p.jn1 = pick(0, 50);
        p.jn3 = pick(0, 50);
        p.fb1 = pick(0, 1) * pick(1, 300);
        p.fb2 = pick(0, 1) * pick(1, 300);
        p.fb3 = pick(0, 1) * pick(1, 300);
        p.fb4 = pick(0, 1) * pick(1, 300);
        p.fb5 = pick(0, 1) * pick(1, 300);
        p.uname = i % 3 == 0 ? "" : "试剑" + std::to_string(i);
        GgInfo& gi = game.ggInfo;
        for (int s = 1; s <= 3; ++s) gi.SetWarPet(s, pick(0, 2) ? pick(0, 16) : -1);
        for (int s = 2; s <= 3; ++s) gi.SetWarPlayer(s, pick(0, 1) ? pick(1, 9) : -1);
        // Skills on the deployed pets and on the pets the monsters are made of.
        for (int row = 0; row < static_cast<int>(cwdata.size()); ++row) {
            if (PetRecord* pet = gi.GetChongWuObj(cwdata[static_cast<std::size_t>(row)].name)) {
                pet->jn.clear();
                for (int k = pick(0, 4); k > 0; --k) {
                    if (!pet->jn.empty()) pet->jn += "，";
                    pet->jn += kSkills[pick(0, 10)];
                }
            }
        }
    }

    // Fights one special battle of the kind on the controller and returns its replay.
    Replay fight(ReplayKind kind, int i) {
        GameGlobal& gg = game.gameGlobal;
        gg.AttackShouLing = gg.AttackGuanQia = gg.AttackShiJieBOSS = 0;
        if (kind == ReplayKind::StageBoss) gg.AttackShouLing = 1;
        if (kind == ReplayKind::Tower) gg.AttackGuanQia = 1 + i % 45;
        if (kind == ReplayKind::WorldBoss)
            gg.AttackShiJieBOSS =
                kWorldBosses[static_cast<std::size_t>(i) % std::size(kWorldBosses)];
        // Some fights change speed on the way, as a player presses the button.
        const int presses = i % 4;
        start();
        for (int k = 0; k < presses; ++k) {
            for (double t = 0; t < 0.7 + 0.4 * k; t += kFightFrame) game.loop.advance(kFightFrame);
            EXPECT_TRUE(finger.tap(*ctl->btnJiaSu));
        }
        // Big steps: the fight is the same whatever the frame (the replays
        // below run at other frames), and 600 fights are quick.
        for (double t = 0; t < 900 && !(ctl->attakEnd && ctl->showMsgEnd); t += kFightFrame) {
            game.loop.advance(kFightFrame);
        }
        EXPECT_TRUE(ctl->attakEnd && ctl->showMsgEnd);
        gg.AttackShouLing = gg.AttackGuanQia = gg.AttackShiJieBOSS = 0;
        const auto& list = game.replays.list("", kind);
        EXPECT_FALSE(list.empty());
        return list.empty() ? Replay{} : list.front();
    }

    SettableClock frozen;
    ReplayRecorder recorder;
    Finger finger{game.tree};
};

TEST_F(ReplayTest, TwoHundredFightsOfEveryKindReplayRoundByRound) {
    for (ReplayKind kind : {ReplayKind::StageBoss, ReplayKind::Tower, ReplayKind::WorldBoss}) {
        int won = 0, lost = 0, undecided = 0;
        for (int i = 0; i < kFights; ++i) {
            varyPlayer(i + 1000 * static_cast<int>(kind));
            const Replay rec = fight(kind, i);
            ASSERT_EQ(rec.kind, kind);
            ASSERT_EQ(rec.rounds, static_cast<int>(rec.roundDamage.size()));
            (rec.won ? won : rec.decided ? lost : undecided) += 1;

            // Through its text, as a shared replay comes back.
            std::string error;
            const auto shared = ReplayText::decode(ReplayText::encode(rec), error);
            ASSERT_TRUE(shared) << error;
            ReplayRun run(*shared, false);
            if (!run.start()) {
                const auto built = ReplayRecorder::fighters(run.battle());
                for (std::size_t k = 0; k < std::max(built.size(), rec.fighters.size()); ++k) {
                    auto show = [](const std::vector<ReplayFighter>& v, std::size_t k) {
                        if (k >= v.size()) return std::string("-");
                        const auto& f = v[k];
                        return f.name + "/" + f.shown + " " + std::to_string(f.level) + " " +
                               std::to_string(f.hp) + " " + std::to_string(f.attack) + " " +
                               std::to_string(f.defence) + " " + f.skills;
                    };
                    ADD_FAILURE() << show(built, k) << " | " << show(rec.fighters, k);
                }
                FAIL() << run.error();
            }
            // Watched at another pace than it was fought.
            ASSERT_TRUE(run.runToEnd(i % 2 ? 1.0 / 7 : 1.0 / 13));
            ASSERT_TRUE(run.matchesRecord()) << "kind " << static_cast<int>(kind) << " fight " << i
                                             << ": rounds " << run.rounds() << " vs " << rec.rounds
                                             << ", won " << run.won() << " vs " << rec.won;
        }
        // The fights were of every outcome, not 600 easy wins.
        EXPECT_GT(won, 10) << static_cast<int>(kind);
        EXPECT_GT(lost + undecided, 10) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace xiyou::testing
