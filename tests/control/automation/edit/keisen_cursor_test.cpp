// The ruled-line cursor of function mode 2 over a scripted engine: its start and the caret's
// settings it takes from the engine and gives back, the finish of an operation with its macro
// record, refusals reported to the host, cancel, and the mode refused without the document's
// engine.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_tracker_shapes.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/view/canvas/rir_primitives.h"
#include "control/view/feedback/tracker.h"
#include "control/view/panes/draw_hint.h"
#include "platform/base/exceptions.h"
#include "tests/control/automation/edit/mode_object_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

// Function numbers that frame an operation in the macro record. With the top bit set they are
// negative as int32_t, so they cannot collide with the positive numbers of the operation's own
// records, such as 398 or 402. kBegin opens the frame, and kComplete or kAbandoned closes it.
constexpr int32_t kBegin = static_cast<int32_t>(0x80000000u);
constexpr int32_t kAbandoned = static_cast<int32_t>(0x80000001u);
constexpr int32_t kComplete = static_cast<int32_t>(0x80000002u);

// Stands in for the host: it keeps what the control sends so that a test can compare whole lists,
// which checks order and number as well as content. Nothing empties the lists by itself, so a test
// clears records just before the step it wants to look at.
class HostRecords final : public IControlEventSink {
public:
    struct Record {
        int32_t function;
        std::vector<int32_t> values;
        // Lets EXPECT_EQ compare single records and whole vectors of them; two are equal when the
        // function number and the full value list agree.
        friend bool operator==(const Record&, const Record&) = default;
    };
    void MacroRecord(int32_t function, std::span<const int32_t> values) override {
        // The span is just a view of the caller's values, so they are copied to stay readable
        // after the call returns.
        records.push_back({function, std::vector<int32_t>(values.begin(), values.end())});
    }
    // Keeps the message code and drops the other two arguments. Refusal tests compare the list
    // with one expected code, so a second report of the same error would also fail them.
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        questions.push_back(messageCode);
        return -1;
    }
    std::vector<Record> records;
    std::vector<uint32_t> questions;
};

// Runs the cursor over an engine whose answers come from script_. The script is handed over by
// reference, so a test can change it after the mode has been entered, or in the middle of an
// operation, and the next engine call answers accordingly.
class KeisenCursorTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        Control().SetEventSink(&host_);
    }
    // Enters function mode 2 with engines that follow the script.
    CKeisenCursor* EnterRuledLineMode() {
        // The scripted engines must be in place before the mode is entered, because entering it is
        // what makes the engine. A test that skips this call gets the document's own engine
        // instead.
        UseKeisenEngines(script_, &kinds_);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // function returns a pointer. A failed entry therefore goes on to the return, and callers
        // check the result for null.
        EXPECT_EQ(Control().SetFunctionMode(2), 1);
        return CurrentModeObject<CKeisenCursor>(EditRoot());
    }
    // Sets a caret property by name through the dispatch part, the way a macro would, and returns
    // the call's result as an integer. The position properties answer 1 when the engine accepted
    // and 0 when it refused.
    int32_t PutCaretProperty(const char16_t* name, int32_t value) {
        kelto::CDispatchPart& part = Caret().DispatchPart();
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(value);
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(name), name, kelto::invoke_flag::kPropertyPut, args, result);
        return result.ToLong();
    }
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }
    // Function mode 2 entered for the engine kind and its operation begun at the caret: the
    // operation's mark; null, with a failure, when none began.
    const CATracker* TrackOfKind(int32_t engineKind) {
        // The kind is scripted before the mode is entered, because the cursor takes its operation
        // kind from the engine it starts with.
        script_.kind = engineKind;
        CKeisenCursor* cursor = EnterRuledLineMode();
        // The order of the tests matters: the cursor is checked before it is used, and the
        // operation is begun before its mark is asked for, as the mark belongs to a running
        // operation.
        if (cursor == nullptr || Caret().BeginKeisenTrack(0, 0) != 1 || cursor->GetTracker() == nullptr) {
            ADD_FAILURE() << "no operation of kind " << engineKind;
            return nullptr;
        }
        // The cursor keeps ownership of the mark. Callers finish reading it before they leave the
        // mode.
        return cursor->GetTracker();
    }

    KeisenEngineScript script_;
    std::vector<int32_t> kinds_;
    HostRecords host_;
};

