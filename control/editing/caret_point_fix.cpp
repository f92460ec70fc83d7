// ICursor PointFix: fixing the caret's place for the next field command.

#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

void CEditCaret::CallPointFix(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTextPos position;
    CopyPos(position);
    result.SetBool(root_.GetRanges().AddCommandPoint(position) ? 1 : 0);
}

}  // namespace vlk
