/*
 * Fights a saved replay again and prints how each round compares with the recording. The file is
 * read whole and decoded, then its heading and fighters are printed. If the rules differ or the
 * fight cannot start, the recorded rounds are printed by themselves; otherwise the fight runs to
 * its end and both sets of rounds go to printRounds(). Results go to `out` and most failures to
 * `err`, while the return value carries the verdict.
 */
#include "ReplayPrint.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "battle/ReplayRun.h"
#include "save/Replay.h"

namespace xiyou {

namespace {
// With `recorded` null the rounds are printed without a verdict. Otherwise both numbers of a round
// must be equal, and a round past the end of the recording counts as different. The loop follows
// `rounds`, so recorded rounds beyond its end are not listed.
void printRounds(std::FILE* out, const std::vector<std::array<std::int64_t, 2>>& rounds,
                 const std::vector<std::array<std::int64_t, 2>>* recorded) {
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        std::string line = fmt::format("round {:2}  dealt {:>14}  taken {:>14}", i + 1,
                                       rounds[i][0], rounds[i][1]);
        if (recorded) {
            const bool same = i < recorded->size() && (*recorded)[i] == rounds[i];
            line += same ? "  as recorded" : "  DIFFERS from the recording";
        }
        std::fputs((line + "\n").c_str(), out);
    }
}
}  // namespace

int printReplay(const std::string& path, std::FILE* out, std::FILE* err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(err, "xiyou-sim: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string error;
    const auto replay = ReplayText::decode(buf.str(), error);
    if (!replay) {
        std::fprintf(err, "xiyou-sim: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    const Replay& r = *replay;
    std::fputs(fmt::format("replay  {}  {}  recorded {} in {} rounds (rules {})\n", r.when,
                           r.opponent(), r.outcomeText(), r.rounds, r.rules)
                   .c_str(),
               out);
    for (const ReplayFighter& f : r.fighters) {
        std::fputs(fmt::format("  side {}  {}{}  lv {}  hp {}  atk {}  def {}{}\n", f.side, f.name,
                               f.shown.empty() ? "" : "(" + f.shown + ")", f.level, f.hp, f.attack,
                               f.defence, f.skills.empty() ? "" : "  " + f.skills)
                       .c_str(),
                   out);
    }
    // Asked before a ReplayRun is made: any text in the answer means the fight is not run at all.
    const std::string older = ReplayRun::olderRules(r);
    if (!older.empty()) {
        std::fputs("made with other battle rules: the recorded rounds, not replayed\n", out);
        printRounds(out, r.roundDamage, nullptr);
        return 1;
    }
    ReplayRun run(r, false);
    if (!run.start()) {
        std::fprintf(err, "xiyou-sim: %s\n", run.error().c_str());
        std::fputs("the recorded rounds, not replayed\n", out);
        printRounds(out, r.roundDamage, nullptr);
        return 1;
    }
    run.runToEnd(0.1);
    printRounds(out, run.roundDamage(), &r.roundDamage);
    // Three endings: won, decided but not won, and no decision reached.
    const std::string ended = run.won() ? "胜利" : (run.reachedDecision() ? "失败" : "未分胜负");
    std::fputs(fmt::format("replayed {} in {} rounds: {}\n", ended, run.rounds(),
                           run.matchesRecord() ? "the same as recorded" : "NOT as recorded")
                   .c_str(),
               out);
    // The exit code follows the run's own comparison, not the marks printed beside the rounds.
    return run.matchesRecord() ? 0 : 1;
}

}  // namespace xiyou
