// The cell items of the grid's row: finding the start of the cells, and moving cell boundaries
// when columns are widened, removed or moved (each pass walks the cells from the last to the
// first, so that an edit never moves the items still to be visited).

#include <algorithm>
#include <limits>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kFrameAnchorKind = 48;
// GetCellsStart steps over a frame anchor by exactly this many store positions, so a wrong value
// would leave it in the middle of an item.
constexpr int32_t kFrameAnchorLength = 27;
constexpr uint16_t kUnsetAlign = 255;

// Cell values are stored in 16 bits, so the range is cut before the cast and cannot wrap: -1
// becomes 0 and 40000 becomes 32767.
uint16_t ToCellValue(int32_t x) { return static_cast<uint16_t>(std::clamp<int32_t>(x, 0, std::numeric_limits<int16_t>::max())); }

// A cell with both values 0 is the placeholder that KeepACell inserts; the widening and boundary
// passes fill or replace it when a real range arrives.
bool IsEmptyCell(const KeisenCellHeader& header) { return header.First == 0 && header.End == 0; }

}  // namespace

// Returns the position one past the row's last character. The -1 given for a missing cursor, row
// or table entry makes LoadRowCells fail its span test.
int32_t CKeisenLineGrid::RowEnd() const {
    if (cursor_ == nullptr || row_ < 0) return -1;
    CParaTable& table = cursor_->GetTable();
    const int32_t start = table.GetParaStart(row_);
    const int32_t length = table.GetParaLength(row_);
    return start < 0 || length < 0 ? -1 : start + length;
}

// The cells are a snapshot whose item positions date from this load. After a pass has inserted or
// removed items, callers load again instead of reusing the old positions.
int CKeisenLineGrid::LoadRowCells(CKeisenRowCells& cells) {
    CTextStore* store = RowStore();
    const int32_t end = RowEnd();
    if (store == nullptr || firstChar_ < 0 || end < firstChar_) {
        cells.Clear();
        error_ = kErrorSpan;
        return 0;
    }
    return cells.Load(*store, firstChar_, end);
}

// Skips the attribute block that may open the row. Where no block attaches at firstChar_, the text
// begins at firstChar_ itself.
int32_t CKeisenLineGrid::GetTextStart() {
    CTextStore* store = RowStore();
    if (store == nullptr || firstChar_ < 0) {
        error_ = kErrorSpan;
        return -1;
    }
    CAttrBlock block(store);
    return block.Attach(firstChar_) != 0 ? firstChar_ + block.Length() : firstChar_;
}

// Moves the shared cursor to the row, because the IsKeisenPara test that follows names no row. A
// row that passes this test starts its cells at firstChar_, with neither block nor anchors
// skipped.
int32_t CKeisenLineGrid::GetCellsStart() {
    if (cursor_ == nullptr || row_ < 0 || cursor_->SeekPara(row_) != row_) {
        error_ = kErrorSpan;
        return -1;
    }
    if (cursor_->IsKeisenPara() != 0) return firstChar_;
    int32_t pos = GetTextStart();
    CTextFieldAccess* fields = cursor_->GetTextAccessor() != nullptr ? cursor_->GetTextAccessor()->GetFieldAccess() : nullptr;
    const CDocFrameTable* frames = cursor_->GetState().GetLayoutManager().GetFrameTable();
    const int32_t end = RowEnd();
    // The anchors of frames that open the row come before its cells.
    while (pos >= 0 && pos < end && fields != nullptr && fields->GetFieldKind(pos) == kFrameAnchorKind) {
        const int32_t frame = cursor_->AnchoredFrameAt(pos);
        // An anchor without a frame, or with a frame of type 0, ends the run and counts as part of
        // the cells.
        if (frame < 0 || frames == nullptr || frames->GetFrameType(frame) == 0) break;
        // Two anchors in front of the cells take a start of 100 to 127 and then to 154.
        pos += kFrameAnchorLength;
    }
    return pos;
}

// A count of zero or less returns 0 without setting error_, while a failed deletion returns 0 and
// sets it.
int32_t CKeisenLineGrid::DeleteText(int32_t position, int32_t n) {
    if (n <= 0) return 0;
    const int32_t deleted = cursor_ != nullptr ? cursor_->DeleteChars(position, n, false) : 0;
    if (deleted <= 0) {
        error_ = kErrorText;
        return 0;
    }
    return deleted;
}