// UseKeisenEngines is not called here, so the gesture runs through the document's own engine down
// to the lines in the text. The same command is sent twice: the first press starts the gesture and
// the second, after the caret has moved, finishes it.
TEST_F(KeisenCursorTest, TheDocumentsEngineCarriesAKeyGestureToItsDrawer) {
    ASSERT_NE(EnsureControlPanes(Control()), nullptr);
    // Set before the mode is entered, since the engine is chosen for the caret's kind at that
    // moment.
    Caret().SetKeisenCursorKind(CKeisenCursor::kDraw);
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    auto* cursor = CurrentModeObject<CKeisenCursor>(EditRoot());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetOperationKind(), CKeisenCursor::kDraw);
    EXPECT_TRUE(Control().TestStatusFlag(12)) << "a make kind is current";

    ASSERT_EQ(cursor->RunCommand(32811), 1);
    EXPECT_TRUE(cursor->IsTracking());
    // State 2 while the gesture runs, back to 1 once the second press has finished it. Flag 13
    // follows the gesture, whereas flag 12 stays on until the mode ends.
    EXPECT_EQ(cursor->GetEngine()->State(), 2);
    EXPECT_TRUE(Control().TestStatusFlag(13)) << "a make gesture runs";
    ASSERT_EQ(Caret().MoveTo(3, 0, 0, 0, 0, 1), 1);
    cursor->DrawFeedback(0);
    ASSERT_EQ(cursor->RunCommand(32811), 1);
    // The box drawer draws the flat box: one line along the top of line 0 between the caret's
    // two places.
    EXPECT_EQ(cursor->GetLastError(), 0);
    EXPECT_EQ(cursor->GetEngine()->State(), 1);
    EXPECT_FALSE(Control().TestStatusFlag(13));
    // Reads the drawn result back from the text rather than from the cursor. The grid is bound at
    // the caret, set to row 0 and then loaded, and its columns are read after that.
    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindAtCaret(nullptr, 0), 1);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    ASSERT_EQ(grid.Load(), 1);
    std::vector<int32_t> tops;
    for (int32_t x = 0; x < grid.GetCount(); ++x)
        if (grid.HasHorizontal(x, 1)) tops.push_back(x);
    // Must stop the test when nothing was found, because front() and back() of an empty vector are
    // undefined.
    ASSERT_FALSE(tops.empty());
    // The columns were collected in ascending order without repeats, so last minus first plus one
    // equals their number exactly when there is no gap. Columns 4, 5, 6 give 6 - 4 + 1 = 3, while
    // 4, 6 would give 3 against a count of 2.
    EXPECT_EQ(tops.back() - tops.front() + 1, static_cast<int32_t>(tops.size())) << "one unbroken line";

    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_FALSE(Control().TestStatusFlag(12)) << "the make object went with the mode";
}

TEST_F(KeisenCursorTest, AColumnModificationOutsideATableIsRefusedWithItsMessage) {
    ASSERT_NE(EnsureControlPanes(Control()), nullptr);
    Caret().SetKeisenCursorKind(CKeisenCursor::kNewerKind7);
    ASSERT_EQ(Control().SetFunctionMode(2), 1);
    auto* cursor = CurrentModeObject<CKeisenCursor>(EditRoot());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetOperationKind(), CKeisenCursor::kNewerKind7);
    EXPECT_TRUE(Control().TestStatusFlag(44)) << "column modification current";

    // A result of 1 does not mean that an operation began. The refusal shows in IsTracking, in the
    // last error and in the question put to the host.
    EXPECT_EQ(cursor->RunCommand(32811), 1) << "the press is taken";
    EXPECT_FALSE(cursor->IsTracking());
    EXPECT_EQ(cursor->GetLastError(), 0x010117D7);
    EXPECT_EQ(host_.questions, std::vector<uint32_t>{0x010117D7u});
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_FALSE(Control().TestStatusFlag(44));
}

