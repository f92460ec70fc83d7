/*
 * Turns the status numbers of host events into answers and passes them with PutRevolve to the
 * selection that waits for them. Each notice first compares the function mode with its own, so
 * outside its selection it changes nothing. The mappings for ranges and points stand in functions
 * of their own, which return no value when the wait should go on. The position status is taken out
 * before the mapping and goes to the macro recording instead.
 */
#include "library/commands/range_notices.h"

#include "library/commands/host_calls.h"
#include "library/commands/point_selection.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/frame/macro_recording.h"

namespace klib {
namespace {

constexpr int32_t kPositionStatus = 20;
constexpr int32_t kDeleteStatus = 5;
constexpr int32_t kBackspaceStatus = 4;
// Points and ranges number their statuses differently: 3 is Backspace here, but for ranges it
// means that another range follows. The two sets must not be mixed.
constexpr int32_t kPointBackspaceStatus = 3;
constexpr int32_t kMacroFunctionNameKind = 3;

bool InRangeSelection() { return SelectionState().parbFunctionMode == parb_mode::kRangeSelection; }

}  // namespace

void RecordPositionFunction() {
    if (!IsRecording()) return;
    const int32_t command = LongProcedureResult(u"GETCOMMANDID");
    // A negative command number ends here, before the mark, so nothing at all is recorded for it.
    if (command < 0) return;
    RecordMark(record_mark::kDeleteToMark);
    const int32_t function = LongResultOnGlobal(u"KeltoStatus", u"GetMacroFuncNo", kelto::CMacroArgSpec().SetLong(command),
                                                kelto::CMacroArgSpec().SetLong(kMacroFunctionNameKind));
    if (function == 0) return;
    kelto::CMacroValue none;
    RecordStatement(function, none);
}

std::optional<int32_t> RangeStatusAnswer(int32_t status) {
    switch (status) {
        case 0:
        case 7: return kRangeAnswerCancel;
        case 1:
        case 2:
        case 6:
        case 8:
        case 51: return kRangeAnswerFixed;
        case 3: return kRangeAnswerContinue;
        case kBackspaceStatus:
            if (IsRecording()) return std::nullopt;
            return kRangeAnswerBack;
        case kDeleteStatus:
            // Both conditions must hold; otherwise the key gives no answer and the selection keeps
            // waiting.
            if (SelectionState().delKeyEnabled == 1 && LongOnGlobal(u"Document", u"RangeState") == range_state::kStartFixed) {
                return kRangeAnswerDelete;
            }
            return std::nullopt;
        default: return std::nullopt;
    }
}

void NoticeRangeStatusChanged(int32_t status) {
    if (!InRangeSelection()) return;
    if (status == kPositionStatus) {
        RecordPositionFunction();
        return;
    }
    // The test asks whether there is an answer, not whether it differs from zero. Status 7 gives
    // the cancel answer 0, and that 0 must still be sent.
    if (const std::optional<int32_t> answer = RangeStatusAnswer(status)) PutRevolve(*answer);
}

std::optional<int32_t> PointStatusAnswer(int32_t status) {
    switch (status) {
        case 0: return kRangeAnswerCancel;
        case 1: return kRangeAnswerFixed;
        case 2: return kRangeAnswerContinue;
        case kPointBackspaceStatus:
            // Asks about the recording of the pointing, not about recording in general as the
            // range mapping does.
            if (IsRecordingForPointing()) return std::nullopt;
            return kRangeAnswerBack;
        default: return std::nullopt;
    }
}

void NoticePointStatusChanged(int32_t status) {
    const int32_t mode = SelectionState().parbFunctionMode;
    // Comes before the position check, so in this mode status 20 is passed on as 20 and records
    // nothing.
    if (mode == parb_mode::kForeignPointWait) {
        PutRevolve(status);
        return;
    }
    if (mode != parb_mode::kPointSelection) return;
    if (status == kPositionStatus) {
        RecordPositionFunction();
        return;
    }
    if (const std::optional<int32_t> answer = PointStatusAnswer(status)) PutRevolve(*answer);
}

void NoticeRectStatusChanged(int32_t status) {
    if (SelectionState().parbFunctionMode != parb_mode::kRectSelection) return;
    if (status == 0) PutRevolve(kRangeAnswerCancel);
    if (status == 1) {
        // Set before PutRevolve, because that call ends the wait and the selection may read the
        // rectangle state next.
        SelectionState().rectUI = 1;
        PutRevolve(kRangeAnswerFixed);
    }
}

// The code is sent without mapping: F7 puts 307 as the answer.
void FunctionPressForRange(int32_t code) {
    if (InRangeSelection()) PutRevolve(code);
}

void NoticeRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    NoticeRangeStatusChanged(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

void NoticePointStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    NoticePointStatusChanged(LongArgumentAt(args, 0));
}

void NoticeRectStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    NoticeRectStatusChanged(LongArgumentAt(args, 0));
}

void RecordPositionFunctionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { RecordPositionFunction(); }

void FunctionPressForRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    FunctionPressForRange(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

}  // namespace klib
