#pragma once
// Achievements: one-time goals on six tabs. Stage goals and login goals pay
// jade; power goals and digging goals unlock a title; the collection tabs
// (pets, partners) only show what the player owns.
#include <string>
#include <vector>

namespace xiyou {

class GgInfo;

enum class ChengJiuKind { Stage, Login, Power, Dig, Pet, Partner };

struct ChengJiuGoal {
    int tab;  // 1..6
    ChengJiuKind kind;
    std::string label;   // the goal label: "<goal text>：<number>"
    std::string reward;  // the reward label ("仙玉1000", "称号：<title>", a collection note)
    double goal = 0;     // the number after "："
    int index = 0;       // 1-based position among the goals of its kind
    std::string title;   // the title a power or digging goal unlocks
    int companion = -1;  // the catalogue row of a collection entry
};

inline constexpr int kChengJiuTabs = 6;
// Every goal, tab by tab, in display order.
const std::vector<ChengJiuGoal>& chengJiuGoals();

enum class ChengJiuState { NotDone, Claimable, Done };
ChengJiuState ChengJiuZhuangTai(GgInfo& gg, const ChengJiuGoal& goal);
// The claim of a claimable goal: its reward granted and the tip "获得" +
// the reward label. "" and nothing changed for a goal that is not claimable.
// A title goes into the record's `jscw`: the caller saves the info file.
std::string ChengJiuLingQu(GgInfo& gg, const ChengJiuGoal& goal);

}  // namespace xiyou
