// The ruled-line operation objects: half-step moves, the modify gesture's refusals, the make
// object's status flags and events when it goes mid-gesture, and a box's divided lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/tablerows/keisen_grid_steps.h"
#include "control/tablerows/keisen_make_operation.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/tablerows/grid_position.h"

namespace vlk::testing {
namespace {

// Stands in for the host's event sink and keeps each event in firing order, so a test can check
// which events an operation raised, with what values and in what sequence. Tests clear the list
// just before the step they examine, so that only that step's events are compared.
class EventLog final : public IControlEventSink {
public:
    // One event reduced to its dispatch id and its arguments as plain integers. The defaulted
    // equality lets a test compare a whole event, or a vector of them, in one expectation and so
    // catch a wrong id, value or argument count.
    struct Fired {
        int32_t dispid;
        std::vector<int32_t> values;
        friend bool operator==(const Fired&, const Fired&) = default;
    };
    // The arguments come as a span of macro values that is only a view, so their integer values
    // are copied into the record rather than the span being kept.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        Fired fired{event.dispid, {}};
        for (const kelto::CMacroValue& value : values) fired.values.push_back(value.ToLong() != 0 ? value.ToLong() : 0);
        events.push_back(std::move(fired));
    }
    std::vector<Fired> events;
};

// Runs the operations against a control whose body is plain text with no ruled table in it. Column
// modification is therefore refused here, while gestures that make new lines can start on any of
// the lines used.
class KeisenOperationTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"a\rb\rc\rd\r");
        // The sink is attached after the body text is set, so events raised while the text is put
        // in never reach the log.
        Control().SetEventSink(&log_);
    }
    // The log is a member of this fixture and is destroyed before the base part, so the control
    // must let go of its pointer first; otherwise an event raised during the base's teardown would
    // reach a dead object.
    void TearDown() override { Control().SetEventSink(nullptr); }
    EventLog log_;
};

TEST(KeisenGridSteps, MovesAndDistancesInHalfSteps) {
    struct Case {
        int32_t line, side, by, wantLine, wantSide;
    };
    for (const Case& c : {Case{5, 0, -1, 4, 1}, Case{5, 0, 1, 5, 1}, Case{5, 1, 3, 7, 0}, Case{5, 1, -3, 4, 0},
                          Case{5, 0, -4, 3, 0}}) {
        CTextPos p = At(c.line, c.side, 0, 0);
        keisen_grid::MoveLines(p, c.by);
        EXPECT_EQ(p.Line, c.wantLine) << c.line << "," << c.side << " by " << c.by;
        EXPECT_EQ(p.LineHalf, c.wantSide) << c.line << "," << c.side << " by " << c.by;
    }
    const CTextPos a = At(2, 1, 3, 0);
    const CTextPos b = At(5, 0, 1, 1);
    EXPECT_EQ(keisen_grid::LineDistance(a, b, false), 5);
    EXPECT_EQ(keisen_grid::LineDistance(b, a, false), -5);
    EXPECT_EQ(keisen_grid::LineDistance(b, a, true), 5);
    EXPECT_EQ(keisen_grid::ColumnDistance(a, b, false), -3);
}

// The kind can be chosen anywhere, and its status flag goes up at once; it is the start of the
// gesture that needs a table line. A refused start must leave the state idle and the gesture flag
// down, or the control would seem to be in the middle of a drag.
TEST_F(KeisenOperationTest, ColumnModificationOutsideATableIsRefused) {
    CKeisenModifyOperation operation;
    operation.InitModify(Control());
    operation.SetOperation(keisen_operation_kind::kColumnModify);
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenOperation::kColumnModifyFlag));
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenOperation::kLineModifyFlag));

    EXPECT_EQ(operation.SetStart(At(1, 0, 0, 0), 0, 0, 0, 0), 0);
    EXPECT_EQ(operation.GetLastError(), keisen_error::kNotTableLine);
    // The small error number stays readable on the operation after the refusal, and the static
    // helper turns it into the 32-bit code expected here.
    EXPECT_EQ(CKeisenOperation::ErrorToLastError(operation.GetLastError()), 0x010117D7u);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kIdle);
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenOperation::kColumnGestureFlag));
}

