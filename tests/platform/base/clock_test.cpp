/*
 * Checks the conversion between Unix milliseconds and calendar fields in both directions, and the
 * virtual clock that tests move by hand and install for a scope.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

namespace clock_test {

struct CalendarCase {
    int64_t unixMilliseconds;
    plat::SystemTime time;
};

TEST(Clock, ConvertsBetweenInstantsAndCalendarFields) {
    // The third calendar field is the weekday counted from Sunday as 0, so Thursday, 1 January
    // 1970, has 4.
    const CalendarCase cases[] = {
        {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {951782400000 + 86399999, {2000, 2, 2, 29, 23, 59, 59, 999}},  // leap day, last millisecond
        {-1, {1969, 12, 3, 31, 23, 59, 59, 999}},                       // before the epoch
        {4102444800000, {2100, 1, 5, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unixMilliseconds);
        EXPECT_EQ(plat::SystemTimeFromUnixMilliseconds(c.unixMilliseconds), c.time);
        EXPECT_EQ(plat::UnixMillisecondsFromSystemTime(c.time), c.unixMilliseconds);
    }
}

TEST(Clock, VirtualClockMovesOnlyWhenToldAndTickCountWraps) {
    // The tick count has 32 bits: 0xFFFFFF00 + 0x200 wraps to 0x100, while the time in
    // milliseconds simply grows to 0x200. The last argument is the offset from UTC in minutes.
    plat::VirtualClock clock(0, 0xFFFFFF00u, 9 * 60);
    clock.Advance(0x200);
    EXPECT_EQ(clock.TickCount(), 0x100u);
    EXPECT_EQ(clock.UnixMilliseconds(), 0x200);
    // 00:00:00.512 UTC is 09:00:00.512 at UTC+9.
    EXPECT_EQ(clock.LocalTime(), (plat::SystemTime{1970, 1, 4, 1, 9, 0, 0, 512}));
    EXPECT_EQ(clock.UtcTime().hour, 0);
}

TEST(Clock, InstalledClockIsCurrentForTheScope) {
    plat::VirtualClock clock(1000, 42);
    {
        plat::ScopedClock scoped(clock);
        EXPECT_EQ(&plat::CurrentClock(), &clock);
        EXPECT_EQ(plat::CurrentClock().TickCount(), 42u);
    }
    EXPECT_NE(&plat::CurrentClock(), &clock);
    EXPECT_GT(plat::CurrentClock().UtcTime().year, 2000);  // the system clock again
}

}  // namespace clock_test
