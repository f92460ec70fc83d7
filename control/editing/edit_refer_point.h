#pragma once
// The reference point: a place the user marked at the caret as the target of what is inserted
// next: the numbering a numbering reference names (IEdit PointReferNumbering), the place a page
// reference names (PointReferPage) or the point a variable space reaches (PointForVariableSpace).
// The edit root object keeps the one of the document; the IReferPoint automation object shares
// it, and keeps working on it after the document has let it go.

#include <cstdint>

#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;

struct CEditReferPoint {
    // What the point was marked for.
    static constexpr int32_t kNumbering = 1;
    static constexpr int32_t kPage = 2;
    static constexpr int32_t kVariableSpace = 3;
    // The refusal of a command that needs a point of a kind none was marked for.
    static constexpr int32_t kNoneMarked = 0x0101000A;

    int32_t type = 0;
    // The caret's place as it was marked.
    CTextPos position;
    // kNumbering: the link id of the numbering named (edits elsewhere cannot make it stale).
    int16_t numbering = -1;
    // kPage: the body character the point stands at.
    int32_t charIndex = -1;
    // IReferPoint's Numbering: the named numbering's level + 1 when marked, or what was put.
    int32_t numberingValue = 0;
};

// Page, row and column of the point, each counted from 1 as ICursor counts the caret's: the row
// is the line counted on its page in the body text, the column the item of the line.
struct CReferPointPlace {
    int32_t page = 0;
    int32_t row = 0;
    int32_t column = 0;
};

// Where the point stands now: its place made again from its text and character index (the text
// may have changed since it was marked), else the place as it was marked.
CTextPos CurrentReferPosition(CEditPublic& edit, const CEditReferPoint& point);
CReferPointPlace PlaceOfReferPoint(CEditPublic& edit, const CEditReferPoint& point);

}  // namespace vlk
