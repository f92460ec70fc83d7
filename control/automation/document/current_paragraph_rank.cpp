// The outline-rank members of the current-paragraph object, each through one rank operation.
// A change opens an undo step first; a refused one beeps.

#include "control/automation/document/current_paragraph.h"
#include "control/automation/document/current_object_parts.h"
#include "control/editing/rank_op.h"

namespace vlk {

namespace {

// 0 when the step was done, else a beep and -1.
int32_t StepAnswer(CVireonControl& control, int done) {
    if (done != 0) return 0;
    control.Beep();
    return -1;
}

}  // namespace

void CCurrentParagraph::GetRank(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).GetRank().value_or(-1));
}

void CCurrentParagraph::PutRank(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StoreCurrentUndoStep(control_);
    if (CRankOp(control_).SetRank(args.GetPutValue()->ToLong()) == 0) control_.Beep();
}

void CCurrentParagraph::RankUp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StoreCurrentUndoStep(control_);
    result.SetLong(StepAnswer(control_, CRankOp(control_).RankUp()));
}

void CCurrentParagraph::RankDown(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StoreCurrentUndoStep(control_);
    result.SetLong(StepAnswer(control_, CRankOp(control_).RankDown()));
}

}  // namespace vlk
