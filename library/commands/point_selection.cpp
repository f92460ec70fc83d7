/*
 * Lets a command ask for one point and waits until the user fixes it, cancels or goes back.
 * WaitForPoint copies the query into the shared selection state, switches the document to point
 * mode and repeats "PointStart?" while the answer is "again"; PointStart reads that state, waits
 * if needed and has CheckPointError test the point. Mode and state must be set before the first
 * wait, and LeavePointMode undoes the mode on both the normal and the error path. The remaining
 * functions check executability or give macros access to the state.
 */
#include "library/commands/point_selection.h"

#include "library/commands/host_calls.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/status_guidance.h"
#include "library/file/load_services.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kPointGrayout = 205;
constexpr int32_t kChartWindowMode = 11;
constexpr int32_t kChooseAnotherPointButton = 2;
constexpr int32_t kRangeErrorButtons = 2;
constexpr int32_t kEditErrorButtons = 1;

namespace point_record {
constexpr int32_t kCancel = 22;
constexpr int32_t kPointFixed = 1122;
constexpr int32_t kPointWaitBegan = 1123;
}  // namespace point_record

// The query's end, also when an error ends it: the library back in normal editing and the
// document out of point mode (unless a chart took the window), so that no notice answers a wait
// that is over.
void LeavePointMode() {
    SelectionState().parbFunctionMode = parb_mode::kNormal;
    if (WindowFunctionMode() != kChartWindowMode) PutOnGlobal(u"Document", u"PointMode", CMacroArgSpec().SetShort(0));
}

int32_t CursorType() {
    const plat::ComPtr<kelto::CDispatchPart> cursor = ObjectOnGlobal(u"Document", u"Cursor");
    CMacroValue type;
    // A missing cursor or an unreadable type counts as type 0.
    if (!cursor || !GetPropertyByName(*cursor, u"Type", type)) return 0;
    return kelto::Dereferenced(type).ToLong();
}

int32_t RunPointQuery() {
    // Starting with "again" makes the loop run at least once. PointStart sets executePointFlag to
    // 1 before it gives this answer, so the next round waits for the user.
    int32_t answer = kRangeAnswerAgain;
    while (answer == kRangeAnswerAgain) answer = LongProcedureResult(u"PointStart?");
    return answer;
}

}  // namespace

int32_t WaitForPoint(const PointQuery& query) {
    RangeSelectionState& state = SelectionState();
    StartWaitBudget();
    // PointStart is called by name and without arguments, so all it needs from the query has to be
    // in the shared state before the loop starts.
    state.pointMessage = query.guidance;
    state.bsKeyEnabled = query.backspaceEnabled;
    SetCommandType(query.commandType);
    state.recordingForPointing = query.recordPointing;
    if (!query.disableStageName.empty()) SetCursorDisableStage(query.disableStageName);
    // The flag says whether the first round waits: mode 1 gives 1, mode 2 gives 0, and mode 0
    // gives 1 only when the user's setting is 1.
    state.executePointFlag = query.executePointMode == 1   ? 1
                             : query.executePointMode == 2 ? 0
                                                           : (ExecutePointTypeSetting() == 1 ? 1 : 0);
    CallProcedure(u"KeltoBeginOperation", nullptr);
    state.parbFunctionMode = parb_mode::kPointSelection;
    int32_t answer = kRangeAnswerCancel;
    try {
        PutOnGlobal(u"Document", u"PointMode", CMacroArgSpec().SetShort(1));
        state.savedCursorType = CursorType();
        answer = RunPointQuery();
    } catch (...) {
        LeavePointMode();
        throw;
    }
    if (answer == kRangeAnswerCancel) CallProcedure(u"SETXVLQFUNCRESULT", nullptr, CMacroArgSpec().SetLong(1));
    LeavePointMode();
    CallProcedure(u"KeltoEndOperation", nullptr);
    ResetGrayout(kPointGrayout);
    // The stage is cleared with an empty value only if this query set one; otherwise the cursor's
    // stage is left alone.
    if (!query.disableStageName.empty()) {
        CMacroValue none;
        PutOnGlobal(u"Cursor", u"DisableStage", CMacroArgSpec().SetValueRef(&none));
    }
    return answer;
}

