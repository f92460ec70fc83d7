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
// Aligns the text between half positions first..end in every line from lastLine (not beyond the
// text's last line) down to firstLine, then lays the changed lines out again. 1 with highest =
// the highest line changed (-1 when nothing changed); 0 when the aligner cannot be made or a
// line cannot be bound (the lines handled before keep their changes).
[[nodiscard]] int AlignColumnText(CStyleParaCursorEx& cursor, int32_t mode, int32_t firstLine, int32_t lastLine,
                                  int32_t first, int32_t end, int32_t& highest);

}  // namespace vlk
