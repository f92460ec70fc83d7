// The caret's move into another text by its id (see edit_caret.h).

#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"

namespace vlk {

uint32_t CEditCaret::GoToText(uint16_t textId) {
    if (textId == position_.TextId) return 0;
    const uint16_t own = position_.TextId;
    position_.TextId = textId;
    if (GetCursor().SelectText(textId) == 0) {
        // The old id returns before SeekCaretPara, which follows the caret's position.
        position_.TextId = own;
        static_cast<void>(SeekCaretPara());
        return kNoSuchText;
    }
    if (MoveTo(0, 0, -1, -1, 0, 1) == 0) {
        // The cursor already stands in the new text here, so the old one must be selected again
        // before its paragraph is sought.
        position_.TextId = own;
        static_cast<void>(GetCursor().SelectText(own));
        static_cast<void>(SeekCaretPara());
        return kTextNotEnterable;
    }
    return 0;
}

}  // namespace vlk
