#pragma once
// The paste of a block (a copied box range): each row's run goes into the next display line at
// the caret's column, so that the block keeps its shape; rows below the text's last line get
// lines of their own added at the text's end. The runs are inserted from the last row to the
// first, so that the places found before any insertion stay right, and the text is laid out once.

#include <cstdint>

namespace vlk {

class CEditPublic;
struct CPasteProperty;
struct CTransferUnits;

// Whether the block can go in at the caret's index of text `textId`, row by row from the
// caret's line: 1; -121 when a row's line holds an item of its own (a page or column break)
// rather than text; -128 when a row crosses ruled lines (its cells are not joined with the
// target line's); -100 when the caret's line or a row's line cannot be had.
[[nodiscard]] int32_t CheckBlockInsert(CEditPublic& root, uint16_t textId, int32_t caretIndex,
                                       const CPasteProperty& property);

// Inserts the runs of `copy` (cut by the rows' text lengths, which the caller checked against
// it) into text `textId` from the line and column of `caretIndex`. The index where the first run
// went in. Throws CpErrorCode: -100 when the caret's line or a row's line cannot be had, -7 when
// the text refuses an insertion.
[[nodiscard]] int32_t InsertBlockRows(CEditPublic& root, uint16_t textId, int32_t caretIndex,
                                      const CPasteProperty& property, const CTransferUnits& copy);

}  // namespace vlk