// Returns the length of the new item in store positions, or 0 on failure. kHasText is stripped
// whatever the caller passes.
int CKeisenLineGrid::InsertCell(int32_t pos, int32_t first, int32_t end, uint16_t align, uint16_t flags) {
    CTextStore* store = RowStore();
    CCode48Item items(store);
    const int32_t length = store != nullptr ? items.Insert(pos, ToCellValue(first), ToCellValue(end), align,
                                                           static_cast<uint16_t>(flags & ~CCode48Item::kHasText), 0, nullptr, nullptr)
                                            : 0;
    if (length <= 0) {
        error_ = kErrorText;
        return 0;
    }
    // cursor_ needs no test here: a positive length implies a store, and RowStore gives none
    // without a cursor.
    cursor_->NoteInserted(pos, row_, length);
    return length;
}

// Rewrites the two values in place. The item keeps its length, so positions in a loaded snapshot
// stay valid, unlike after RemoveCell or InsertCell.
int CKeisenLineGrid::SetCellRange(const KeisenRowCell& cell, int32_t first, int32_t end) {
    CCode48Item items(RowStore());
    if (items.SetValue1(cell.ItemPos, ToCellValue(first)) == 0 || items.SetValue2(cell.ItemPos, ToCellValue(end)) == 0) {
        error_ = kErrorText;
        return 0;
    }
    cursor_->NoteOverwritten(cell.ItemPos, row_, 0);
    return 1;
}

// Deletes the item together with its text; index must be valid, since the cell is dereferenced
// untested. For a last cell with ItemPos 40, TextStart 60 and TextEnd 75, positions 40 to 73 go
// and the break at 74 stays. The max with TextStart lets an empty cell's item still go as a whole.
int CKeisenLineGrid::RemoveCell(const CKeisenRowCells& cells, int32_t index) {
    const KeisenRowCell& cell = *cells.GetCell(index);
    // The last cell keeps the row's break.
    const int32_t end = index + 1 < cells.GetCount() ? cell.TextEnd : std::max(cell.TextEnd - 1, cell.TextStart);
    return DeleteText(cell.ItemPos, end - cell.ItemPos) > 0 ? 1 : 0;
}

// Used as the insert position for a cell that goes after the others, so that it lands in front of
// the row's last character.
int32_t CKeisenLineGrid::RowLastChar() const { return std::max(RowEnd() - 1, firstChar_); }

// Run at the end of passes that may have removed all the cells; it puts a 0-0 placeholder at the
// start of the cells so that the row is not left without one.
int CKeisenLineGrid::KeepACell() {
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0) return 0;
    if (cells.GetCount() > 0) return 1;
    const int32_t start = GetCellsStart();
    return start >= 0 && InsertCell(start, 0, 0, kUnsetAlign, 0) > 0 ? 1 : 0;
}

// Either inserts a new cell at insertAt or, when that is negative, rewrites the cell at cellIndex;
// both end at count_. With count_ 20, a line kind of 1 and n 5, the cell becomes 16-20.
int CKeisenLineGrid::FitLastCell(int32_t cellIndex, int32_t insertAt, int32_t n) {
    const int32_t first = count_ + GetLineKind(count_ - 1, 0) - n;
    if (insertAt >= 0) return InsertCell(insertAt, first, count_, kUnsetAlign, 0) > 0 ? 1 : 0;
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0 || cells.GetCell(cellIndex) == nullptr) return 0;
    return SetCellRange(*cells.GetCell(cellIndex), first, count_);
}

