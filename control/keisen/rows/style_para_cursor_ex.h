#pragma once
// The cell text alignment of the extended style cursor (CStyleParaCursorEx): the cursor's
// ruled-line work object is its column text aligner, made on first use and owned by the cursor.
// The paragraph-attribute command aligns the text of every table cell that a rectangular range
// crosses: left (0), centred (1) or right (2) inside its column.

#include <cstdint>

namespace vlk {

class CKeisenTextAligner;
class CStyleParaCursorEx;

// The cursor's aligner, made and bound on first use; null when that fails.
CKeisenTextAligner* EnsureAligner(CStyleParaCursorEx& cursor);
// Aligns the text between the half positions of the two character positions in every line from
// the end position's line down to the start position's, then lays the changed lines out again.
// 1 with highest = the highest line changed (-1 when nothing changed); 0 when the aligner cannot
// be made or a row cannot be bound (the lines handled before keep their changes).
[[nodiscard]] int AlignColumnText(CStyleParaCursorEx& cursor, int32_t mode, int32_t startPos, int32_t endPos,
                                  int32_t& highest);

}  // namespace vlk
