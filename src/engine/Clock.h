#pragma once
// Clock: Unix seconds and the local calendar date and time. The app uses the
// system clock; tests and tools use a SettableClock to move days and offline time.
#include <cstdint>

namespace xiyou {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual std::int64_t unixSeconds() const = 0;
    // The local calendar date and time of now.
    virtual LocalDateTime local() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t unixSeconds() const override;
    LocalDateTime local() const override;
};

// A clock that stands still until told otherwise. Local time is the Unix time
// shifted by a fixed offset (UTC+8 by default: the game's players' time zone),
// so tests do not depend on the machine's zone.
class SettableClock final : public Clock {
public:
    explicit SettableClock(std::int64_t unixTime = 1767225600, int utcOffsetSeconds = 8 * 3600)
        : now_(unixTime), offset_(utcOffsetSeconds) {}

    void set(std::int64_t unixTime) { now_ = unixTime; }
    void advance(std::int64_t seconds) { now_ += seconds; }
    // Sets the clock to a local date and time.
    void setLocal(const LocalDateTime& t);

    std::int64_t unixSeconds() const override { return now_; }
    LocalDateTime local() const override;

private:
    std::int64_t now_;
    int offset_;
};

// Calendar helpers (proleptic Gregorian, UTC).
std::int64_t daysFromCivil(int y, int m, int d);
LocalDateTime civilFromUnix(std::int64_t unixTime);

}  // namespace xiyou
