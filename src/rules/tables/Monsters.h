#pragma once
// Monster growth `YeGuaiData`: 26 rows "0级" .. "250级"; row i covers monster
// levels 10 i to 10 i + 9, higher levels use the last row. And the parts of a
// ghost's name (ghost catching): double-hour + "时" + quarter + "刻" + kind.
#include <array>
#include <string_view>

namespace xiyou {

struct YeGuaiRow {
    std::string_view name;
    double gjzz;  // attack aptitude
    double fyzz;  // defence aptitude
    double tlzz;  // physique aptitude
    double cz;    // growth
};

inline constexpr std::array<YeGuaiRow, 26> YeGuaiData{{
    {"0级", 960, 960, 3600, 0.918},     {"10级", 1380, 1080, 3600, 1.045},
    {"20级", 1320, 1200, 5100, 1.066},  {"30级", 1320, 1320, 3600, 1.101},
    {"40级", 1320, 1320, 5280, 1.142},  {"50级", 1320, 1500, 5100, 1.173},
    {"60级", 1320, 1500, 5100, 1.173},  {"70级", 1320, 1500, 5100, 1.173},
    {"80级", 1320, 1500, 5100, 1.173},  {"90级", 1320, 1500, 5100, 1.173},
    {"100级", 1320, 1500, 5100, 1.173}, {"110级", 1320, 1500, 5100, 1.173},
    {"120级", 1320, 1500, 5100, 1.173}, {"130级", 1320, 1500, 5100, 1.173},
    {"140级", 1320, 1500, 5100, 1.173}, {"150级", 1320, 1500, 5100, 1.173},
    {"160级", 1320, 1500, 5100, 1.173}, {"170级", 1320, 1500, 5100, 1.173},
    {"180级", 1320, 1500, 5100, 1.173}, {"190级", 1320, 1500, 5100, 1.173},
    {"200级", 1320, 1500, 5100, 1.173}, {"210级", 1320, 1500, 5100, 1.173},
    {"220级", 1320, 1500, 5100, 1.173}, {"230级", 1320, 1500, 5100, 1.173},
    {"240级", 1320, 1500, 5100, 1.173}, {"250级", 1320, 1500, 5100, 1.173},
}};

inline constexpr std::array<std::string_view, 12> shiChenArr{
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥",
};

inline constexpr std::array<std::string_view, 8> KeShuArr{
    "一", "二", "三", "四", "五", "六", "七", "八",
};

inline constexpr std::array<std::string_view, 6> GuiTypeArr{
    "发呆鬼", "逛街鬼", "晕头转向鬼", "野鬼", "胆小鬼", "贪吃鬼",
};

}  // namespace xiyou
