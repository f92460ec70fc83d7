// The move commands of the key tables: moves by code with their records and guards, the arrow
// steps by writing direction, the Ctrl+arrows along and across the line, page turns in function
// mode 16.
#include <gtest/gtest.h>

#include "tests/control/commands/command_fixture.h"
#include "tests/support/vertical_writing.h"

namespace vlk::testing {
namespace {

using CaretCommandsTest = CommandFixture;
using Fired = HostLog::Fired;
using Record = HostLog::Record;

TEST_F(CaretCommandsTest, CtrlEndTellsTheHostToWaitAroundTheMoveAndRecordsIt) {
    Place(0, 3);
    EXPECT_EQ(Run(32786), 1);
    EXPECT_EQ(CaretPlace(), std::make_pair(2, 3));
    std::vector<Fired> waits;
    for (const Fired& fired : log_.events) {
        if (fired.dispid == event_id::kWaitGuidance) waits.push_back(fired);
    }
    EXPECT_EQ(waits, (std::vector<Fired>{{event_id::kWaitGuidance, {1}}, {event_id::kWaitGuidance, {0}}}));
    EXPECT_EQ(log_.records, (std::vector<Record>{{1327, {1}}}));
}

// A host that lets the edit root object go when it is told to wait.
class DroppingHost : public HostLog {
public:
    explicit DroppingHost(CVireonControl& control) : control_(control) {}
    void WaitGuidance(int32_t mode) override {
        if (mode == 1) control_.SetEditRoot(nullptr);
    }

private:
    CVireonControl& control_;
};

TEST_F(CaretCommandsTest, CtrlEndAfterTheHostLetTheEngineGoMovesNothing) {
    EditRoot().SetControllerSite(nullptr);
    DroppingHost host(Control());
    Control().SetEventSink(&host);
    EXPECT_EQ(Run(32786), 0);
    EXPECT_EQ(FindEditRoot(Control()), nullptr);
    EXPECT_TRUE(host.records.empty());
    Control().SetEventSink(nullptr);
}

TEST_F(CaretCommandsTest, StatusFlags14And36StopTheGuardedMovesOnly) {
    for (const int32_t flag : {14, 36}) {
        Place(1, 1);
        Control().SetStatusFlag(flag);
        EXPECT_EQ(Run(32786), 1) << "the guard answers the flag's state";
        EXPECT_EQ(Run(32785), 1);
        EXPECT_EQ(CaretPlace(), std::make_pair(1, 1));
        EXPECT_TRUE(log_.events.empty());
        EXPECT_TRUE(log_.records.empty());
        Control().ClearStatusFlag(flag);
    }
    Control().SetStatusFlag(14);
    EXPECT_EQ(Run(32771), 1) << "End is not guarded";
    EXPECT_EQ(CaretPlace(), std::make_pair(1, 3));
}

TEST_F(CaretCommandsTest, CodeMovesRecordTheirFunctionOnlyWhenTheCaretMoved) {
    struct Case {
        uint32_t command;
        std::pair<int32_t, int32_t> from;
        std::pair<int32_t, int32_t> to;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {32771, {0, 2}, {0, 10}, {{1356, {2}}}},   // End
        {32772, {1, 2}, {1, 0}, {{1367, {1}}}},    // Home
        {32772, {1, 0}, {1, 0}, {}},               // Home at the line start: refused, nothing recorded
        {33108, {1, 2}, {1, 0}, {{1367, {1}}}},    // Home of table 207 records as Home
        {32785, {2, 1}, {0, 0}, {{1337, {1}}}},    // Ctrl+Home
        {33010, {0, 3}, {1, 0}, {{1362, {1}}}},    // the next line's start
    };
    for (const Case& c : cases) {
        Place(c.from.first, c.from.second);
        Run(c.command);
        EXPECT_EQ(CaretPlace(), c.to) << c.command;
        EXPECT_EQ(log_.records, c.records) << c.command;
    }
}

TEST_F(CaretCommandsTest, ShiftVariantsExtendTheSelection) {
    Place(0, 2);
    Run(32964);  // Shift+End
    ASSERT_NE(Caret().GetCurrentRange(), nullptr);
    EXPECT_TRUE(Caret().GetCurrentRange()->IsOpen());
    EXPECT_EQ(log_.records, (std::vector<Record>{{1356, {2}}}));
    Run(32772);  // a plain Home drops it
    EXPECT_FALSE(Caret().HasOpenRange());
}

TEST_F(CaretCommandsTest, ArrowsInHorizontalWritingStepAndRecordByDirection) {
    struct Case {
        uint32_t command;
        std::pair<int32_t, int32_t> to;
        int32_t function;
    };
    const Case cases[] = {
        {32777, {0, 2}, 1355},  // Up: the previous line
        {32769, {2, 2}, 1352},  // Down: the next line
        {32770, {1, 1}, 1353},  // Left: the previous character
        {32774, {1, 3}, 1354},  // Right: the next character
        {33048, {0, 2}, 1355},  // Alt+Up runs Up
    };
    for (const Case& c : cases) {
        Place(1, 2);
        EXPECT_EQ(Run(c.command), 1) << c.command;
        EXPECT_EQ(CaretPlace(), c.to) << c.command;
        EXPECT_EQ(log_.records, (std::vector<Record>{{c.function, {1}}})) << c.command;
    }
    Place(0, 0);
    EXPECT_EQ(Run(32770), 0) << "Left at the text's start is refused";
    EXPECT_TRUE(log_.records.empty());
}

TEST_F(CaretCommandsTest, AStepEndingOnATwoUnitElementIsRecordedTwice) {
    Place(1, 1);
    Caret().SetStateBits(0x40);
    EXPECT_EQ(Run(32774), 1);
    EXPECT_EQ(log_.records, (std::vector<Record>{{1354, {1}}, {1354, {1}}}));
    Caret().ClearStateBits(0x40);
}

TEST_F(CaretCommandsTest, CtrlArrowsStepByWordAlongTheLineAndGoToTheHostAcross) {
    SetBodyText(u"ab cd ef");
    Start();
    Place(0, 3);
    Run(33173);  // Ctrl+Right: the next word
    EXPECT_EQ(log_.records, (std::vector<Record>{{1366, {1}}}));
    log_.Clear();
    Run(33170);  // Ctrl+Up crosses the line: the host gets Up with Ctrl
    EXPECT_EQ(log_.events, (std::vector<Fired>{{event_id::kKeyEvent, {0x26, 2}}}));
    EXPECT_TRUE(log_.records.empty());
    log_.Clear();
    Run(33174);  // Ctrl+Shift+Up across the line does nothing
    EXPECT_TRUE(log_.events.empty());
    EXPECT_TRUE(log_.records.empty());
}

TEST_F(CaretCommandsTest, FunctionMode16TurnsPagesWithTheArrowsAlongThePageOrder) {
    ASSERT_EQ(Control().SetFunctionMode(16), 1);
    Place(1, 2);
    Run(32777);  // Up does not turn pages in horizontal writing
    EXPECT_EQ(CaretPlace(), std::make_pair(1, 2));
    EXPECT_TRUE(log_.records.empty());
    Run(32774);  // Right: the next page (past the last page the caret stays on the last one)
    EXPECT_EQ(log_.records, (std::vector<Record>{{1374, {1}}}));
    log_.Clear();
    Run(32770);  // Left: the previous page, the first one
    EXPECT_EQ(log_.records, (std::vector<Record>{{1371, {1}}}));
}

class VerticalCaretCommandsTest : public CommandFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        ASSERT_TRUE(test_support::SetVerticalWriting(Control()));
        SetBodyText(kThreeLines);
        Start();
        ASSERT_TRUE(Caret().IsVerticalWriting());
    }
};

TEST_F(VerticalCaretCommandsTest, ArrowsFollowTheVerticalLines) {
    struct Case {
        uint32_t command;
        std::pair<int32_t, int32_t> to;
        int32_t function;
    };
    const Case cases[] = {
        {32770, {2, 2}, 1352},  // Left: the next line
        {32774, {0, 2}, 1355},  // Right: the previous line
        {32777, {1, 1}, 1353},  // Up: the previous character
        {32769, {1, 3}, 1354},  // Down: the next character
    };
    for (const Case& c : cases) {
        Place(1, 2);
        EXPECT_EQ(Run(c.command), 1) << c.command;
        EXPECT_EQ(CaretPlace(), c.to) << c.command;
        EXPECT_EQ(log_.records, (std::vector<Record>{{c.function, {1}}})) << c.command;
    }
}

TEST_F(VerticalCaretCommandsTest, CtrlLeftCrossesTheLineAndGoesToTheHostAsDown) {
    Place(1, 2);
    Run(33172);
    EXPECT_EQ(log_.events, (std::vector<Fired>{{event_id::kKeyEvent, {0x28, 2}}}));
    EXPECT_EQ(CaretPlace(), std::make_pair(1, 2));
}

}  // namespace
}  // namespace vlk::testing
