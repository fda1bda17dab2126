#pragma once
// Magic skills `mfdata` (11 rows), magic treasures `fbdata` (5 rows; treasure
// n of the record keys fb1..fb5 is row n - 1) and the pet skills `cwjnData`.
// `rs` is the effect template the battle shows the skill or treasure with.
#include <array>
#include <string_view>

namespace xiyou {

struct MagicRow {
    std::string_view name;
    std::string_view ms;    // description: the name itself
    std::string_view hqfs;  // how it is obtained
    std::string_view jn;    // effect text ("" for magic skills)
    std::string_view sjxg;  // upgrade text (treasures only)
    int sl;                 // number of targets hit
    int ma;                 // 0: the caster stays home, 1: it walks to the target
    int rp;                 // 1: the effect shows on every target, else on the first
    double shxs;            // damage coefficient
    int rs;                 // effect template number
};

inline constexpr std::array<MagicRow, 11> mfdata{{
    {"破血斩", "破血斩", "挑战武神塔", "", "", 2, 1, 1, 1.8, 1},
    {"大手印", "大手印", "挑战武神塔", "", "", 4, 0, 1, 1.4, 2},
    {"烈焰斩", "烈焰斩", "挑战武神塔", "", "", 2, 1, 1, 1.8, 3},
    {"烈风卷", "烈风卷", "挑战武神塔", "", "", 6, 0, 1, 1, 4},
    {"狮搏", "狮搏", "挑战武神塔", "", "", 2, 1, 1, 1.8, 5},
    {"飞沙走石", "飞沙走石", "挑战武神塔", "", "", 5, 0, 1, 1.2, 6},
    {"地狱烈火", "地狱烈火", "挑战武神塔", "", "", 6, 0, 1, 1, 7},
    {"地狱火", "地狱火", "挑战武神塔", "", "", 3, 0, 1, 1.6, 8},
    {"火山石", "火山石", "挑战武神塔", "", "", 2, 0, 1, 1.8, 9},
    {"三昧真火", "三昧真火", "挑战武神塔", "", "", 1, 0, 1, 2, 10},
    {"荡魔剑", "荡魔剑", "挑战武神塔", "", "", 3, 0, 1, 1.6, 11},
}};

inline constexpr std::array<MagicRow, 5> fbdata{{
    {"番天印", "番天印", "碎片解锁", "法爆+50", "法爆+5，每5级额外+10", 0, 0, 1, 0, 1},
    {"太虚", "太虚", "碎片解锁", "闪避+50", "闪避+5，每5级额外+10", 0, 0, 1, 0, 2},
    {"阴阳护", "阴阳护", "碎片解锁", "复活+50，次数1次", "复活+5，每5级额外+10", 0, 0, 1, 0, 3},
    {"影龙玉", "影龙玉", "碎片解锁", "减伤+50", "减伤+5，每5级额外+10", 0, 0, 1, 0, 4},
    {"玲珑塔", "玲珑塔", "碎片解锁", "增伤+50", "增伤+5，每5级额外+10", 0, 0, 1, 0, 5},
}};

struct PetSkillRow {
    std::string_view name;
    std::string_view icon;  // art key of the skill's icon
};

// The sword skill shows the icon of the sword magic effect (magic 11).
inline constexpr std::array<PetSkillRow, 12> cwjnData{{
    {"高级连击", "cwjn-lj"},
    {"高级必杀", "cwjn-bs"},
    {"高级再生", "cwjn-zs"},
    {"高级幸运", "cwjn-xy"},
    {"高级躲避", "cwjn-db"},
    {"高级重生", "cwjn-cs"},
    {"高级强壮", "cwjn-qz"},
    {"高级强力", "cwjn-ql"},
    {"高级招架", "cwjn-zj"},
    {"高级吸血", "cwjn-xx"},
    {"高级防御", "cwjn-fy"},
    {"荡魔剑", "magic11"},
}};

}  // namespace xiyou
