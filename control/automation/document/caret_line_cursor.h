#pragma once
// A line cursor made current on the caret's line, for the members that answer what stands at
// the caret at the moment of the call: it copies the caret's position and keeps no link to it.

#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;

class CCaretLineCursor {
public:
    // Selects the caret's text and makes the caret's line current.
    explicit CCaretLineCursor(CEditPublic& root);
    CCaretLineCursor(const CCaretLineCursor&) = delete;
    CCaretLineCursor& operator=(const CCaretLineCursor&) = delete;

    // Whether the caret's text and line were reached; the cursor answers nothing otherwise.
    bool IsPlaced() const { return placed_; }
    CParaCursor& Cursor() { return cursor_; }
    // The caret's position when the cursor was made.
    const CTextPos& Position() const { return position_; }

private:
    CTextPos position_;
    CParaCursor cursor_;
    bool placed_ = false;
};

}  // namespace vlk
