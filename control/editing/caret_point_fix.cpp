// ICursor PointFix, fixing the caret's place for the next field command, and the jumps from the
// field at the caret's place to its partner.

#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

void CEditCaret::CallPointFix(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CTextPos position;
    CopyPos(position);
    result.SetBool(root_.GetRanges().AddCommandPoint(position) ? 1 : 0);
}

void CEditCaret::CallJumpFromField(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    IEditFieldCommands* commands = root_.DocumentSite().FieldCommands();
    CTextPos position;
    CopyPos(position);
    result.SetBool(commands != nullptr && commands->JumpFromField(root_, position) != 0 ? 1 : 0);
}

}  // namespace vlk
