/*
 * Converts between Unix milliseconds and calendar fields and supplies the process-wide clock.
 * Local time is made by shifting the UTC instant by the clock's own offset and splitting the
 * result, so an installed clock controls both. CurrentClock reads one atomic pointer, which
 * InstallClock swaps, and falls back to the system clock when it is null.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace plat {

namespace detail {

// A function-local static is set up on first use, so a clock can be installed even during the
// start-up of other static objects.
std::atomic<Clock*>& InstalledClock() {
    static std::atomic<Clock*> installed{nullptr};
    return installed;
}

constexpr int64_t kMillisecondsPerDay = 86'400'000;

}  // namespace detail

SystemTime SystemTimeFromUnixMilliseconds(int64_t unixMilliseconds) {
    using namespace std::chrono;
    // Floor division so that instants before 1970 land on the right day.
    int64_t days = unixMilliseconds / detail::kMillisecondsPerDay;
    int64_t rest = unixMilliseconds % detail::kMillisecondsPerDay;
    // Division truncates toward zero, so -1 gives day 0 and rest -1; the correction makes that day
    // -1 and rest 86,399,999, which is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += detail::kMillisecondsPerDay;
        --days;
    }
    const sys_days day{std::chrono::days{days}};
    const year_month_day date{day};
    SystemTime time;
    time.year = static_cast<uint16_t>(static_cast<int>(date.year()));
    time.month = static_cast<uint16_t>(static_cast<unsigned>(date.month()));
    time.day = static_cast<uint16_t>(static_cast<unsigned>(date.day()));
    time.dayOfWeek = static_cast<uint16_t>(weekday{day}.c_encoding());
    time.hour = static_cast<uint16_t>(rest / 3'600'000);
    time.minute = static_cast<uint16_t>(rest / 60'000 % 60);
    time.second = static_cast<uint16_t>(rest / 1000 % 60);
    time.milliseconds = static_cast<uint16_t>(rest % 1000);
    return time;
}

// The dayOfWeek field is ignored; the date alone decides the day. Year and month must be valid,
// while a day past the month's end runs on, so April 31 counts as May 1.
int64_t UnixMillisecondsFromSystemTime(const SystemTime& time) {
    using namespace std::chrono;
    const sys_days day{year{time.year} / month{time.month} / std::chrono::day{time.day}};
    return static_cast<int64_t>(day.time_since_epoch().count()) * detail::kMillisecondsPerDay +
           ((time.hour * 60 + time.minute) * 60 + time.second) * int64_t{1000} + time.milliseconds;
}

SystemTime Clock::LocalTime() const {
    const int64_t now = UnixMilliseconds();
    // With an offset of 120 minutes, 23:30 UTC becomes 01:30 of the next day, date fields
    // included.
    return SystemTimeFromUnixMilliseconds(now + int64_t{UtcOffsetMinutes(now)} * 60'000);
}

uint32_t SystemClock::TickCount() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // The narrowing cast keeps the low 32 bits, which gives the wrap after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

int64_t SystemClock::UnixMilliseconds() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

int32_t SystemClock::UtcOffsetMinutes(int64_t unixMilliseconds) const {
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm local{};
    // When the time cannot be converted, local time falls back to UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_gmtoff holds seconds east of UTC: 19,800 gives 330 minutes.
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

Clock& CurrentClock() {
    static SystemClock systemClock;
    Clock* installed = detail::InstalledClock().load(std::memory_order_acquire);
    return installed ? *installed : systemClock;
}

// The exchange stores the new clock and fetches the old one in a single step, so ScopedClock can
// restore exactly what it replaced.
Clock* InstallClock(Clock* clock) { return detail::InstalledClock().exchange(clock, std::memory_order_acq_rel); }

}  // namespace plat