TEST_F(KeisenOperationTest, ColumnModificationEndedWithoutLimitsCancels) {
    CKeisenModifyOperation operation;
    operation.InitModify(Control());
    // The kind has not been set yet, and the one InitModify leaves accepts a start on a plain text
    // line, unlike column modification.
    ASSERT_EQ(operation.SetStart(At(1, 0, 0, 0), 0, 0, 0, 0), 1);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kStartSet);
    EXPECT_EQ(operation.ChangeWidth(), 1);
    // Changing the kind after the start gives a column gesture that never went through a column
    // start, so it holds no limits for the end to be checked against.
    operation.SetOperation(keisen_operation_kind::kColumnModify);
    // Cleared here so that the last event checked below must come from SetEnd or its cancelling.
    log_.events.clear();

    EXPECT_EQ(operation.SetEnd(At(2, 0, 3, 0), 0, 0, 0), 0);
    EXPECT_EQ(operation.GetLastError(), keisen_error::kNoColumnLimits);
    EXPECT_EQ(CKeisenOperation::ErrorToLastError(operation.GetLastError()), 0x010117D6u);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kIdle);
    ASSERT_FALSE(log_.events.empty());
    EXPECT_EQ(log_.events.back(), (EventLog::Fired{event_id::kKeisenModifyGuidance, {1, 0}}));
    // The same call answered 1 while the gesture was open. The 0 shows that the failed end closed
    // the gesture, so the caller need not cancel it.
    EXPECT_EQ(operation.ChangeWidth(), 0);
}

// Destroying the object has to undo what it did to the control: the make flags go down, the flag
// for no make kind goes up, and the lock taken at the start is released. Without this the control
// would stay locked by an operation that no longer exists.
TEST_F(KeisenOperationTest, MakeObjectDestroyedMidGestureLeavesItsFlags) {
    auto operation = std::make_unique<CKeisenMakeOperation>();
    operation->Init(Control());
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenOperation::kMakeObjectFlag));
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenOperation::kMakeKindFlag));
    int32_t traced = 0;
    ASSERT_EQ(operation->StartStep(At(0, 0, 0, 0), 0, 0, 0, 0, traced), 1);
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenOperation::kMakeGestureFlag));
    EXPECT_EQ(log_.events.back(), (EventLog::Fired{event_id::kLock, {1, 0}}));
    log_.events.clear();

    operation.reset();
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenOperation::kMakeKindFlag));
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenOperation::kNoMakeKindFlag));
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenOperation::kMakeObjectFlag));
    // The order matters, as the whole list is compared: the guidance is withdrawn first, then the
    // lock event repeats the one from the start with 0 in place of 1.
    const std::vector<EventLog::Fired> expected{{event_id::kGuidance, {0}}, {event_id::kLock, {0, 0}}};
    EXPECT_EQ(log_.events, expected);
}

TEST_F(KeisenOperationTest, KindAndModeSwitchesReportOnlyChanges) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    log_.events.clear();
    // Init already leaves the operation on the box kind and the draw mode, so setting both again
    // is no change and must raise no event.
    operation.SetOperation(keisen_operation_kind::kBox);
    operation.SetExecMode(CKeisenMakeOperation::kModeDraw);
    EXPECT_TRUE(log_.events.empty());

    operation.SetExecMode(CKeisenMakeOperation::kModeReplace);
    EXPECT_EQ(operation.GetCurrentMode(), CKeisenMakeOperation::kModeReplace);
    operation.SetExecMode(CKeisenMakeOperation::kModeDraw);
    EXPECT_EQ(operation.GetCurrentMode(), CKeisenMakeOperation::kModeDraw);
    EXPECT_EQ(operation.GetStartFlags().B, 0);
    EXPECT_EQ(operation.GetStartFlags().C, 0);
    int statusEvents = 0;
    for (const EventLog::Fired& fired : log_.events) {
        // A mode switch may raise other events too, so only the status events are picked out and
        // counted. Two are expected, one for the switch to replace and one for the switch back.
        if (fired.dispid == event_id::kKeisenStatusChanged) {
            EXPECT_EQ(fired.values, (std::vector<int32_t>{10, 1}));
            ++statusEvents;
        }
    }
    EXPECT_EQ(statusEvents, 2);
}