TEST_F(KeisenCursorTest, TheEngineOfTheCaretsKindDecidesTheCaretsSettingsUntilTheModeEnds) {
    // The rule word and the cleared edge stop are chosen to differ from what the engine will
    // impose, so that both the takeover and the later return are visible.
    Caret().SetKeisenCursorKind(3);
    Caret().SetRuleWord(0x20);
    Caret().ClearStateBits(caret_state::kStopLineEdge);
    script_.kind = CKeisenCursor::kModify;
    script_.columnUnit = 2;
    script_.lineUnit = 1;
    script_.stopAtLineEdge = true;
    script_.keepItem = true;
    // The two entries of -1 mean no bound on that side and come out as INT32_MAX in the caret's
    // limits below.
    script_.bounds = {2, -1, 3, -1, 1};
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(kinds_, std::vector<int32_t>{3}) << "the engine is made for the caret's ruled-line cursor kind";
    EXPECT_EQ(cursor->GetOperationKind(), CKeisenCursor::kModify);

    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    EXPECT_TRUE(cursor->IsTracking());
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    // The sum is 0x1B, which lacks the 0x20 set at the start: the caret's word is replaced during
    // the operation, not added to.
    EXPECT_EQ(Caret().GetRuleWord(), 0x13 | 0x08) << "tracking rule and the kept item";
    EXPECT_EQ(Caret().GetState() & (caret_state::kKeisenColumnUnit | caret_state::kKeisenLineUnit), 0x20u | 0x40u);
    EXPECT_NE(Caret().GetState() & caret_state::kStopLineEdge, 0u) << "the engine's own edge stop while tracking";
    EXPECT_NE(Caret().GetState() & caret_state::kKeisenKind34, 0u);
    EXPECT_EQ(Caret().GetCursorLimits(), (std::array<int32_t, 4>{2, INT32_MAX, 8, INT32_MAX}));

    // The script changes while the operation is still running, and ApplyKeisenState alone makes
    // the caret take the new bounds from the engine, without a new start.
    script_.bounds = {};
    EXPECT_EQ(Caret().ApplyKeisenState(), 1);
    EXPECT_EQ(Caret().GetCursorLimits(), (std::array<int32_t, 4>{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}))
        << "no bounds: open every way";

    // The mode is left with the operation still tracking, so this also covers the clean-up of an
    // unfinished track: the caret's settings return, the operation flag goes off and the engine is
    // told to finish.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Caret().GetRuleWord(), 0x20) << "the rule word at start comes back";
    EXPECT_EQ(Caret().GetState() & caret_state::kStopLineEdge, 0u);
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    EXPECT_TRUE(script_.finished);
}

