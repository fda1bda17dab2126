#pragma once
// Ggjy: the level cost table. Owned by Game; the first of the singletons to start.
namespace xiyou {

class Ggjy {
public:
    Ggjy() = default;
    Ggjy(const Ggjy&) = delete;
    Ggjy& operator=(const Ggjy&) = delete;

    // Experience that the step from `level` to the next costs: the row
    // "l<level>" of `playerJY` (levels 0..180). Beyond the table the last row
    // grows by 10 % a level (level 181: 44926200), truncated; a level without
    // a row below the table (negative, not whole) costs 99999999999.
    double GetPlayerJingYan(double level) const;
};

}  // namespace xiyou