// A box from line 0 to line 10 divided across its lines: the lines of the divided elements.
std::vector<int32_t> DividedLines(CKeisenMakeOperation& operation) {
    std::vector<CKeisenLineElement> elements;
    EXPECT_EQ(operation.BuildElements(elements), 1);
    std::vector<int32_t> lines;
    // The first two elements describe the box itself and the dividing lines follow, hence the
    // start at 2. A box without divisions gives an empty list.
    for (size_t i = 2; i < elements.size(); ++i) {
        // Dividing lines are expected on whole lines, so the line number alone describes them and
        // the half can be left out of the result.
        EXPECT_EQ(elements[i].Position.LineHalf, 0);
        lines.push_back(elements[i].Position.Line);
    }
    return lines;
}

TEST_F(KeisenOperationTest, BoxLinesDividedEquallyOrByInterval) {
    struct Case {
        int32_t type;
        uint16_t value;
        std::vector<int32_t> lines;
    };
    // Type 1 takes the number of dividing lines: 3 of them make four parts, 10 / 4 is cut to 2, so
    // they fall on 2, 4 and 6 and the last part takes the remainder. Type 2 takes the spacing: 3,
    // 6 and 9 fit, and 12 would lie past the box. A count of 0 divides nothing.
    for (const Case& c : {Case{1, 3, {2, 4, 6}}, Case{2, 3, {3, 6, 9}}, Case{1, 0, {}}}) {
        CKeisenMakeOperation operation;
        operation.Init(Control());
        int32_t traced = 0;
        ASSERT_EQ(operation.StartStep(At(0, 0, 0, 0), 0, 0, 0, 0, traced), 1);
        int32_t ignored = 0;
        ASSERT_TRUE(operation.MoveCurrent(At(10, 0, 4, 0), false, ignored));
        operation.SetLineDivideType(c.type);
        if (c.type == 1) operation.SetLineDivideEqually(c.value);
        if (c.type == 2) operation.SetLineDivideInterval(c.value);
        EXPECT_EQ(DividedLines(operation), c.lines) << "type " << c.type << " value " << c.value;
    }
}

TEST_F(KeisenOperationTest, BoxEndedOnItsStartIsDropped) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    int32_t traced = 0;
    ASSERT_EQ(operation.StartStep(At(1, 0, 2, 0), 0, 0, 0, 0, traced), 1);
    ASSERT_EQ(operation.AddPoint(At(1, 0, 3, 0), 0), 1);
    // The same point is given twice, and no partition is left afterwards.
    ASSERT_EQ(operation.AddPoint(At(1, 0, 3, 0), 0), 1);
    EXPECT_EQ(operation.GetPartitionCount(), 0);
    // Ending on the start position succeeds with 1 although there is no box to draw. Callers must
    // look at the state, which is idle here, to learn that the gesture was dropped.
    EXPECT_EQ(operation.EndStep(At(1, 0, 2, 0), 0, 0, 0, false), 1);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kIdle);
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenOperation::kMakeGestureFlag));
}

TEST_F(KeisenOperationTest, TraceTurnsAddCornersAndFinishStepsBack) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    operation.SetOperation(keisen_operation_kind::kTrace);
    int32_t traced = 0;
    ASSERT_EQ(operation.StartStep(At(0, 0, 0, 0), 0, 0, 0, 0, traced), 1);
    // Straight on: no corner; a turn: the previous current position becomes one.
    for (const CTextPos& p : {At(0, 0, 2, 0), At(0, 0, 4, 0), At(3, 0, 4, 0), At(3, 0, 8, 0)}) {
        int32_t added = 0;
        ASSERT_TRUE(operation.MoveCurrent(p, false, added));
    }
    EXPECT_EQ(operation.GetCornerCount(), 2);
    // With false, Finish takes back only the latest corner and keeps the gesture open; with true
    // it drops what is left and ends the gesture.
    EXPECT_EQ(operation.Finish(false), 1);
    EXPECT_EQ(operation.GetCornerCount(), 1);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kStartSet);
    EXPECT_EQ(operation.Finish(true), 1);
    EXPECT_EQ(operation.GetCornerCount(), 0);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kIdle);
}

}  // namespace
}  // namespace vlk::testing

