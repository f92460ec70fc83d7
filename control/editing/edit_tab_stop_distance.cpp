// IEdit's NextTabStopDistance: how far the next tab stop of the caret's paragraph lies from the
// caret, in layout units × 0.01.

#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

void CEditPublic::GetNextTabStopDistance(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    constexpr double kAutomationUnit = 0.01;
    CEditCaret& caret = GetCaret();
    // Only a text caret stands on an item of a text line.
    if (caret.GetCaretKind() != 0 || GetEditCursor().PrepareCaret(caret) == 0) return;
    const CTextPos& position = caret.GetPosition();
    CParaCursor& cursor = caret.GetCursor();
    if (cursor.SelectText(static_cast<uint16_t>(position.TextId)) == 0 || cursor.SeekPara(position.Line) != position.Line) {
        return;
    }
    CALayoutPoint origin;
    if (cursor.GetLineOrigin(position.Item, origin, false) == 0) return;
    const AreaContextPtr context =
        cursor.MakeParaContext(cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage(), position.Line, -1);
    if (context == nullptr) return;
    const int32_t stop = context->NextTabStop(origin.X);
    if (stop < origin.X) return;
    result.SetDouble(static_cast<double>(stop - origin.X) * kAutomationUnit);
}

}  // namespace vlk
