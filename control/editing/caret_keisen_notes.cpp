// The caret told of changes to a line of a ruled-line table that leave the text's length as it
// was: the cell texts may stand elsewhere, so a caret on that line finds its item again.

#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

constexpr uint16_t kAlignmentKey = 36;

}  // namespace

void CEditCaret::NoteKeisenLineChanged(CParaCursor& cursor, int32_t line) {
    if (line < 0 || position_.Line != line || cursor.GetAreaLayout() == nullptr) return;
    if (cursor.GetTextAccess().GetAreaLayout(position_.TextId) != cursor.GetAreaLayout()) return;
    if (cursor.GetTable().IsKeisenPara(line) == 0) return;
    SetState2Bits(caret_state2::kStale);
}

void CEditCaret::NoteParaAttrChanged(CParaCursor& cursor, int32_t line, uint16_t key) {
    if (key == kAlignmentKey) NoteKeisenLineChanged(cursor, line);
}

}  // namespace vlk
