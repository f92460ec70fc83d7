// IEdit's GetColumns: how many columns the section that holds the caret's paragraph has.

#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CEditPublic::GetColumns(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Where no count can be read (another function mode than 0 or 1, a caret outside the body
    // text, a paragraph not laid out) the answer is 0.
    int32_t count = 0;
    if (InCommandMode(GetControl()) && GetEditCursor().PrepareCaret(GetCaret()) != 0) {
        CTextPos position;
        GetCaret().CopyPos(position);
        if (position.GetLayoutKey(GetLayoutState()).Kind == layout_kind::kBody) {
            const int32_t columns = GetLayoutManager().GetColumnCountAtLine(position.Line);
            if (columns > 0) count = columns;
        }
    }
    result.SetLong(count);
}

}  // namespace vlk
