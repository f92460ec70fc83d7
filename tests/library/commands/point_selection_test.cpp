// The point selection over a stand-in host: the point and rectangle notices, a point query that
// the user fixes, cancels, goes back in or that the control refuses, the rectangle state's
// accessors, and the suspend and resume of a running range or point selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/point_selection.h"
#include "library/commands/range_notices.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/rect_selection_state.h"
#include "library/commands/selection_mode_switches.h"
#include "tests/library/commands/selection_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using kelto::CMacroArgs;
using kelto::CMacroValue;

class PointSelectionTest : public ::testing::Test {
protected:
    PointSelectionTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name : {u"Document", u"Ranges", u"Cursor", u"Window", u"WorkPlace", u"StatusBar",
                                     u"KeltoStatus", u"Keys", u"Edit"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        // Selection state, command state and the procedure log are shared by the whole process, so
        // they are reset before each test as well as after, except for the log, which is cleared
        // only here.
        ResetSelectionState();
        ClearCommandState();
        ProcedureLog().clear();
        SetRecording(false);
    }
    ~PointSelectionTest() override {
        SetRecording(false);
        ResetSelectionState();
        ClearCommandState();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    bool Logged(const std::u16string& line) const {
        // Matches a whole line anywhere in the log; tests that care about order compare the full
        // log or its last line instead.
        return std::find(host_->log.begin(), host_->log.end(), line) != host_->log.end();
    }
    int Waits() const {
        return static_cast<int>(std::count_if(host_->log.begin(), host_->log.end(),
                                              [](const std::u16string& line) { return line.starts_with(u"wait"); }));
    }
    int32_t QueryResult() {
        CMacroArgs none(0);
        CMacroValue result;
        GetQueryResultProcedure(none, result);
        return result.ToLong();
    }

    ScopedMessageHost messages;
    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    // Must follow host_, which its initialiser uses. Both are ready before the constructor body
    // registers the part.
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(PointSelectionTest, PointAndRectangleNoticesAnswerOnlyDuringTheirWaits) {
    struct Case {
        int32_t status;
        std::optional<int32_t> answer;
    };
    // Statuses 0 to 2 answer as themselves and 3, the Backspace, becomes 100. The others give no
    // value at all, which is different from the answer 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 100}, {4, std::nullopt}, {7, std::nullopt}, {51, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(PointStatusAnswer(c.status), c.answer) << c.status;
    // Backspace is no answer while the pointing is recorded.
    SetRecording(true);
    SelectionState().recordingForPointing = 1;
    EXPECT_EQ(PointStatusAnswer(3), std::nullopt);
    SetRecording(false);

    // Outside the waits nothing is put; a point wait of another family takes the status as is.
    NoticePointStatusChanged(1);
    NoticeRectStatusChanged(1);
    EXPECT_TRUE(host_->log.empty());
    SelectionState().parbFunctionMode = parb_mode::kPointSelection;
    NoticePointStatusChanged(2);
    NoticePointStatusChanged(9);
    SelectionState().parbFunctionMode = parb_mode::kForeignPointWait;
    NoticePointStatusChanged(9);
    SelectionState().parbFunctionMode = parb_mode::kRectSelection;
    NoticeRectStatusChanged(5);
    NoticeRectStatusChanged(1);
    // Five notices leave three lines. In point selection 2 is put and 9 is dropped, the foreign
    // wait passes 9 through unchanged, and in rectangle selection 5 is dropped and 1 is put.
    EXPECT_EQ(host_->log, (Log{u"REVOLVE 2", u"REVOLVE 9", u"REVOLVE 1"}));
    EXPECT_EQ(SelectionState().rectUI, 1);
}

TEST_F(PointSelectionTest, APointQueryWaitsInPointModeAndEndsWithTheAnswer) {
    struct Case {
        int32_t executePointMode;
        int32_t backspaceEnabled;
        std::vector<int32_t> waits;
        int32_t answer;
        int waited;
    };
    // The cancelled case has to stay last, because the checks after the loop read the query result
    // and the procedure log it leaves behind.
    const Case cases[] = {
        {1, 0, {1}, 1, 1},       // fixed
        {1, 0, {2}, 2, 1},       // fixed with another to follow
        {2, 0, {}, 1, 0},        // the cursor's place, no wait
        {1, 0, {100, 1}, 1, 2},  // Backspace not wanted: waits again
        {1, 1, {100}, 100, 1},   // Backspace wanted
        {1, 0, {0}, 0, 1},       // cancelled
    };
    for (const Case& c : cases) {
        host_->log.clear();
        // Answers are given out in order: with {100, 1} the first wait returns 100, which is not
        // wanted here, and the second returns 1, so two waits are counted.
        host_->waitAnswers.assign(c.waits.begin(), c.waits.end());
        PointQuery query;
        query.executePointMode = c.executePointMode;
        query.backspaceEnabled = c.backspaceEnabled;
        EXPECT_EQ(WaitForPoint(query), c.answer) << c.waits.size() << " " << c.answer;
        EXPECT_EQ(Waits(), c.waited) << c.answer;
        EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
        // Holds for execute-point mode 2 as well: the point mode is switched on and off even
        // though no wait takes place.
        EXPECT_TRUE(Logged(u"POINTMODE 1"));
        // Being the last line shows that the mode is switched off after everything else the query
        // does.
        EXPECT_EQ(host_->log.back(), u"POINTMODE 0");
    }
    EXPECT_EQ(QueryResult(), 1);  // the cancel is kept for macros
    EXPECT_EQ(ProcedureLog().back(), u"grayout -205");

    // The user's execute-point setting decides when the query does not.
    SetSettingAnswer(1);
    host_->log.clear();
    host_->waitAnswers = {1};
    // The default query names no execute-point mode, so the setting answer 1 is what makes it
    // wait.
    EXPECT_EQ(WaitForPoint(PointQuery{}), 1);
    EXPECT_EQ(Waits(), 1);
    // Put back here because the fixture's destructor does not touch the setting answer, and a
    // later test would otherwise start with 1.
    SetSettingAnswer(0);
}

TEST_F(PointSelectionTest, AWaitThatFailsLeavesNoSelectionModeBehind) {
    // Neither the library nor the document stays in the mode, so no later notice answers a wait
    // that is over.
    host_->waitFails = true;
    PointQuery query;
    query.executePointMode = 1;
    // The error has to reach the caller, and the mode has to be back to normal by the time it
    // does.
    EXPECT_THROW(WaitForPoint(query), kelto::CMacroException);
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    EXPECT_EQ(host_->log.back(), u"POINTMODE 0");

    host_->log.clear();
    RangeQuery ranges;
    ranges.startPointMode = 1;
    EXPECT_THROW(PluralRangeCore(ranges), kelto::CMacroException);
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    EXPECT_TRUE(Logged(u"RANGEMODE 0"));
    host_->waitFails = false;
    NoticeRangeStatusChanged(1);
    NoticePointStatusChanged(1);
    EXPECT_FALSE(Logged(u"REVOLVE 1"));
}

TEST_F(PointSelectionTest, TheGuidanceShowsUnlessItIsTheBlankMark) {
    PointQuery query;
    query.executePointMode = 1;
    host_->waitAnswers = {1};
    WaitForPoint(query);
    EXPECT_TRUE(Logged(std::u16string(u"SHOWSLOT Guidance ") + kDefaultPointGuidance));
    // The query gave no guidance of its own, so the default text is shown, and it remains in the
    // state after the query ends.
    EXPECT_EQ(SelectionState().pointMessage, kDefaultPointGuidance);

    host_->log.clear();
    query.guidance = kNoPointGuidance;
    host_->waitAnswers = {1};
    WaitForPoint(query);
    // Tests the prefix rather than one text, so guidance with any wording fails the check.
    EXPECT_FALSE(std::any_of(host_->log.begin(), host_->log.end(),
                             [](const std::u16string& line) { return line.starts_with(u"SHOWSLOT Guidance"); }));
}

TEST_F(PointSelectionTest, APointTheControlRefusesIsShownAndEndsTheQuery) {
    // The kind is tested only when it is above 0 (or an array).
    host_->executableError = 0x1010101;
    host_->waitAnswers = {1};
    PointQuery query;
    query.executePointMode = 1;
    EXPECT_EQ(WaitForPoint(query), 1);

    // Refused: the message shown, its button (not "choose again") cancels.
    CMacroValue kind;
    kind.SetLong(501);
    // The query keeps only a pointer, so kind has to outlive the WaitForPoint call.
    query.commandType = &kind;
    host_->waitAnswers = {1};
    ProcedureLog().clear();
    // The same wait answer of 1 now ends in 0, since the refused point is turned into a cancel.
    EXPECT_EQ(WaitForPoint(query), 0);
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, 0x1010101);

    // The range and edit checks show their refusals only when asked to.
    messages->shown.clear();
    // The code is returned whether or not the message is shown, so a caller can check quietly and
    // still learn the reason.
    EXPECT_EQ(CheckEditExecutable(501, 0), 0x1010101);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(CheckRange(501, 1, 1), 0x1010101);
    EXPECT_FALSE(messages->shown.empty());
}

// Runs an accessor with the values given, each passed by reference; its result.
template <size_t N>
void CallAccessor(void (*procedure)(CMacroArgs&, CMacroValue&), const std::array<CMacroValue*, N>& values,
                  CMacroValue& result) {
    std::array<kelto::CMacroArgSpec, N> specs;
    std::array<const kelto::CMacroArgSpec*, N> list;
    // The specs refer to the caller's values and the list points into specs, so both arrays must
    // stay in place until SetFromSpecs has run. With N of 0 the loop does nothing and the
    // procedure gets no arguments.
    for (size_t k = 0; k < N; ++k) list[k] = &specs[k].SetValueRef(values[k]);
    CMacroArgs args(static_cast<uint16_t>(N));
    args.SetFromSpecs(list);
    // The tests reuse one result for many calls. Without this, a getter that writes nothing would
    // seem to return the previous answer instead of an empty value.
    result.Clear();
    procedure(args, result);
}

TEST_F(PointSelectionTest, TheRectangleStateKeepsWhatItIsGiven) {
    CMacroValue result;
    CallAccessor<0>(GetRectInfoProcedure, {}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));