// Shifts what lies right of a by b. With a 10 and b 4, cell 2-12 stretches to 2-16, 12-20 moves to
// 16-24, and a last cell 20-40 becomes 24-40 because the last cell keeps its end.
int CKeisenLineGrid::WidenCellsWith(int32_t a, int32_t b, const KeisenColumnRange* range) {
    changedBits_ = 0;
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0) return 0;
    const int32_t n = cells.GetCount();
    if (n == 0) return 1;
    const bool withRange = range != nullptr && !(range->Start == 0 && range->End == 0);
    int32_t leftmost = -1;
    for (int32_t i = n - 1; i >= 0; --i) {
        const KeisenRowCell& cell = *cells.GetCell(i);
        const int32_t f = cell.Header.First;
        const int32_t h = cell.Header.End;
        // Relies on cells standing in ascending order: once one ends before a, those to its left
        // do too.
        if (h < a) break;
        const bool last = i == n - 1;
        int32_t newFirst = f;
        int32_t newEnd = h;
        if (f > a) {
            newFirst = f + b;
            if (!last) newEnd = h + b;
        } else if (f <= a && a < h) {
            // The cell that starts where the new range starts gives way to it: with a 10, b 4 and
            // range 10-14, cell 10-20 becomes 14-24 and the range fits in front.
            if (withRange && f == range->Start) newFirst = f + b;
            if (!last) newEnd = h + b;
        }
        if (newFirst == f && newEnd == h) continue;
        leftmost = i;
        // The last cell can shrink to nothing because only its start moves: 37-40 with b 4 would
        // become 41-40.
        if (newEnd - newFirst < 2) {
            // Too narrow to hold a cell: a single cell is emptied, else the cell goes.
            if (n == 1) {
                if (SetCellRange(cell, 0, 0) == 0) return 0;
            } else if (RemoveCell(cells, i) == 0) {
                return 0;
            }
        } else if (SetCellRange(cell, newFirst, newEnd) == 0) {
            return 0;
        }
    }
    if (!withRange) return 1;
    CKeisenRowCells now;
    if (LoadRowCells(now) == 0) return 0;
    // A single empty cell takes the range.
    if (now.GetCount() == 1 && IsEmptyCell(now.GetCell(0)->Header)) return SetCellRange(*now.GetCell(0), range->Start, range->End);
    // Removals happen at or after index leftmost, so this index still names the first place
    // touched. If no cell is left there, the new one goes before the row's last character.
    const KeisenRowCell* before = leftmost >= 0 ? now.GetCell(leftmost) : nullptr;
    const int32_t at = before != nullptr ? before->ItemPos : RowLastChar();
    return InsertCell(at, range->Start, range->End, kUnsetAlign, 0) > 0 ? 1 : 0;
}

int CKeisenLineGrid::WidenCells(int32_t a, int32_t b) { return WidenCellsWith(a, b, nullptr); }

int CKeisenLineGrid::WidenCellsWithCell(int32_t a, int32_t b, const KeisenColumnRange& range) { return WidenCellsWith(a, b, &range); }

// Takes out b columns from a on. Cells past the gap shift left, cells cut by it shrink, and cells
// inside it go.
int CKeisenLineGrid::RemoveColumns(int32_t a, int32_t b) {
    changedBits_ = 0;
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0) return 0;
    const int32_t n = cells.GetCount();
    if (n == 0) return 1;
    const int32_t kN = GetLineKind(count_, 0);
    for (int32_t i = n - 1; i >= 0; --i) {
        const KeisenRowCell& cell = *cells.GetCell(i);
        const int32_t f = cell.Header.First;
        const int32_t h = cell.Header.End;
        if (h <= a) break;
        const bool last = i == n - 1;
        bool remove = false;
        int32_t newFirst = f;
        int32_t newEnd = h;
        if (f > a) {
            // With a 10 and b 6, cell 12-15 is removed, 12-30 becomes 10-24 and 20-30 becomes
            // 14-24.
            remove = h <= a + b;
            newFirst = a + b > f ? a : f - b;
            newEnd = h - b;
        } else {
            // With the same numbers, cell 9-16 would keep a width of 1 and is removed, while 4-14
            // ends inside the gap and is cut to 4-9. A cell reaching count_ is not removed here.
            remove = h < count_ && h - f - b < 2;
            newEnd = a + b > h ? a - 1 : h - b;
        }
        if (last) newEnd = h;  // the last cell keeps its end; it is refitted below
        if (remove) {
            if (RemoveCell(cells, i) == 0) return 0;
        } else if ((newFirst != f || newEnd != h) && SetCellRange(cell, newFirst, newEnd) == 0) {
            return 0;
        }
    }
    // A last cell that no longer reaches the row's end is refitted to it.
    CKeisenRowCells now;
    if (LoadRowCells(now) == 0) return 0;
    const int32_t remaining = now.GetCount();
    if (remaining > 0 && now.GetCell(remaining - 1)->Header.End != count_ && kN < b) {
        // An empty placeholder is rewritten by its index; otherwise a new cell is inserted behind
        // the remaining ones.
        const bool empty = IsEmptyCell(now.GetCell(remaining - 1)->Header);
        if (FitLastCell(empty ? remaining - 1 : -1, empty ? -1 : RowLastChar(), b) == 0) return 0;
    }
    return KeepACell();
}

