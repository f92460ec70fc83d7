// The range marking state that the key commands keep for the key filter: F8 sets it, and each
// command that ends or cancels the marking clears it.
#include <gtest/gtest.h>

#include "tests/control/commands/command_fixture.h"

namespace vlk::testing {
namespace {

using RangeMarkingCommandsTest = CommandFixture;

constexpr int32_t kCtrl = 2;

TEST_F(RangeMarkingCommandsTest, F8HoldsCtrlGBackUntilTheMarkingEnds) {
    struct Case {
        uint32_t command;
        const char* key;
        std::pair<int32_t, int32_t> lastRangeEvent;
    };
    const Case cases[] = {
        {32999, "Shift+F8", {1, 6}},
        {33027, "Ctrl+Shift+F8", {1, 0}},
        {33160, "F6 of the host keys", {1, 8}},
        {32972, "F6 of table 208", {1, 8}},
    };
    for (const Case& c : cases) {
        Place(0, 2);
        ASSERT_EQ(Run(32994), 1) << c.key;  // F8
        EXPECT_EQ(EditRoot().GetRangeMarkingState(), 1) << c.key;
        EXPECT_EQ(Control().IsReportedKey('G', kCtrl), 0) << c.key;
        EXPECT_EQ(Run(c.command), 1) << c.key;
        EXPECT_EQ(EditRoot().GetRangeMarkingState(), 0) << c.key;
        EXPECT_EQ(Control().IsReportedKey('G', kCtrl), 1) << c.key;
        ASSERT_FALSE(log_.ranges.empty()) << c.key;
        EXPECT_EQ(log_.ranges.back(), c.lastRangeEvent) << c.key;
        Caret().DropCurrentRange();
    }
}

TEST_F(RangeMarkingCommandsTest, EscapeEndsTheMarkingAndAFailedBeginSetsNothing) {
    Place(0, 2);
    ASSERT_EQ(Run(32994), 1);
    EXPECT_EQ(Run(32892), 1);
    EXPECT_EQ(EditRoot().GetRangeMarkingState(), 0);
    // Function mode 9 begins no range: the marking does not start.
    Caret().DropCurrentRange();
    ASSERT_EQ(Control().SetFunctionMode(9), 1);
    log_.Clear();
    EXPECT_EQ(Run(32994), 0);
    EXPECT_EQ(EditRoot().GetRangeMarkingState(), 0);
    EXPECT_TRUE(log_.ranges.empty());
}

}  // namespace
}  // namespace vlk::testing