TEST_F(KeisenCursorTest, FinishingAnEraseWithTheLeftButtonPlacesTheCaretAndRecordsTheOperation) {
    script_.kind = CKeisenCursor::kErase;
    script_.stateAfterEnd = 0;  // the engine leaves the operation without anything to apply
    script_.hasPosition = true;
    script_.position.Item = 3;
    script_.position.Line = 0;
    script_.words.LineDirection = 4;
    script_.words.LineValue = 7;
    script_.words.SecondValue = 9;
    ASSERT_NE(EnterRuledLineMode(), nullptr);
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(1, 0), 1);
    ASSERT_FALSE(host_.records.empty());
    // The operation's own record, 402, comes last and the opening frame stands directly before it.
    EXPECT_EQ(host_.records.back(), (HostRecords::Record{402, {}}));
    EXPECT_EQ(host_.records[host_.records.size() - 2], (HostRecords::Record{kBegin, {}}));
    // Counted after the start, so the number already includes the undo step that the start opened.
    // One less after the end means that this very step was removed.
    const int32_t steps = Journal().GetUndoCount();
    host_.records.clear();

    ASSERT_EQ(Caret().EndKeisenTrack(1, 0), 1);
    // The order is part of the check: record 400, then 398 with the values, then the closing
    // frame. LineValue 7 and SecondValue 9 arrive unchanged as its second and third values.
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{400, {}}, {398, {2, 7, 9}}, {kComplete, {}}}));
    EXPECT_EQ(Caret().GetPosition().Item, 3) << "at the engine's end position";
    EXPECT_EQ(Journal().GetUndoCount(), steps - 1) << "nothing was drawn: the step goes";
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, AFinishedDrawIsAppliedAndARefusedEndIsReportedAndLeavesNoStep) {
    script_.words.LineDirection = 1;
    script_.words.Extended = true;
    script_.words.LineValue = 3;
    // With Cancelled set, the last value of the record is written as -1 in place of SecondValue,
    // which gives the {2, 3, -1} expected below.
    script_.words.Cancelled = true;
    ASSERT_NE(EnterRuledLineMode(), nullptr);
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    host_.records.clear();
    ASSERT_EQ(Caret().EndKeisenTrack(0, 0), 1);
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{407, {}}, {403, {2, 3, -1}}, {kComplete, {}}}));
    // Ending and applying are separate engine calls, and the reset follows the application. That
    // leaves the cursor ready for the second operation below without entering the mode again.
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"begin", "end", "apply", "reset"}));

    // The next operation's end is refused while it tracks.
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    const int32_t steps = Journal().GetUndoCount();
    // Changed after the start has succeeded, so that the refusal strikes the end and not the
    // beginning.
    script_.endResult = 0;
    script_.error = 12;
    script_.mappedError = 0x01011234;
    host_.records.clear();
    EXPECT_EQ(Caret().EndKeisenTrack(0, 0), 0);
    // A refused end writes none of the operation's own records, just the closing frame that marks
    // it as abandoned.
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{kAbandoned, {}}}));
    EXPECT_EQ(Journal().GetUndoCount(), steps - 1);
    // The host gets the mapped message code, not the engine's raw error 12.
    EXPECT_EQ(host_.questions, std::vector<uint32_t>{0x01011234u}) << "shown to the user";
    EXPECT_EQ(CurrentModeObject<CKeisenCursor>(EditRoot())->GetLastError(), 0x01011234);
    EXPECT_EQ(Control().GetFunctionMode(), 2) << "the cursor stays";
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, AFailedApplicationIsTakenBackAndReported) {
    script_.applyResult = 0;
    script_.mappedError = 0x01015555;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    // The caller cannot learn of the failed application from this result; it shows in the host's
    // question and in the cursor's last error.
    ASSERT_EQ(Caret().EndKeisenTrack(0, 0), 1) << "the end itself was taken";
    EXPECT_EQ(host_.questions, std::vector<uint32_t>{0x01015555u}) << "no area object: error 2, mapped";
    EXPECT_EQ(cursor->GetLastError(), 0x01015555);
}

TEST_F(KeisenCursorTest, LeavingTheModeCancelsTheTrackWhenTheEngineAllowsIt) {
    script_.hasPosition = true;
    script_.position.Item = 2;
    ASSERT_NE(EnterRuledLineMode(), nullptr);
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    script_.canCancel = false;
    // A refusal by the engine leaves the mode and the running track as they were, which is why the
    // second attempt below still has an operation to abandon.
    EXPECT_EQ(Caret().LeaveKeisenMode(), 0);
    EXPECT_EQ(Control().GetFunctionMode(), 2);

    script_.canCancel = true;
    host_.records.clear();
    EXPECT_EQ(Caret().LeaveKeisenMode(), 1);
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{kAbandoned, {}}}));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, ThePositionPropertiesAskTheEngineForTheFirstOrTheSecondPosition) {
    ASSERT_NE(EnterRuledLineMode(), nullptr);
    // Drops whatever the engine was asked while the mode was being entered, so the list below
    // holds the property calls alone.
    script_.calls.clear();
    EXPECT_EQ(PutCaretProperty(u"KeisenLinePosition", 1), 1);
    // The value is not passed on as it stands: 1 asks for the first position, while 5 here and 2
    // below both ask for the second.
    EXPECT_EQ(PutCaretProperty(u"KeisenLinePosition", 5), 1);
    EXPECT_EQ(PutCaretProperty(u"KeisenColumnPosition", 2), 1);
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"line 1", "line 2", "column 2"}));
    script_.positionResult = 0;
    // The engine's refusal comes back as the property's result and does not raise an exception.
    EXPECT_EQ(PutCaretProperty(u"KeisenColumnPosition", 1), 0) << "refused";
}