    // One array sets kind and width; two arguments clear them.
    CMacroValue info;
    info.MakeArray();
    // The keys count from 1: the kind goes under 1 and the width under 2.
    info.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(2);
    info.GetArray()->Slot(kelto::MacroArray::Key{2}).SetDouble(12.5);
    CallAccessor<1>(SetRectInfoProcedure, {&info}, result);
    CallAccessor<0>(GetRectInfoProcedure, {}, result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(result.GetArray()->Find(kelto::MacroArray::Key{1})->ToLong(), 2);
    EXPECT_DOUBLE_EQ(result.GetArray()->Find(kelto::MacroArray::Key{2})->ToDouble(), 12.5);
    CMacroValue kind;
    kind.SetLong(2);
    CMacroValue width;
    width.SetDouble(12.5);
    // These are the same values, 2 and 12.5, that were kept when they came in one array, so it is
    // the form of the call and not its content that clears the state.
    CallAccessor<2>(SetRectInfoProcedure, {&kind, &width}, result);
    CallAccessor<0>(GetRectInfoProcedure, {}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));

    // The width manager is held until Nothing replaces it; the standard width reads as a double.
    CMacroValue object;
    object.SetObject(hostPart_.Get(), kelto::macro_ref::kAddRef);
    CallAccessor<1>(SetRectObjectProcedure, {&object}, result);
    CallAccessor<0>(GetRectObjectProcedure, {}, result);
    EXPECT_EQ(result.GetObject(), static_cast<plat::IUnknown*>(hostPart_.Get()));
    object.Clear();
    // This makes an object value that holds nothing, which is not the same as the empty value
    // Clear leaves.
    object.SetObject(nullptr, kelto::macro_ref::kAddRef);
    CallAccessor<1>(SetRectObjectProcedure, {&object}, result);
    EXPECT_FALSE(SelectionState().rectObject);
    CMacroValue size;
    size.SetLong(360);
    // Given as the integer 360 and read back as the double 360.0, so the type changes on the way
    // through.
    CallAccessor<1>(SetStdRectSizeProcedure, {&size}, result);
    CallAccessor<0>(GetStdRectSizeProcedure, {}, result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kDouble);
    EXPECT_DOUBLE_EQ(result.ToDouble(), 360.0);
}

