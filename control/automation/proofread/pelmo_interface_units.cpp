// The proofreading interface's one-unit edits: the hyphen marks of the focus string go into the
// text and out of it one unit at a time, without relayout (the focus string lays the span out
// once when it applies its marks).

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

// A cursor on the line of the text that holds the position; false when it cannot be had.
bool SeekPosition(CParaCursor& cursor, uint16_t textId, int32_t position) {
    return position >= 0 && cursor.SelectText(textId) != 0 && cursor.SeekCharIndex(position) >= 0;
}

}  // namespace

bool CIPelmoIf::InsertUnit(uint16_t textId, int32_t position, char16_t unit, bool redraw) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (!SeekPosition(cursor, textId, position) || cursor.InsertChars(position, 1, &unit, false) != 1) return false;
    redrawPending_ = redrawPending_ || redraw;
    return true;
}

bool CIPelmoIf::DeleteUnit(uint16_t textId, int32_t position, bool redraw) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (!SeekPosition(cursor, textId, position) || cursor.DeleteChars(position, 1, false) != 1) return false;
    redrawPending_ = redrawPending_ || redraw;
    return true;
}

}  // namespace vlk