int32_t PointStart() {
    RangeSelectionState& state = SelectionState();
    const bool recording = IsRecordingForPointing();
    if (recording) RecordMark(point_record::kPointWaitBegan);
    // With the flag at 0 there is no wait, and the cursor's present place counts as a fixed point.
    int32_t answer = kRangeAnswerFixed;
    if (state.executePointFlag == 1) {
        SetGrayout(kPointGrayout);
        if (state.pointMessage != kNoPointGuidance) ShowGuidance(state.pointMessage);
        answer = ReadRevolve();
        HideGuidance();
    }
    // Backspace ends the query only for a command that enabled it; otherwise the user is asked
    // again. The flag is set so that the next round really waits.
    if (answer == kRangeAnswerBack && state.bsKeyEnabled == 0) {
        state.executePointFlag = 1;
        return kRangeAnswerAgain;
    }
    // Only a fixed point of a command type that is to be tested goes on to the check. Cancel and
    // Backspace are returned as they are.
    bool tested = false;
    if (answer == kRangeAnswerFixed || answer == kRangeAnswerContinue) {
        if (recording) RecordMark(point_record::kPointFixed);
        tested = IsCommandTypeTested();
    } else if (answer == kRangeAnswerCancel && recording) {
        RecordMark(point_record::kCancel);
    }
    if (!tested) return answer;
    const int32_t error = CheckPointError();
    // In mode 2 the first round takes the cursor's place at once. If the edit refuses it and the
    // user picks the button for another point, the flag goes from 0 to 1 and the second round
    // waits.
    if (error == kRangeAnswerAgain) {
        state.executePointFlag = 1;
        return kRangeAnswerAgain;
    }
    // The user has already seen the error, so the caller gets a plain cancel and need not show it
    // again.
    if (error == kRangeAnswerErrorShown) return kRangeAnswerCancel;
    return answer;
}

int32_t CheckPointError() {
    CMacroValue type;
    // The argument goes by reference, so a copy is passed and a write to it cannot change the
    // stored command type.
    type.Copy(kelto::Dereferenced(SelectionState().commandType));
    const int32_t error = LongResultOnGlobal(u"Edit", u"IsExecutable", CMacroArgSpec().SetValueRef(&type));
    if (error == 0) return 0;
    return ShowErrorByCode(error, kEditErrorButtons) == kChooseAnotherPointButton ? kRangeAnswerAgain : kRangeAnswerErrorShown;
}

int32_t CheckRange(int32_t kind, int32_t index, int32_t show) {
    const plat::ComPtr<kelto::CDispatchPart> ranges = GetGlobalObject(u"Ranges");
    // A missing Ranges object, like a missing range below, gives 0, which the caller cannot tell
    // from a range that passed the test.
    if (!ranges) return 0;
    CMacroValue range;
    CallDefaultMember(*ranges, range, CMacroArgSpec().SetLong(index));
    const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(range);
    if (!object) return 0;
    CMacroValue result;
    static_cast<void>(CallMethodByName(*object, u"IsExecutable", &result, CMacroArgSpec().SetLong(kind)));
    const int32_t error = kelto::Dereferenced(result).ToLong();
    if (error != 0 && show != 0) ShowErrorByCode(error, kRangeErrorButtons);
    return error;
}

int32_t CheckEditExecutable(int32_t kind, int32_t show) {
    // The raw error code is returned even when the box was shown; unlike CheckPointError, the
    // button pressed has no effect on the result.
    const int32_t error = LongResultOnGlobal(u"Edit", u"IsExecutable", CMacroArgSpec().SetLong(kind));
    if (error != 0 && show != 0) ShowErrorByCode(error, kEditErrorButtons);
    return error;
}

// The bitwise test looks at the lowest bit: a recordPointing of 1 or 3 records while a recording
// runs, 0 or 2 does not.
bool IsRecordingForPointing() { return ((IsRecording() ? 1 : 0) & SelectionState().recordingForPointing) != 0; }

void PointQueryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // An empty argument counts as not given, so the PointQuery default or the default passed to
    // number() holds. Argument 5, for one, becomes 1 when empty, but an explicit 0 stays 0.
    const auto given = [&](uint32_t k) -> const CMacroValue* {
        const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
        return kelto::IsEmptyValue(value) ? nullptr : &value;
    };
    const auto number = [&](uint32_t k, int32_t absent) {
        const CMacroValue* value = given(k);
        return value ? value->ToLong() : absent;
    };
    PointQuery query;
    if (const CMacroValue* guidance = given(0)) query.guidance = TextOf(*guidance);
    query.executePointMode = number(1, 0);
    query.backspaceEnabled = number(2, 0);
    // Points into the macro arguments, which outlive the query because WaitForPoint returns before
    // this procedure does.
    query.commandType = given(3);
    if (const CMacroValue* name = given(4)) query.disableStageName = TextOf(*name);
    query.recordPointing = number(5, 1);
    result.SetLong(WaitForPoint(query));
}

void PointStartQProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(PointStart()); }
void CheckPointErrorProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(CheckPointError()); }

void CheckRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(CheckRange(LongArgumentAt(args, 0), LongArgumentAt(args, 1), LongArgumentAt(args, 2)));
}

void GetPointMessageProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, SelectionState().pointMessage);
}
void GetExecutePointFlagProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(SelectionState().executePointFlag);
}
void SetExecutePointFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Read at the start of the next PointStart; a wait already running is not affected.
    SelectionState().executePointFlag = LongArgumentAt(args, 0);
}
void GetBSKeyEnabledProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(SelectionState().bsKeyEnabled);
}
void IsRecordingForPointingProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(IsRecordingForPointing() ? 1 : 0);
}

}  // namespace klib
