// The outline-rank members of the current-paragraph object, each through one rank operation.

#include "control/automation/document/current_paragraph.h"
#include "control/editing/rank_op.h"

namespace vlk {

void CCurrentParagraph::GetRank(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).GetRank().value_or(0));
}

void CCurrentParagraph::PutRank(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A refused rank changes nothing.
    static_cast<void>(CRankOp(control_).SetRank(args.GetItem(0)->ToLong()));
}

void CCurrentParagraph::RankUp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).RankUp());
}

void CCurrentParagraph::RankDown(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CRankOp(control_).RankDown());
}

}  // namespace vlk
