// The cursor on the caret's line (see caret_line_cursor.h).

#include "control/automation/document/caret_line_cursor.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

CCaretLineCursor::CCaretLineCursor(CEditPublic& root) : cursor_(root.GetLayoutState()) {
    root.GetCaret().CopyPos(position_);
    placed_ = position_.Line >= 0 && cursor_.SelectText(position_.TextId) != 0 &&
              cursor_.SeekPara(position_.Line) == position_.Line;
}

}  // namespace vlk
