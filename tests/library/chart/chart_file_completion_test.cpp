/*
 * Checks how the number returned by a file open is turned into a status, a message number and a
 * guidance flag, one table row per number.
 */
#include "library/chart/chart_file_completion.h"

#include <gtest/gtest.h>

namespace klib {
namespace {

TEST(ChartFileCompletion, TheOpenResultGivesTheStatusAndItsMessage) {
    struct Case {
        int32_t open, status, message;
        bool guidance;
    };
    // Numbers without a meaning of their own, such as -30 and 7, fall to status -4 without a
    // message. Only -2 asks for guidance, and -19 shares status -1 with others but has no message.
    const Case cases[] = {
        {0, 1, 0, false},           {1, 0, 0, false},           {-13, 0, 0, false},         {-15, 2, 0, false},
        {-16, 2, 0, false},         {-23, 2, 0, false},         {-22, -2, 0, false},        {-17, -3, 0, false},
        {-19, -1, 0, false},        {-1, -1, 0x010307D0, false}, {-20, -1, 0x010307D0, false}, {-21, -1, 0x010307D0, false},
        {-2, -1, 0x010307D3, true}, {-3, -1, 0x010307DC, false}, {-4, -1, 0x010307DE, false}, {-5, -1, 0x010307D6, false},
        {-6, -1, 0x0103000A, false}, {-30, -4, 0, false},        {7, -4, 0, false},
    };
    for (const Case& c : cases) {
        const FileOpenStatus status = StatusOfFileOpen(c.open);
        EXPECT_EQ(status.status, c.status) << c.open;
        EXPECT_EQ(status.message, c.message) << c.open;
        EXPECT_EQ(status.guidance, c.guidance) << c.open;
    }
}

}  // namespace
}  // namespace klib