TEST_F(KeisenCursorTest, PositionsCompareByLineThenItemThenHalves) {
    CTextPos a;
    CTextPos b;
    a.Line = 1;
    b.Line = 2;
    EXPECT_EQ(CKeisenCursor::ComparePositions(a, b), 1);
    EXPECT_EQ(CKeisenCursor::ComparePositions(b, a), -1);
    // Making the two equal again before a field is changed leaves a single difference for the
    // comparison to decide on.
    b = a;
    EXPECT_EQ(CKeisenCursor::ComparePositions(a, b), 0);
    b.LineHalf = 1;
    EXPECT_EQ(CKeisenCursor::ComparePositions(a, b), 1);
    b = a;
    b.Item = 4;
    EXPECT_EQ(CKeisenCursor::ComparePositions(b, a), -1);
}

TEST_F(KeisenCursorTest, TheRepeatBelongsToTheOlderEngineAndKind5RecordsOnlyWhileRecording) {
    Caret().SetKeisenCursorKind(11);
    script_.kind = 7;
    script_.newer = true;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetOperationKind(), CKeisenCursor::kNewerKind7);
    // Refused before the engine is reached, as the empty call list shows.
    EXPECT_EQ(cursor->Repeat(Caret().GetPosition()), 0);
    EXPECT_TRUE(script_.calls.empty()) << "nothing asked of the engine";
    cursor->RecordKind5(1, 2, 3);
    EXPECT_TRUE(host_.records.empty());
    Control().SetMacroRecording(true);
    script_.words.FirstOption = 1;
    script_.words.Mode = 1;
    cursor->RecordKind5(1, 2, 3);
    // The first two arguments go into the record as they are. The third, 3, does not appear; the
    // last value is 1, with FirstOption and Mode both scripted as 1.
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{664, {1, 2, 1}}}));
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, CommittedPointsAreRecordedByKind) {
    script_.words.LineValue = 5;
    script_.words.SecondValue = 6;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    host_.records.clear();
    script_.points.resize(2);
    EXPECT_EQ(Caret().KeisenCommitStep(0), 1) << "two points: the mark is cleared and the step succeeds";
    script_.words.Cancelled = true;
    EXPECT_EQ(Caret().KeisenCommitStep(0), 1);
    // Both steps had LineValue 5 and SecondValue 6. The second was committed with Cancelled set,
    // so its 6 is replaced by -1.
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{411, {5, 6}}, {411, {5, -1}}}));
    script_.commitResult = 0;
    host_.records.clear();
    EXPECT_EQ(Caret().KeisenCommitStep(0), 0) << "refused";
    EXPECT_TRUE(host_.records.empty());
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, ARefusedTrackStepEndsTheMarkAndIsReported) {
    script_.mappedError = 0x01017777;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    ASSERT_NE(cursor->GetTracker(), nullptr);
    // Set after the start, so the operation is under way and has a mark when the engine refuses to
    // follow.
    script_.trackResult = 0;
    script_.error = 4;
    ASSERT_EQ(Caret().MoveTo(3, 0, 0, 0, 0, 1), 1) << "the caret moves; the cursor follows";
    EXPECT_EQ(cursor->GetTracker(), nullptr);
    EXPECT_EQ(host_.questions, std::vector<uint32_t>{0x01017777u});
    // Unmoved, the cursor asks the engine nothing.
    script_.calls.clear();
    cursor->TrackTo(Caret(), 0);
    EXPECT_TRUE(script_.calls.empty());
}

// A start the engine cannot prepare for is a refusal like the others: its error is reported and
// kept as the cursor's last error, and no operation is under way.
TEST_F(KeisenCursorTest, AStartTheEngineCannotPrepareIsReported) {
    script_.prepareResult = 0;
    script_.error = 9;
    script_.mappedError = 0x01016666;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->SetStartPosition(Caret().GetPosition(), 0, 0, 0, 0), 0);
    EXPECT_EQ(cursor->GetLastError(), 0x01016666);
    EXPECT_EQ(host_.questions, std::vector<uint32_t>{0x01016666u});
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
}

