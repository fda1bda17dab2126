/*
 * Reads the host's time for one clock and computes the other's by integer calendar arithmetic.
 * setLocal goes through daysFromCivil and local() back through civilFromUnix, so the machine's
 * zone plays no part there. Both count years from March within 400-year eras of 146097 days.
 */
#include "engine/Clock.h"

#include <ctime>

namespace xiyou {

std::int64_t SystemClock::unixSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime SystemClock::local() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Howard Hinnant's days-from-civil algorithm.
std::int64_t daysFromCivil(int y, int m, int d) {
    // January and February belong to the previous year here, which puts the leap day last.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime civilFromUnix(std::int64_t unixTime) {
    // Rounds down before 1970 too: -1 gives day -1 and second 86399, 23:59:59.
    std::int64_t days = unixTime >= 0 ? unixTime / 86400 : (unixTime - 86399) / 86400;
    std::int64_t secs = unixTime - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes out leap days before dividing: the era's last day, 146096, gives 145999 / 365 = 399,
    // not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    LocalDateTime out;
    out.year = static_cast<int>(y + (m <= 2 ? 1 : 0));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    out.hour = static_cast<int>(secs / 3600);
    out.minute = static_cast<int>((secs % 3600) / 60);
    out.second = static_cast<int>(secs % 60);
    return out;
}

void SettableClock::setLocal(const LocalDateTime& t) {
    // The offset comes off here because local() adds it back.
    now_ = daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second - offset_;
}

LocalDateTime SettableClock::local() const { return civilFromUnix(now_ + offset_); }

}  // namespace xiyou
