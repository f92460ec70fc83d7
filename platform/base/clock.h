#pragma once
// The injectable clock: tick count, UTC and local time. Code asks CurrentClock(); tests put a
// VirtualClock in place with ScopedClock and move it by hand.

#include <cstdint>

namespace plat {

// A calendar time split into fields (month 1-12, day 1-31, dayOfWeek 0 = Sunday).
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// Milliseconds since 1970-01-01 00:00 UTC as calendar fields, and back.
SystemTime SystemTimeFromUnixMilliseconds(int64_t unixMilliseconds);
int64_t UnixMillisecondsFromSystemTime(const SystemTime& time);

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps around at 2^32.
    virtual uint32_t TickCount() const = 0;
    virtual int64_t UnixMilliseconds() const = 0;
    // Offset of local time from UTC at the given instant, in minutes.
    virtual int32_t UtcOffsetMinutes(int64_t unixMilliseconds) const = 0;

    SystemTime UtcTime() const { return SystemTimeFromUnixMilliseconds(UnixMilliseconds()); }
    SystemTime LocalTime() const;
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    uint32_t TickCount() const override;
    int64_t UnixMilliseconds() const override;
    int32_t UtcOffsetMinutes(int64_t unixMilliseconds) const override;
};

// A clock that only moves when told to; a fixed UTC offset stands in for the time zone.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t unixMilliseconds = 0, uint32_t tickCount = 0, int32_t utcOffsetMinutes = 0)
        : unixMilliseconds_(unixMilliseconds), tickCount_(tickCount), utcOffsetMinutes_(utcOffsetMinutes) {}

    uint32_t TickCount() const override { return tickCount_; }
    int64_t UnixMilliseconds() const override { return unixMilliseconds_; }
    int32_t UtcOffsetMinutes(int64_t) const override { return utcOffsetMinutes_; }

    // Moves both the tick count (wrapping) and the time forward.
    void Advance(uint32_t milliseconds) {
        tickCount_ += milliseconds;
        unixMilliseconds_ += milliseconds;
    }

private:
    int64_t unixMilliseconds_;
    uint32_t tickCount_;
    int32_t utcOffsetMinutes_;
};

// The process-wide clock: the system clock unless one was installed.
Clock& CurrentClock();
// Installs a clock (null restores the system clock); returns the one it replaces, null for the
// system clock. The caller keeps the installed clock alive while it is installed.
Clock* InstallClock(Clock* clock);

// Installs a clock for the lifetime of the scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(InstallClock(&clock)) {}
    ~ScopedClock() { InstallClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace plat