TEST_F(PointSelectionTest, SuspendedSelectionsResumeWithTheirUnitAndCursorType) {
    SelectionState().startRangeUnit = 3;
    // Set by hand in place of a running range selection; suspending and resuming need only the
    // mode and the start unit.
    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    SuspendRangeMode();
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    // Stands for a unit changed while the selection is suspended. The resume must bring back 3
    // from startRangeUnit and not keep this 1.
    host_->unitRange = 1;
    ResumeRangeMode();
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kRangeSelection);
    EXPECT_EQ(host_->unitRange, 3);
    // The unit is restored before the range mode is switched on again, so the selection never runs
    // in the wrong unit.
    EXPECT_EQ(host_->log, (Log{u"RANGEMODE 0", u"UNITRANGE 3", u"RANGEMODE 1"}));

    host_->log.clear();
    host_->cursorType = 4;
    host_->waitAnswers = {1};
    PointQuery query;
    query.executePointMode = 1;
    WaitForPoint(query);
    EXPECT_EQ(SelectionState().savedCursorType, 4);
    host_->log.clear();
    // The query has already ended, so the mode is normal before this call; the suspend still puts
    // POINTMODE 0.
    SuspendPointMode();
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    ResumePointMode();
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kPointSelection);
    // As with ranges, the saved setting goes back before the mode is switched on.
    EXPECT_EQ(host_->log, (Log{u"POINTMODE 0", u"TYPE 4", u"POINTMODE 1"}));
}

}  // namespace
}  // namespace klib::test
