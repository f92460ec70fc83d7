#pragma once
// A row copied from a ruled-line table pasted onto a row of a table: the copied row's cells go
// into the target row's cells one by one, each cell's text replacing the text of its cell, from
// the cell that holds the caret when the caret stands in a table row (the same cell of every
// row), else from the cell at the caret's column; the target row keeps its own cells and grid.

#include <cstdint>
#include <vector>

namespace vlk {

class CDocTextStores;
class CEditParaCursor;
class CTextStore;
struct CTransferUnits;

// The texts of the cells of a copied table row's run, in order (cell items, the row's opening
// attribute blocks and its end left out): first the text before the run's first cell item, the
// rest of the cell the band began in, when there is any, then each copied cell's text. Throws CpErrorCode(-7) when the scratch text
// cannot be had or refuses the run.
[[nodiscard]] std::vector<CTransferUnits> CellTextsOfRun(CDocTextStores& stores, const CTransferUnits& run);

// The cell (its place in its row, from 0) of the table row on the line of `at` that holds `at`; a
// place in the row's opening attribute block is in its first cell. -1 when the line is no table
// row or no cell holds `at`.
[[nodiscard]] int32_t CellOfPlace(CEditParaCursor& cursor, CTextStore& text, int32_t at);

// Whether the table row on the line of `at` has, from its cell `cell` on, at least `cells` cells
// (at least one).
[[nodiscard]] bool RowTakesCells(CEditParaCursor& cursor, CTextStore& text, int32_t at, int32_t cell, int32_t cells);

// Replaces the texts of the cells of the table row on the line of `at`, from its cell `cell` on,
// by `cells`, the last cell first, without re-layout. Throws CpErrorCode: -128 when there are no
// cells or the row has too few cells from there, -7 when the text refuses a change.
void PasteRowCells(CEditParaCursor& cursor, CTextStore& text, int32_t at, int32_t cell,
                   const std::vector<CTransferUnits>& cells);

}  // namespace vlk
