// The line flow's step for one footnote reference: the layout cursor, standing on the box that
// received the reference's line, asks the manager to place the footnote and follows what the
// placement asks of the flow.

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CALayoutCursor::PlaceFootnoteReference(int32_t id, int32_t line, int32_t position) {
    // The footnote is numbered on the page of its reference; a reference line moved to the next
    // page is reported again from there.
    manager_.NoteFootnoteReferencePage(id, page_, position);
    // Footnotes wait for one before them that is not placed yet.
    if (manager_.pendingValue_ == 1 || box_ == nullptr) return 1;
    CALayoutObject* box = box_;
    line_ = line;
    if (manager_.restartCode_ == 5 || manager_.restartCode_ == 6) manager_.restartRequest_ = 0;
    const int result = manager_.PlaceFootnote(id, page_, line, position, box);
    // The page root may have become shorter by the footnote block: the box's room follows.
    if (box_ == box && kit_ != nullptr) (void)MeasureBox();
    switch (result) {
        case 0:
        case 1:
            // The lines up to the reference stand above the block; the lines after it are
            // tested against the shorter room.
            manager_.placementMode_ = 0;
            return 1;
        case 2:
        case 5:
            // The reference line goes to the next page; the box ends before it.
            manager_.placementIndex_ = -1;
            manager_.placementMode_ = 0;
            if (box_ != box || box->GetFirstLine() == line) return 1;
            BoxFull(0);
            return 0;
        default:
            // A footnote that cannot be placed leaves its reference line where it stands.
            return 1;
    }
}

}  // namespace vlk
