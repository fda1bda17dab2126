#include "rules/Ggjy.h"

#include <cmath>

#include "rules/tables/LevelCost.h"

namespace xiyou {

namespace {
constexpr double kLastRowCost = playerJY[kPlayerJYRows - 1];
constexpr double kNoRowCost = 99999999999.0;
}  // namespace

double Ggjy::GetPlayerJingYan(double level) const {
    if (level >= 0 && level < kPlayerJYRows && level == std::trunc(level))
        return playerJY[static_cast<int>(level)];
    const double cost = std::trunc(kLastRowCost * std::pow(1.1, level - (kPlayerJYRows - 1)));
    // Also catches a level that is not a number.
    if (!(cost >= kLastRowCost)) return kNoRowCost;
    return cost;
}

}  // namespace xiyou
