#pragma once
// Titles: `chengHaoArr` in display order (a title's image number is its
// position + 1, three digits: 001 .. 016) and their bonus in attribute points
// `chengHaoShuXingDic`. Every unlocked title counts towards the bonus, worn or not.
#include <array>
#include <string_view>

namespace xiyou {

struct TitleBonus {
    std::string_view name;
    double bonus;
};

inline constexpr std::array<std::string_view, 16> chengHaoArr{
    "凡仙", "地仙", "天仙",     "玄仙",   "金仙",       "仙君",         "仙尊",       "仙圣",
    "仙帝", "仙皇", "仙道至尊", "挖个宝", "上班探宝藏", "满眼皆是宝藏", "宝藏追迹者", "藏宝图达人",
};

inline constexpr std::array<TitleBonus, 16> chengHaoShuXingDic{{
    {"凡仙", 50},
    {"地仙", 100},
    {"天仙", 200},
    {"玄仙", 600},
    {"金仙", 1000},
    {"仙君", 2000},
    {"仙尊", 6000},
    {"仙圣", 12000},
    {"仙帝", 20000},
    {"仙皇", 40000},
    {"仙道至尊", 100000},
    {"挖个宝", 100},
    {"上班探宝藏", 500},
    {"满眼皆是宝藏", 1000},
    {"宝藏追迹者", 1500},
    {"藏宝图达人", 2000},
}};

}  // namespace xiyou
