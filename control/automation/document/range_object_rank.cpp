// The range object's outline-rank members: each stores an undo step and runs one rank operation
// on the range's paragraphs.

#include "control/automation/document/range_object.h"

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/rank_op.h"

namespace vlk {

namespace {

constexpr int32_t kRankRefused = -1;

}  // namespace

int32_t CRangeObject::RunRankOperation(int (CRankOp::*operation)(const CRangeUnit&, int32_t), int32_t value) {
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CRankOp op(control_);
    return (op.*operation)(*range_, value) == 1 ? 0 : kRankRefused;
}

void CRangeObject::Rank(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    result.SetLong(RunRankOperation(&CRankOp::SetRangeRank, args.GetItem(0)->ToLong()));
}

void CRangeObject::RankShift(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    result.SetLong(RunRankOperation(&CRankOp::ShiftRangeRank, args.GetItem(0)->ToLong()));
}

}  // namespace vlk