TEST_F(KeisenCursorTest, TheTrackingMarkIsOfTheKindOfTheOperation) {
    // Engine kind (operation 1-5, or 6 and 7 of the newer engine: operations 10 and 11) → mark kind.
    const std::pair<int32_t, int32_t> cases[] = {{1, 4}, {2, 5}, {3, 2}, {4, 1}, {5, 8}, {6, 3}, {7, 3}};
    for (const auto& [engineKind, markKind] : cases) {
        script_.kind = engineKind;
        CKeisenCursor* cursor = EnterRuledLineMode();
        ASSERT_NE(cursor, nullptr);
        ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1) << engineKind;
        ASSERT_NE(cursor->GetTracker(), nullptr) << engineKind;
        EXPECT_EQ(cursor->GetTracker()->GetKind(), markKind) << engineKind;
        // Leaving the mode ends the operation, so the next round enters afresh and gets an engine
        // of its own kind.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

// The mark is given the gesture's geometry on the page: the two tracked positions (or every
// point of an erase) as points of the paper and the box of their line as the area it may cross.
TEST_F(KeisenCursorTest, TheTrackingMarkTakesTheGesturesGeometryOnThePage) {
    CTextPos from;
    CTextPos to;
    to.Item = 4;
    // Later point first: the mark runs from the earlier one all the same.
    script_.points = {to, from};
    // Engine kind → the mark's primitives: a band piece (grid, band, wide band), one stroke
    // segment (line and cross strokes, one area), one chain segment (erase).
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
    for (const auto& [engineKind, primitives] : cases) {
        const CATracker* mark = TrackOfKind(engineKind);
        ASSERT_NE(mark, nullptr) << engineKind;
        EXPECT_TRUE(mark->IsShown()) << engineKind;
        EXPECT_EQ(mark->PrimitiveCount(), primitives) << engineKind;
        if (engineKind == 4) {
            // The stroke runs along the line's top edge from item 0 to item 4.
            const auto* line = dynamic_cast<const CRirLine*>(mark->Primitive(0));
            ASSERT_NE(line, nullptr);
            EXPECT_LT(line->From().x, line->To().x);
            EXPECT_EQ(line->From().y, line->To().y);
            EXPECT_EQ(mark->Record(0)->page.page, 0);
            EXPECT_FALSE(mark->Record(0)->clip.IsEmpty()) << "clipped to the line's box";
        }
        if (engineKind == 6) {
            // The rows' band spans the box across its lines, 10 units inside its edges.
            const CTrackShape* area = mark->Record(0);
            const plat::gfx::Rect band = mark->Primitive(0)->GetBounds();
            // The area's clip is the box itself, so the band is measured against it. A box from
            // 100 to 300 would give a band from 110 to 290.
            EXPECT_EQ(band.top, area->clip.top + 10);
            EXPECT_EQ(band.bottom, area->clip.bottom - 10);
        }
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
    // A draw's points from the third on are shown as crosses.
    script_.kind = 1;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    CTextPos third;
    third.Item = 2;
    script_.points.push_back(third);
    // The point was added after the operation began, so the committed step is what brings it to
    // the mark: one band piece as before, plus the two strokes of the cross.
    EXPECT_EQ(Caret().KeisenCommitStep(0), 1);
    EXPECT_EQ(cursor->GetTracker()->PrimitiveCount(), 1 + 2);
    // A position whose line does not exist hands the mark nothing.
    third.Line = 99;
    script_.points.back() = third;
    EXPECT_EQ(Caret().KeisenCommitStep(0), 0);
    // The refused step leaves the mark with its previous three primitives instead of emptying it.
    EXPECT_EQ(cursor->GetTracker()->PrimitiveCount(), 1 + 2);
}

// The rows' band ends stand 10 units inside the box; at a line's edge toward a neighbouring line
// of the box they stand in that line's column. The first line is given a wider character pitch
// (as a paragraph of larger characters lays out), so that item 3 stands at another x on each
// line.
TEST_F(KeisenCursorTest, TheBoxEdgeShapesTakeTheNeighbouringLinesColumnAtTheEdgeTowardIt) {
    SetBodyText(u"abcde\nabcde");
    CALayoutLine* first = BodyArea()->Table().GetLine(0);
    ASSERT_NE(first, nullptr);
    // Both lines hold the same text, so without this change item 3 would stand at the same x on
    // each and the cases below could not tell whose column was taken.
    first->Pitch *= 2;
    CParaCursor cursor(EditRoot().GetLayoutState());
    // Returns the x that the shape computation gives for item 3 on the given line and edge. Line
    // half 0 is the line's first edge and 1 its second.
    const auto xOf = [&cursor](int32_t line, int32_t lineHalf, int32_t type) {
        CTextPos position;
        position.Line = line;
        position.Item = 3;
        position.LineHalf = lineHalf;
        CTrackPos out;
        bool vertical = false;
        EXPECT_TRUE(ComputeKeisenShape(cursor, position, type, out, vertical)) << line << "/" << lineHalf << "/" << type;
        return out.x;
    };
    // The half-cell shape serves as the reference, giving the x of item 3 in each line's own
    // column. The box cases are then compared with these two numbers.
    const int32_t wide = xOf(0, 0, keisen_shape::kHalfCell);
    const int32_t narrow = xOf(1, 0, keisen_shape::kHalfCell);
    ASSERT_NE(wide, narrow);
    const struct {
        int32_t line, lineHalf, type, x;
    } cases[] = {
        {1, 0, keisen_shape::kBoxStart, wide},    // first edge: the line before
        {1, 1, keisen_shape::kBoxStart, narrow},
        {0, 0, keisen_shape::kBoxStart, wide},    // the box's first line has none before it
        {0, 1, keisen_shape::kBoxEnd, narrow},    // second edge: the line after
        {0, 0, keisen_shape::kBoxEnd, wide},
        {1, 1, keisen_shape::kBoxEnd, narrow},    // the box's last line has none after it
    };
    for (const auto& c : cases) EXPECT_EQ(xOf(c.line, c.lineHalf, c.type), c.x) << c.line << "/" << c.lineHalf << "/" << c.type;
}

// In the draft view the mark stands in the draft column: its points are the draft points of the
// positions, on the main text's draft pane, and its one area has no edges to clip to.
TEST_F(KeisenCursorTest, InTheDraftViewTheMarkStandsInTheDraftColumnOfTheTextsPane) {
    SetBodyText(u"abcde\nabcde");
    FakeViewSite draftView;
    draftView.defaultScreenType = 0;
    draftView.activeTileScreenType = 0;
    EditRoot().SetViewSite(&draftView);
    // The flags are refreshed once the new site is in place, so that IsDraftView answers for it.
    EditRoot().RefreshViewFlags();
    ASSERT_TRUE(EditRoot().IsDraftView());
    CTextPos from;
    CTextPos to;
    to.Item = 4;
    to.Line = 1;
    to.LineHalf = 1;
    script_.points = {from, to};
    CParaCursor probe(EditRoot().GetLayoutState());
    // Works out the expected point with a cursor of its own, apart from the mark under test. The
    // cursor must be moved to the line first, as the origin is asked for within the line it stands
    // on.
    const auto draftPoint = [&probe](const CTextPos& at) {
        CALayoutPoint point;
        EXPECT_EQ(probe.SeekPara(at.Line), at.Line);
        EXPECT_EQ(probe.GetHalfLineOrigin(at.Item, at.ColumnHalf, at.LineHalf, point), 1);
        return plat::gfx::Point{point.X, point.Y};
    };
    const plat::gfx::Point a = draftPoint(from);
    const plat::gfx::Point b = draftPoint(to);
    // Line stroke (engine kind 4) and the rows' band (6) with the draft column's line edges.
    for (const int32_t engineKind : {4, 6}) {
        const CATracker* mark = TrackOfKind(engineKind);
        ASSERT_NE(mark, nullptr) << engineKind;
        EXPECT_TRUE(mark->IsShown()) << engineKind;
        ASSERT_EQ(mark->PrimitiveCount(), 1) << engineKind;
        EXPECT_EQ(mark->Record(0)->page, (DrawHint{0, 0})) << engineKind;
        EXPECT_TRUE(mark->Record(0)->clip.IsEmpty()) << engineKind;
        if (engineKind == 4) {
            const auto* line = dynamic_cast<const CRirLine*>(mark->Primitive(0));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->From(), a);
            EXPECT_EQ(line->To(), b);
        } else {
            const plat::gfx::Rect band = mark->Primitive(0)->GetBounds();
            // The band runs from 10 units below the first line's upper edge to 10 units above the
            // second line's lower edge, since the two points lie on those lines.
            EXPECT_EQ(band.top, probe.GetParaLayoutValue(0, 0) + 10);
            EXPECT_EQ(band.bottom, probe.GetParaLayoutValue(1, 1) - 10);
        }
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
    // The view site is local to this test, so the edit root must let go of its pointer before the
    // object is destroyed.
    EditRoot().SetViewSite(nullptr);
}

TEST_F(KeisenCursorTest, AnEndPositionThatLeavesTheEngineWithoutAnOperationTakesTheStepBack) {
    script_.stateAfterEnd = 0;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    Control().SetMacroRecording(true);
    ASSERT_EQ(Caret().BeginKeisenTrack(0, 0), 1);
    EXPECT_TRUE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    const int32_t steps = Journal().GetUndoCount();
    host_.records.clear();
    // The call succeeds although the operation is dropped. The engine has nothing to apply here,
    // and by this route the record closes as abandoned; EndKeisenTrack with the same engine state
    // closes an erase as complete.
    EXPECT_EQ(cursor->SetEndPosition(Caret().GetPosition(), 0, 0, 0, 0), 1);
    EXPECT_EQ(host_.records, (std::vector<HostRecords::Record>{{kAbandoned, {}}}));
    EXPECT_EQ(Journal().GetUndoCount(), steps - 1);
    EXPECT_FALSE(cursor->IsTracking());
    EXPECT_FALSE(Control().TestStatusFlag(CKeisenCursor::kOperationFlag));
    Control().SetMacroRecording(false);
}

TEST_F(KeisenCursorTest, TheNewerEnginesEraseTakesTheTrackedPointsAsNewAndMovedPoints) {
    Caret().SetKeisenCursorKind(10);
    script_.kind = CKeisenCursor::kErase;
    script_.newer = true;
    CKeisenCursor* cursor = EnterRuledLineMode();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->StepKind2(1), 0) << "no operation begun yet";
    // The point is scripted before the start, because beginning the operation already takes a step
    // and hands the engine this point as new.
    script_.points.resize(1);
    ASSERT_EQ(Caret().BeginKeisenTrack(1, 0), 1);
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"begin", "new point", "redraw"}))
        << "the step took the point: the mark is not drawn";
    script_.calls.clear();
    script_.points.resize(3);
    EXPECT_EQ(cursor->StepKind2(1), 1);
    EXPECT_EQ(cursor->StepKind2(0), 1);
    // With three points, the step with 1 sends a new point, then a moved point, then a redraw. The
    // step with 0 sends the moved point and the redraw alone.
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"new point", "moved point", "redraw", "moved point", "redraw"}));
}

TEST_F(KeisenCursorTest, CreateKeisenMakeStartsTheCursorWithTheKindAndRefusesWithoutItsObject) {
    UseKeisenEngines(script_, &kinds_);
    kelto::CDispatchPart& part = EditRoot().DispatchPart();
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(4);
    kelto::CMacroValue result;
    const int32_t dispid = part.GetDispidOfName(u"CreateKeisenMake");
    // The refusal reaches a macro as an exception. The checks after it show that everything has
    // been put back by then: function mode 1 is current, and the caret's kind is 1 and not the 4
    // passed in.
    EXPECT_THROW(part.InvokeByDispid(dispid, u"CreateKeisenMake", kelto::invoke_flag::kMethod, args, result),
                 plat::COleException);
    EXPECT_EQ(kinds_, std::vector<int32_t>{4}) << "the cursor started with the given kind";
    EXPECT_EQ(Control().TakeLastError(), 0x0101000A) << "the make object itself is not made yet";
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Caret().GetKeisenCursorKind(), 1) << "the refusal leaves the caret's kind";
}

}  // namespace
}  // namespace vlk::testing
