// The commands of the mode tables and the keys passed to the host: the conditions of the host
// keys, the ruled-line and frame steps, the point mode, range marking and the commands that only
// consume their key.
#include <gtest/gtest.h>

#include <memory>

#include "control/core/shell/point_mode_object.h"
#include "tests/control/commands/command_fixture.h"

namespace vlk::testing {
namespace {

using ModeAndHostCommandsTest = CommandFixture;
using Fired = HostLog::Fired;
using Record = HostLog::Record;

// Builds the event expected for a key passed to the host, with arguments in the order key, then
// shift state. For example, Escape without modifiers is {0x1B, 0}.
Fired KeyEvent(int32_t key, int32_t shift) { return {event_id::kKeyEvent, {key, shift}}; }

TEST_F(ModeAndHostCommandsTest, HostKeysReportTheirFixedKeyAndShiftState) {
    struct Case {
        uint32_t command;
        int32_t key;
        int32_t shift;
    };
    // Run gets nothing but the command number, so key and shift state must be fixed per command:
    // 33087 and 33088 report the same key 0x70 and differ only in the shift state, 0 against 1.
    const Case cases[] = {
        {33087, 0x70, 0}, {33088, 0x70, 1}, {33158, 0x73, 3}, {33125, 0xDB, 3}, {33118, 'G', 2},
        {33149, '2', 2},  {33120, 0x23, 0}, {33104, 0x1B, 1}, {33100, 0x2E, 0}, {30724, 0x75, 3},
    };
    controller_.frameState = 1;  // lets 33149 through
    for (const Case& c : cases) {
        log_.Clear();
        EXPECT_EQ(Run(c.command), 1) << c.command;
        EXPECT_EQ(log_.events, (std::vector<Fired>{KeyEvent(c.key, c.shift)})) << c.command;
    }
}

TEST_F(ModeAndHostCommandsTest, HostKeysWithConditionsStayQuietWhileTheyDoNotHold) {
    struct Case {
        uint32_t command;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // a single field of the controller it is given.
        void (*block)(ScriptedController&);
    };
    const Case cases[] = {
        {33114, [](ScriptedController& c) { c.frameActive = true; }},
        {33115, [](ScriptedController& c) { c.ruledTrack = true; }},
        {33143, [](ScriptedController& c) { c.frameOperation = true; }},
        {33146, [](ScriptedController& c) { c.frameState = 0; }},
        {33146, [](ScriptedController& c) { c.frameSubMode = 3; }},
        {33146, [](ScriptedController& c) { c.frameOperation = true; }},
    };
    for (const Case& c : cases) {
        // Starting from a fresh controller keeps the blocking field of one case out of the next.
        // frameState must then be 1 again, since 33146 is refused at 0.
        controller_ = ScriptedController();
        controller_.frameState = 1;
        log_.Clear();
        // The command is first shown to work with nothing in its way, so the refusal after the
        // block can come only from the one field that changed.
        EXPECT_EQ(Run(c.command), 1) << c.command;
        EXPECT_EQ(log_.events.size(), 1u) << c.command;
        c.block(controller_);
        log_.Clear();
        EXPECT_EQ(Run(c.command), 0) << c.command;
        EXPECT_TRUE(log_.events.empty()) << c.command;
    }
}

TEST_F(ModeAndHostCommandsTest, EscapeEndsTheMoveCursorStateOrGoesToTheHost) {
    EXPECT_EQ(Run(32892), 1);
    EXPECT_EQ(log_.events, (std::vector<Fired>{KeyEvent(0x1B, 0)}));
    log_.Clear();
    // With this state on, Escape is used up by ending it: the whole event list is the status event
    // with argument 0, and no key event reaches the host.
    controller_.moveCursor = true;
    EXPECT_EQ(Run(32892), 1);
    EXPECT_EQ(log_.events, (std::vector<Fired>{{event_id::kMoveCursorStatusChanged, {0}}}));
}

TEST_F(ModeAndHostCommandsTest, FrameEscapeLeavesEditingOrReportsEscape) {
    EXPECT_EQ(Run(33127), 1);
    EXPECT_EQ(log_.events, (std::vector<Fired>{KeyEvent(0x1B, 1)}));
    // The host got the key instead of the controller; with a frame being edited it is the reverse,
    // one mode command and no event.
    EXPECT_TRUE(controller_.modeCommands.empty());
    log_.Clear();
    controller_.frameBeingEdited = true;
    EXPECT_EQ(Run(32905), 1);
    EXPECT_TRUE(log_.events.empty());
    EXPECT_EQ(controller_.modeCommands, (std::vector<uint32_t>{32905}));
}

TEST_F(ModeAndHostCommandsTest, CommittingFrameStepsRecordTheMarkerThenTheirFunction) {
    EXPECT_EQ(Run(32875), 1);
    // The marker 0x80000002 does not fit a signed 32-bit number, so the cast stores it as
    // -2147483646, the form in which the log holds it. The order matters: marker first, then
    // function 22, both without arguments.
    EXPECT_EQ(log_.records, (std::vector<Record>{{static_cast<int32_t>(0x80000002U), {}}, {22, {}}}));
    log_.Clear();
    // When the controller does not run the step, even the marker must be missing, so it cannot be
    // recorded ahead of the controller's answer.
    controller_.modeResult = 0;
    EXPECT_EQ(Run(32877), 0);
    EXPECT_TRUE(log_.records.empty());
}

TEST_F(ModeAndHostCommandsTest, RuledTrackReturnsToFunctionMode1) {
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    controller_.modeResult = 0;  // even when the track does not run
    EXPECT_EQ(Run(32912), 0);
    // The command did reach the controller, so the return to mode 1 below follows a track that was
    // tried and failed, not a command refused beforehand.
    EXPECT_EQ(controller_.modeCommands, (std::vector<uint32_t>{32912}));
    EXPECT_EQ(Control().GetFunctionMode(), 1);

    // The key that began a track stays in the mode for the moves and the key that ends it.
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    controller_.modeResult = 1;
    // The mode is left only when no track is running after the command: with the track on, 32811
    // keeps mode 2, and the same command with the track off goes back to mode 1.
    controller_.ruledTrack = true;
    EXPECT_EQ(Run(32811), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 2);
    controller_.ruledTrack = false;
    EXPECT_EQ(Run(32811), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(ModeAndHostCommandsTest, FrameTableMovesWaitForABusyFrameObject) {
    Place(1, 2);
    controller_.frameOperation = true;
    EXPECT_EQ(Run(33133), 0);
    EXPECT_EQ(CaretPlace(), std::make_pair(1, 2));
    controller_.frameOperation = false;
    EXPECT_EQ(Run(33133), 1);
    EXPECT_EQ(CaretPlace(), std::make_pair(1, 0));
    EXPECT_EQ(log_.records, (std::vector<Record>{{1367, {1}}}));
}

// A point-mode object that notes the commands it gets and when it goes.
class NotedPointMode : public CPointModeObject {
public:
    // The list and the flag belong to the test and are held by reference, so they must outlive
    // this object; its destructor still writes to the flag.
    NotedPointMode(CVireonControl& control, std::vector<std::pair<uint32_t, int32_t>>& noted, bool& gone)
        : CPointModeObject(control), noted_(noted), gone_(gone) {}
    // Lets the test see the destruction itself, which a null pointer from the control would not
    // prove.
    ~NotedPointMode() override { gone_ = true; }
    int32_t RunKeyCommand(uint32_t command, int32_t step) override {
        noted_.emplace_back(command, step);
        return 1;
    }

private:
    std::vector<std::pair<uint32_t, int32_t>>& noted_;
    bool& gone_;
};

TEST_F(ModeAndHostCommandsTest, PointModeStepsGoToItsObjectAndEscapeEndsIt) {
    // Without an object there is nothing to pass the step to, and the command returns 0 instead of
    // consuming the key.
    EXPECT_EQ(Run(33022), 0) << "no point-mode object";
    std::vector<std::pair<uint32_t, int32_t>> noted;
    bool gone = false;
    // Ownership moves to the control here, so from now on the test watches the object only through
    // noted and gone.
    Control().SetPointModeObject(std::make_unique<NotedPointMode>(Control(), noted, gone));
    EXPECT_EQ(Run(33022), 1);
    EXPECT_EQ(Run(33029), 1);
    EXPECT_EQ(Run(33095), 1);
    EXPECT_EQ(Run(33040), 1);
    // The step is chosen by the command: 33022 passes 2, 33029 passes 3 and the last two pass 0.
    // 33040 is in the list although it ends the mode, so the object gets the command before it is
    // destroyed.
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{33022, 2}, {33029, 3}, {33095, 0}, {33040, 0}};
    EXPECT_EQ(noted, expected);
    EXPECT_TRUE(gone);
    EXPECT_EQ(Control().GetPointModeObject(), nullptr);
    // Only the point status events are picked out, so other events in the log do not disturb the
    // check that the end is reported once, with 0.
    std::vector<Fired> points;
    for (const Fired& fired : log_.events) {
        if (fired.dispid == event_id::kPointStatusChanged) points.push_back(fired);
    }
    EXPECT_EQ(points, (std::vector<Fired>{{event_id::kPointStatusChanged, {0}}}));
}

TEST_F(ModeAndHostCommandsTest, RangeMarkingBeginsAndIsCancelled) {
    Place(0, 2);
    EXPECT_EQ(Run(32994), 1);  // F8
    EXPECT_NE(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(Run(32999), 1);  // Shift+F8
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    // Only the first and last range events are fixed, {1, 1} for the begin and {1, 6} for the
    // cancel; what may be fired between them is left open.
    EXPECT_EQ(log_.ranges.front(), std::make_pair(1, 1));
    EXPECT_EQ(log_.ranges.back(), std::make_pair(1, 6));
    // No current range is left at this point, yet the command still returns 1 and reports {2, 4}.
    EXPECT_EQ(Run(33067), 1);
    EXPECT_EQ(log_.ranges.back(), std::make_pair(2, 4));
}

TEST_F(ModeAndHostCommandsTest, ConsumedOnlyCommandsDoNothingAndUnknownNumbersHaveNoHandler) {
    for (const uint32_t command : {32799u, 33037u, 33167u}) {
        EXPECT_EQ(Run(command), 1);
    }
    EXPECT_TRUE(log_.events.empty());
    EXPECT_TRUE(log_.records.empty());
    // The commands object is asked directly, so the answer for an unknown number is seen as it is
    // given. 1 lies below and 40000 above the command numbers used in these tests.
    CControlCommands commands(Control());
    EXPECT_FALSE(commands.Run(1));
    EXPECT_FALSE(commands.Run(40000));
}

}  // namespace
}  // namespace vlk::testing
