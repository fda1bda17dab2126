#pragma once
// Number helpers of the rules. Record numbers are reals (a saved number reads
// back as one); rules truncate where they need whole numbers, and these
// helpers do it without undefined behaviour for huge or broken values.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace xiyou {

// The whole part, toward zero; NaN gives 0, infinities stay.
inline double wholePart(double v) { return std::isnan(v) ? 0.0 : std::trunc(v); }

// The whole part as an int, clamped to the int range (NaN gives 0).
inline int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The whole part as a 64-bit number, clamped (NaN gives 0).
inline std::int64_t toInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// The largest amount a record keeps: every whole number up to 2^53 is exact
// in a double; beyond it an amount saturates instead of losing units.
inline constexpr double kMaxAmount = 9007199254740992.0;  // 2^53

// An amount held at most kMaxAmount (NaN gives 0); never wraps.
inline double saturated(double v) {
    if (std::isnan(v)) return 0.0;
    return v > kMaxAmount ? kMaxAmount : v;
}

// A record number as JSON: whole values as JSON integers, others as reals. A
// value that is not finite is written as 0, so that the file stays readable.
inline nlohmann::ordered_json numberToJson(double v) {
    if (!std::isfinite(v)) return 0;
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
    return v;
}

// A whole number's digits, as "{}" formats it (the screens' figures).
inline std::string digitsOf(std::int64_t v) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace xiyou
