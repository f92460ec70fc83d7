#pragma once
// The paste of a block (a copied box range): each row's run goes into the next display line at
// the caret's column, so that the block keeps its shape. The body text gets lines of its own
// added at its end for the rows below its last line. A row copied from a ruled-line table goes
// into a line of text padded first with blanks up to the caret's column, the run's own column
// text and cell items left out, so that the row's characters never bring a table grid or cells
// into the line; onto a table row it goes cell by cell into the row's own cells (block_cells.h).
// The runs are inserted from the last row to the first, so that the places found
// before any insertion stay right, and the text is laid out once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CDocTextStores;
class CEditPublic;
struct CPasteProperty;
struct CPastePropertyRow;
struct CTransferUnits;

// Whether the block can go in at the caret's index of text `textId`, row by row from the
// caret's line; the first failure, in row order: -121 a row's line holds an item of its own (a
// page or column break) rather than text; -120 a row's line holds another number of columns than
// the previous row's; -122 a row of text would split the cells of a ruled-line row; -124 the
// caret's column lies past a row's line end, a text other than the body has too few lines for
// the rows, or the first row's line cannot hold the whole block width; for rows copied from a
// ruled-line table: -128 a target table row with no cell at the caret's column, -127 a
// row whose edge rule would fall off the line's start or end, -125 a line that a field of kind
// 17, 65 or 66 opens and the row would cut. -100 when the caret's line or a
// row's line cannot be had.
[[nodiscard]] int32_t CheckBlockInsert(CEditPublic& root, uint16_t textId, int32_t caretIndex,
                                       const CPasteProperty& property);

// Where a row's run goes.
struct CBlockRecord {
    const CPastePropertyRow* row = nullptr;
    size_t runOffset = 0;  // the run's place in the transfer text
    int32_t at = 0;        // the index of the target text where the run goes
    int32_t pad = 0;       // blanks that bring a short line of text up to the block's column first
    int32_t cell = -1;     // onto a table row: the first cell the row's cells go into (-1: at the column)
};

// Makes the target lines ready for the checked block at `caretIndex` of text `textId`: paragraph
// ends at the text's end for the rows past its last line, laid out at once. Throws CpErrorCode:
// -100 the caret's line cannot be had or the text cannot be laid out, -7 the text refuses the
// paragraph ends.
void PrepareBlockLines(CEditPublic& root, uint16_t textId, int32_t caretIndex, const CPasteProperty& property);

// Where every row of the block at `caretIndex` goes once its lines exist (PrepareBlockLines): its
// place at the caret's column of its line, and for a row copied from a ruled-line table the
// blanks that bring a shorter line of text up to that column, or onto a table row the first cell
// it fills. The runs go in from the last row to the first, so that no place found here moves
// before its run goes in. Throws CpErrorCode(-100) when the caret's line or a row's line cannot
// be had.
[[nodiscard]] std::vector<CBlockRecord> ComputeBlockSpans(CEditPublic& root, uint16_t textId, int32_t caretIndex,
                                                          const CPasteProperty& property);

// Inserts the runs of `copy` (cut by the rows' text lengths, which the caller checked against
// it) at the places ComputeBlockSpans found, from the last row to the first, and lays the text
// out once. A run's trailing break code is dropped (a row is part of one line); the run of a row
// copied from a ruled-line table first has its column text (JoinAttributeBlocks) and its cell
// items taken out, or goes cell by cell onto a table row. The index where the first run went in. Throws
// CpErrorCode: -100 when the text cannot be laid out, -7 when it refuses an insertion, -128 when
// a table row has fewer cells from the caret's column than the copied row.
[[nodiscard]] int32_t InsertBlockLines(CEditPublic& root, uint16_t textId, const std::vector<CBlockRecord>& records,
                                       const CTransferUnits& copy);

// Takes the column text (key 144) out of the attribute block that opens `run`, and the block
// itself when nothing else is left in it, so that the target line's own column text governs the
// run: the change of the run's length (0 or negative). A run without such a block is left as it
// is. Throws CpErrorCode(-7) when the scratch text cannot be had or refuses the run.
[[nodiscard]] int32_t JoinAttributeBlocks(CDocTextStores& stores, CTransferUnits& run);

}  // namespace vlk
