#include "library/commands/range_notices.h"

#include "library/commands/host_calls.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/file/macro_recording.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

constexpr int32_t kPositionStatus = 20;
constexpr int32_t kDeleteStatus = 5;
constexpr int32_t kBackspaceStatus = 4;

bool InRangeSelection() { return SelectionState().parbFunctionMode == parb_mode::kRangeSelection; }

// The recorder is not built; without a recording there is nothing to record.
void RecordPosition() {
    if (IsRecording()) RaiseNotBuilt();
}

}  // namespace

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
        RecordPosition();
        return;
    }
    if (const std::optional<int32_t> answer = RangeStatusAnswer(status)) PutRevolve(*answer);
}

void FunctionPressForRange(int32_t code) {
    if (InRangeSelection()) PutRevolve(code);
}

void NoticeRangeStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    NoticeRangeStatusChanged(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

void FunctionPressForRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    FunctionPressForRange(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

}  // namespace klib
