// Cell items for a new row: the cells of the row above that overlap a column range, the flags a
// new cell takes from them, and the items inserted for the new row's column ranges.

#include <algorithm>

#include "control/editing/para_cursor.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr char16_t kRowStartCode = 14;

// The clamp comes before the cast so that no value wraps: -3 is stored as 0 and 40000 as 32767.
uint16_t ToItemValue(int32_t x) { return static_cast<uint16_t>(std::clamp<int32_t>(x, 0, 0x7FFF)); }

}  // namespace

int CKeisenLineGrid::LoadCellsOfRow(int32_t row, CKeisenRowCells& cells) {
    cells.Clear();
    CTextStore* store = RowStore();
    // SeekPara returns the paragraph it reached, so another number means the row could not be
    // reached. The seek moves the grid's cursor and nothing here moves it back.
    if (store == nullptr || row < 0 || cursor_->SeekPara(row) != row || cursor_->IsKeisenPara() == 0) return 0;
    const int32_t start = cursor_->GetParaStart();
    const int32_t length = cursor_->GetParaLength();
    return start >= 0 && length >= 0 ? cells.Load(*store, start, start + length) : 0;
}

// Returns the item position and sets index to the cell's number; both are -1 when nothing fits.
// Ranges are half open and the cells must ascend, because the first cell starting at or after end
// stops the search. For 4 to 8 over cells 0 to 4 and 4 to 10, the first is passed over and index
// becomes 1.
int32_t CKeisenLineGrid::FindCellOverlapping(int32_t para, int32_t first, int32_t end, int32_t& index, bool openBottom) {
    index = -1;
    CKeisenRowCells cells;
    if (LoadCellsOfRow(para, cells) == 0) return -1;
    // The row's own grid tells which half positions are closed below.
    CKeisenLineGrid own;
    bool haveLines = false;
    // When the row's grid cannot be loaded, haveLines stays false and the first overlapping cell
    // is taken without the open test.
    if (openBottom && own.BindLike(*this) != 0 && own.SetRowWhole(para, true, false) != 0) haveLines = own.Load() != 0;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenCellHeader& header = cells.GetCell(i)->Header;
        if (header.End <= first) continue;
        if (header.First >= end) return -1;
        if (openBottom && haveLines) {
            bool open = false;
            for (int32_t x = std::max(header.First, first); x < std::min(header.End, end) && !open; ++x) open = !own.HasHorizontal(x, 2);
            if (!open) continue;
        }
        index = i;
        return cells.GetCell(i)->ItemPos;
    }
    return -1;
}

int32_t CKeisenLineGrid::GetCellFlagsFromAbove(int32_t para, int32_t first, int32_t end, int32_t mode) {
    int32_t index = -1;
    const int32_t pos = FindCellOverlapping(para, first, end, index, mode != 1);
    if (pos < 0) return 0;
    CCode48Item items(RowStore());
    return plat::LowHalf(items.GetFlags(pos));
}

int32_t CKeisenLineGrid::InsertCellItem(int32_t aboveIndex, int32_t first, int32_t end, int32_t mode, bool isNew) {
    CTextStore* store = RowStore();
    const int32_t at = GetTextStart();
    if (store == nullptr || at < 0) {
        error_ = kErrorSpan;
        return 0;
    }
    // Only the flags depend on mode: for row 6, mode 1 takes them from row 5 and other modes from
    // row 4. Alignment and record come from row 5 in both cases. In row 1, modes other than 1 have
    // no row to ask and the flags are 0.
    const int32_t above = mode == 1 ? row_ - 1 : row_ - 2;
    const auto flags = static_cast<uint16_t>(above >= 0 ? GetCellFlagsFromAbove(above, first, end, mode) & ~CCode48Item::kHasText : 0);
    // A copy of the cell above keeps its alignment and first record, not its text.
    uint16_t align = 255;
    CTextAttrRecord record = CTextAttrRecord::Blank();
    const CTextAttrRecord* recordOfItem = nullptr;
    CKeisenRowCells cells;
    if (!isNew && LoadCellsOfRow(row_ - 1, cells) != 0 && cells.GetCell(aboveIndex) != nullptr) {
        Code48Header header;
        CCode48Item source(store);
        if (source.ReadHeader(cells.GetCell(aboveIndex)->ItemPos, header, &record) != 0) {
            align = header.value3;
            recordOfItem = &record;
        }
    }
    CCode48Item items(store);
    const int32_t length = items.Insert(at, ToItemValue(first), ToItemValue(end), align, flags, 0, nullptr, recordOfItem);
    if (length <= 0) {
        error_ = kErrorText;
        return 0;
    }
    cursor_->NoteInserted(at, row_, length);
    return length;
}

// Returns the number of characters inserted, the 1 for the start code included, so a caller can
// find what lies behind them at the old text start plus this count. 0 means failure.
int32_t CKeisenLineGrid::CreateCellItems(std::span<const KeisenColumnRange> ranges, int32_t mode) {
    if (row_ < 1) return 0;
    const int32_t at = GetTextStart();
    if (at < 0 || cursor_->InsertChars(at, 1, &kRowStartCode, false) != 1) {
        error_ = kErrorText;
        return 0;
    }
    int32_t total = 1;
    CKeisenRowCells above;
    static_cast<void>(LoadCellsOfRow(row_ - 1, above));
    // Every item goes to the same place: the last range first, so that they end in range order.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        int32_t source = -1;
        // The source is the cell above that contains the range's start: with cells 0 to 6 and 6 to
        // 12, a range from 6 takes index 1, and one from 14 finds none and is inserted as new.
        for (int32_t i = above.GetCount() - 1; i >= 0 && source < 0; --i) {
            const KeisenCellHeader& header = above.GetCell(i)->Header;
            if (header.First <= range->Start && range->Start < header.End) source = i;
        }
        const int32_t inserted = InsertCellItem(source, range->Start, range->End, mode, source < 0);
        if (inserted == 0) return 0;
        total += inserted;
    }
    return total;
}

}  // namespace vlk
