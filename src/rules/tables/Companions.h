#pragma once
// The companion catalogues: pets `cwdata` (28 rows) and the hero with his
// partners `hbdata` (10 rows). A row's index is its number everywhere else:
// the unlock lists `ktcw`/`ktp`, the battle slots `pet1..5`/`player1..7`.
//
// `rs` is the combatant template the battle builds the companion from: pet
// templates for `cwdata`, partner templates for `hbdata`, where template 1 is
// the hero's own. "三翼" and "Vi1号" share pet template 25 on purpose.
#include <array>
#include <string_view>

namespace xiyou {

struct CompanionRow {
    std::string_view name;
    std::string_view ms;    // description shown
    std::string_view hqfs;  // how it is obtained, shown
    std::string_view jn;    // skill text ("，" between pet skills, "," between magic skills)
    std::string_view xyd;   // rarity: "白" "绿" "蓝" "紫" "红" "橙"
    int rs;                 // combatant template number
};

inline constexpr std::string_view kPetSkillsHigh = "高级连击，高级必杀，高级再生，高级幸运";
inline constexpr std::string_view kPetSkillsBasic = "连击，必杀，再生，幸运";
inline constexpr std::string_view kPetSkillsSword = "荡魔剑，高级必杀，高级再生，高级幸运";
inline constexpr std::string_view kPetSkillsVi = "荡魔剑，高级连击，高级必杀";

inline constexpr std::array<CompanionRow, 28> cwdata{{
    {"灵兽泡泡", "灵宠泡泡：可爱的独角泡泡", "挑战武神塔", kPetSkillsHigh, "紫", 1},
    {"神兽泡泡", "神兽泡泡：加强版泡泡", "挑战武神塔", kPetSkillsHigh, "橙", 2},
    {"草精灵", "草精灵", "商店购买", "", "白", 3},
    {"变异草精灵", "变异草精灵", "商店购买", kPetSkillsBasic, "绿", 4},
    {"进化草精灵", "进化草精灵", "商店购买", "", "蓝", 5},
    {"石巨人*火", "石巨人*火", "商店购买", "", "蓝", 6},
    {"石巨人*冰", "石巨人*冰", "商店购买", "", "蓝", 7},
    {"石巨人*黯", "石巨人*黯", "商店购买", kPetSkillsBasic, "紫", 8},
    {"千年蛇精*火", "千年蛇精*火", "商店购买", "", "蓝", 9},
    {"千年蛇精*毒", "千年蛇精*毒", "商店购买", "", "蓝", 10},
    {"千年蛇精*黯", "千年蛇精*黯", "商店购买", kPetSkillsBasic, "紫", 11},
    {"千年蛇精*冰", "千年蛇精*冰", "商店购买", "", "紫", 12},
    {"生肖*牛", "生肖*牛", "挑战武神塔", kPetSkillsHigh, "橙", 13},
    {"翼卫士", "翼卫士", "挑战武神塔", kPetSkillsHigh, "红", 14},
    {"骨双刀", "骨双刀", "商店购买", "", "紫", 15},
    {"法老卫士", "法老卫士", "商店购买", "", "紫", 16},
    {"红翼龙", "红翼龙", "商店购买", "", "紫", 17},
    {"章鱼主宰", "章鱼主宰", "商店购买", kPetSkillsHigh, "橙", 18},
    {"光鸟", "光鸟", "商店购买", kPetSkillsSword, "红", 19},
    {"雪鸟", "雪鸟", "商店购买", kPetSkillsSword, "红", 20},
    {"朱庇特", "朱庇特", "商店购买", kPetSkillsHigh, "橙", 21},
    {"智械章鱼", "智械章鱼", "商店购买", kPetSkillsHigh, "橙", 22},
    {"雪狮战士", "雪狮战士", "商店购买", "", "紫", 23},
    {"提亚玛特", "提亚玛特", "商店购买", "荡魔剑", "橙", 24},
    {"三翼", "三翼", "商店购买", kPetSkillsVi, "橙", 25},
    {"Vi1号", "Vi1号", "成就解锁", kPetSkillsVi, "橙", 25},
    {"Vi2号", "Vi2号", "成就解锁", kPetSkillsVi, "橙", 26},
    {"Vi3号", "Vi3号", "成就解锁", kPetSkillsVi, "橙", 27},
}};

// Row 0 is the hero himself; his `jn` names his five magic skills.
inline constexpr std::array<CompanionRow, 10> hbdata{{
    {"小虾米", "小虾米：我们的主角，无限的可能", "挑战武神塔", "烈风卷,飞沙走石,大手印,地狱火,狮搏",
     "白", 1},
    {"三板斧", "三板斧：给敌人三斧子", "挑战武神塔", "破血斩", "紫", 2},
    {"角斗士", "角斗士：勇猛的斗士", "挑战武神塔", "烈焰斩", "紫", 3},
    {"大剑机器人", "大剑机器人：你看这把剑大不大", "挑战武神塔", "狮搏", "紫", 4},
    {"牛头怪", "牛头怪：动画有点问题", "挑战武神塔", "火山石", "紫", 5},
    {"女侠客", "女侠客：行侠仗义", "挑战武神塔", "地狱火", "橙", 6},
    {"小红帽", "小红帽：会放三昧真火哦", "商店", "三昧真火", "橙", 7},
    {"冒险战士", "冒险战士：热血青年", "商店", "烈焰斩", "橙", 8},
    {"铠甲战士", "铠甲战士：厚厚的铠甲", "商店", "破血斩", "橙", 9},
    {"大刀勇士", "大刀勇士：我的大刀早已...", "商店", "烈焰斩", "橙", 10},
}};

}  // namespace xiyou