namespace vlk::testing {
namespace {

// A straight line drawn is repeated at a position inside its extent, on that position's line,
// with its columns; a position beside it is refused with error 9 and leaves the state 1.
TEST_F(KeisenOperationTest, AStraightLineRepeatsWithinItsExtent) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    int32_t traced = 0;
    ASSERT_EQ(operation.StartStep(At(1, 0, 2, 0), 0, 0, 0, 0, traced), 1);
    ASSERT_EQ(operation.EndStep(At(1, 0, 6, 0), 0, 0, 0, false), 1);
    ASSERT_EQ(operation.GetRepeatFlag(), 1) << "a line on one row can be repeated";
    // The repeat has to survive this reset, since the placements below rely on the extent of the
    // line just ended.
    operation.ResetAfterDraw();

    EXPECT_EQ(operation.PlaceRepeatAt(At(3, 0, 1, 0)), 0) << "left of the line";
    EXPECT_EQ(operation.GetLastError(), keisen_error::kRepeatOutside);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kIdle);

    ASSERT_EQ(operation.PlaceRepeatAt(At(3, 0, 4, 0)), 1);
    EXPECT_EQ(operation.GetState(), keisen_operation_state::kEndSet);
    EXPECT_EQ(operation.GetStartPosition().Line, 3);
    EXPECT_EQ(operation.GetStartPosition().Item, 2);
    EXPECT_EQ(operation.GetCurrentPosition().Line, 3);
    EXPECT_EQ(operation.GetCurrentPosition().Item, 6);
}

// A partition keeps the attributes its automation object gives it, and the box's elements carry
// them to the drawer; outside the list there is none.
TEST_F(KeisenOperationTest, PartitionsCarryTheirOwnAttributes) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    int32_t traced = 0;
    ASSERT_EQ(operation.StartStep(At(0, 0, 0, 0), 0, 0, 0, 0, traced), 1);
    int32_t ignored = 0;
    ASSERT_TRUE(operation.MoveCurrent(At(3, 0, 6, 0), false, ignored));
    ASSERT_EQ(operation.AddPoint(At(1, 0, 3, 0), 0), 1);
    // The pointer leads to the operation's own element, not a copy, so the style and color written
    // through it show up when the elements are built.
    CKeisenLineElement* partition = operation.PartitionAt(0);
    ASSERT_NE(partition, nullptr);
    partition->Style = 3;
    partition->Color = 0xFF;
    // The index is checked at both ends: with one partition, 1 is just past the list and -1 just
    // before it.
    EXPECT_EQ(operation.PartitionAt(1), nullptr);
    EXPECT_EQ(operation.PartitionAt(-1), nullptr);
    std::vector<CKeisenLineElement> elements;
    ASSERT_EQ(operation.BuildElements(elements), 1);
    // Two elements for the box and one for the partition, which therefore sits at index 2.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[2].Style, 3);
    EXPECT_EQ(elements[2].Color, 0xFFu);
    EXPECT_EQ(elements[1].Style, 1) << "the box's own sides keep the current style";
}

// A brace whose end lies nearer the start's line than its column is horizontal.
TEST_F(KeisenOperationTest, ABraceIsHorizontalWhenItsEndLiesAlongTheStartsLine) {
    CKeisenMakeOperation operation;
    operation.Init(Control());
    operation.SetOperation(keisen_operation_kind::kBrace);
    int32_t traced = 0;
    ASSERT_EQ(operation.StartStep(At(1, 0, 0, 0), 0, 0, 0, 0, traced), 1);
    int32_t ignored = 0;
    // The end is one line and eight columns from the start, so the brace runs along the line. The
    // next move makes it two lines and one column, which turns it vertical; the answer follows the
    // current position while the gesture is still open.
    ASSERT_TRUE(operation.MoveCurrent(At(2, 0, 8, 0), false, ignored));
    EXPECT_TRUE(operation.IsHorizontalBrace());
    ASSERT_TRUE(operation.MoveCurrent(At(3, 0, 1, 0), false, ignored));
    EXPECT_FALSE(operation.IsHorizontalBrace());
    EXPECT_EQ(operation.GetEndPosition().Line, 3) << "outside change mode the end is the current position";
    operation.SetOperation(keisen_operation_kind::kBox);
    EXPECT_FALSE(operation.IsHorizontalBrace()) << "only a brace";
}

}  // namespace
}  // namespace vlk::testing
