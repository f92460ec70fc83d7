// IRange WholeLineSpacing: the range's paragraphs spaced so that they fill a total height.

#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/range_text_cursor.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kSpacingNeedsTwoGroups = 0x010110CC;

}  // namespace

void CRangeObject::WholeLineSpacing(CMacroArgs&, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CRangeTextCursor text(*root, *range_);
    if (!text.Ready()) return;
    // The spacing falls between paragraph groups: a range inside one group has none to set.
    CParaTable& table = text.cursor.GetTable();
    if (table.GetGroupFirstPara(range_->GetStartPos().Line) == table.GetGroupLastPara(range_->GetEndPos().Line)) {
        result.SetLong(kSpacingNeedsTwoGroups);
        return;
    }
    // Measuring the groups' extents and spreading the remaining height is not built yet.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace vlk