// Cells meet a boundary at a with a gap of k on either side. With a 20, b 3 and k 1, the right
// cell 21-40 becomes 24-40 and the left cell 5-19 becomes 5-22. A row without cells returns 1 at
// once, even when a new range was given.
int CKeisenLineGrid::MoveBoundaryBy(int32_t a, int32_t b, BoundaryMove how, const KeisenColumnRange* range) {
    changedBits_ = 0;
    CKeisenRowCells cells;
    if (LoadRowCells(cells) == 0) return 0;
    const int32_t n = cells.GetCount();
    if (n == 0) return 1;
    // The kind is read at the destination a + b, although cells are matched around the old
    // position a.
    const int32_t k = GetLineKind(a + b, 0);
    const bool endOnly = how == BoundaryMove::kEndOnly || how == BoundaryMove::kEndWithCell;
    const bool newCell = range != nullptr;
    int32_t insertAt = -1;  // where a new cell item goes
    bool matched = false;
    for (int32_t i = n - 1; i >= 0; --i) {
        const KeisenRowCell& cell = *cells.GetCell(i);
        const int32_t f = cell.Header.First;
        const int32_t h = cell.Header.End;
        insertAt = cell.ItemPos;
        // The placeholder gives up its place: the new cell is inserted at the position the removed
        // item had.
        if (newCell && IsEmptyCell(cell.Header)) {
            if (RemoveCell(cells, i) == 0) return 0;
            break;
        }
        if (how == BoundaryMove::kWithCell && h < a) {
            insertAt = i + 1 < n ? cells.GetCell(i + 1)->ItemPos : RowLastChar();
            break;
        }
        if (!endOnly && f == a + k) {
            matched = true;
            const int32_t newFirst = f + b;
            // A start pushed to or past the end leaves no cell, as with 21-23 moved by 3;
            // kKeepStart writes the range regardless.
            if (how != BoundaryMove::kKeepStart && newFirst >= h) {
                if (RemoveCell(cells, i) == 0) return 0;
            } else if (SetCellRange(cell, newFirst, h) == 0) {
                return 0;
            }
            // In this mode the left neighbour's end stays as it is, and the new cell goes in front
            // of the moved one.
            if (how == BoundaryMove::kWithCell) {
                insertAt = cell.ItemPos;
                break;
            }
            continue;
        }
        if (h == a - k && how != BoundaryMove::kWithCell) {
            matched = true;
            // The right neighbour may already have been rewritten in this pass, but the snapshot
            // still holds its old start, which is what a + k must match.
            if (how == BoundaryMove::kChecked && !(i + 1 < n && cells.GetCell(i + 1)->Header.First == a + k)) break;
            if (how == BoundaryMove::kEndWithCell) insertAt = i + 1 < n ? cells.GetCell(i + 1)->ItemPos : RowLastChar();
            const int32_t newEnd = h + b;
            if (newEnd <= f) {
                if (RemoveCell(cells, i) == 0) return 0;
                // The removal has shifted the following items, so the next cell's loaded position
                // no longer holds; the removed item's own position does.
                if (how == BoundaryMove::kEndWithCell) insertAt = cell.ItemPos;
            } else if (SetCellRange(cell, f, newEnd) == 0) {
                return 0;
            }
            break;
        }
    }
    // When the walk ends without a match, insertAt is left at the first cell's item, so the new
    // cell opens the row's cells.
    if (newCell) {
        if (!matched && insertAt < 0) insertAt = RowLastChar();
        if (InsertCell(insertAt, range->Start, range->End, kUnsetAlign, 0) == 0) return 0;
    }
    return KeepACell();
}

int CKeisenLineGrid::MoveBoundary(int32_t a, int32_t b) { return MoveBoundaryBy(a, b, BoundaryMove::kPlain, nullptr); }

int CKeisenLineGrid::MoveBoundaryChecked(int32_t a, int32_t b) { return MoveBoundaryBy(a, b, BoundaryMove::kChecked, nullptr); }

int CKeisenLineGrid::MoveBoundaryKeepStart(int32_t a, int32_t b) { return MoveBoundaryBy(a, b, BoundaryMove::kKeepStart, nullptr); }

int CKeisenLineGrid::MoveBoundaryEndOnly(int32_t a, int32_t b) { return MoveBoundaryBy(a, b, BoundaryMove::kEndOnly, nullptr); }

int CKeisenLineGrid::MoveBoundaryWithCell(int32_t a, int32_t b, const KeisenColumnRange& range) {
    return MoveBoundaryBy(a, b, BoundaryMove::kWithCell, &range);
}

int CKeisenLineGrid::MoveBoundaryEndWithCell(int32_t a, int32_t b, const KeisenColumnRange& range) {
    return MoveBoundaryBy(a, b, BoundaryMove::kEndWithCell, &range);
}

}  // namespace vlk
