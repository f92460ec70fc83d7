// The rows of a box range, measured on the display lines through the line cursor's column
// conversion (items to columns and back).
#include "control/clipboard/block_rows.h"

#include <algorithm>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// One display line's columns: its items from 0 to the line-end item `last`, their columns and
// text positions, and where the line's text ends (before its break or the text's end mark).
class CLineColumns {
public:
    CLineColumns(CParaCursor& cursor, CTextStore& text) : cursor_(cursor), text_(text) {}

    // False when the line cannot be had or has no items.
    bool Seek(int32_t line) {
        line_ = line;
        if (line < 0 || cursor_.SeekPara(line) != line || cursor_.NeedsLayout(line) != 0) return false;
        last_ = cursor_.GetLastLineIndex();
        const int32_t start = cursor_.GetParaStart();
        const int32_t length = cursor_.GetParaLength();
        if (last_ < 0 || start < 0 || length < 0) return false;
        textEnd_ = std::min(start + length, text_.GetCount() - 1);
        for (char16_t unit = 0; textEnd_ > start && text_.GetChars(textEnd_ - 1, 1, &unit) == 1 &&
                                layout_code::EndsLine(unit);
             --textEnd_) {
        }
        textStart_ = start;
        lineEnd_ = start + length;
        return true;
    }

    int32_t Last() const { return last_; }
    bool IsRuled() { return cursor_.IsKeisenPara() != 0; }
    int32_t LineColumns() { return LineColumnCount(cursor_, line_); }
    // The column where item i begins (the line's text columns for i at or past the end item).
    // Throws CpErrorCode(-7) when the line's columns cannot be had.
    int32_t ColumnOf(int32_t item) {
        int32_t value = std::min(item, last_);
        if (cursor_.ConvertColumnKeepMode(value, line_, 2) < 0 || value < 0) throw CpErrorCode(code::kNoMemory);
        return value;
    }
    // The item that holds the column (the end item past the text).
    int32_t ItemAt(int32_t column) {
        int32_t value = column;
        return cursor_.ConvertColumnKeepMode(value, line_, 1) < 0 ? last_ : std::min(value, last_);
    }
    // The text position where item i begins, within the line's text.
    int32_t PosOf(int32_t item) {
        if (item >= last_) return textEnd_;
        const int32_t pos = cursor_.GetPosInLine(item, 0, false);
        return pos < textStart_ ? textEnd_ : std::min(pos, textEnd_);
    }
    // On a table row, where the items of the cells whose text begins at `pos` begin: an empty
    // cell's text begins where the next cell's item does, so the walk goes back over every cell
    // that begins at the same column. `pos` itself on other lines.
    int32_t CellItemsBefore(int32_t pos) {
        CKeisenRowCells cells;
        if (cells.Load(text_, textStart_, lineEnd_) == 0) return pos;
        for (int32_t i = cells.GetCount() - 1; i >= 0; --i) {
            const KeisenRowCell& cell = *cells.GetCell(i);
            if (cell.TextStart == pos) pos = cell.ItemPos;
        }
        return pos;
    }
    // The first item that begins at or after the column.
    int32_t FirstItemFrom(int32_t column) {
        const int32_t item = ItemAt(column);
        return item < last_ && ColumnOf(item) < column ? item + 1 : item;
    }

private:
    CParaCursor& cursor_;
    CTextStore& text_;
    int32_t line_ = 0;
    int32_t last_ = 0;
    int32_t textStart_ = 0;
    int32_t textEnd_ = 0;
    int32_t lineEnd_ = 0;
};

CBlockRow RowOf(CLineColumns& columns, const CBlockRange& range, int32_t line) {
    const int32_t width = range.endColumn - range.startColumn;
    CBlockRow row{.line = line, .leadingFill = width, .endColumn = range.endColumn};
    if (!columns.Seek(line)) return row;
    row.ruled = columns.IsRuled();
    row.lineColumns = columns.LineColumns();
    const int32_t first = columns.FirstItemFrom(range.startColumn);
    const int32_t firstColumn = columns.ColumnOf(first);
    row.startChar = row.endChar = row.copyStart = columns.PosOf(first);
    if (firstColumn >= range.endColumn) return row;
    if (first >= columns.Last()) {
        // Where a table row's text ends, its cells without text still begin: when the band
        // holds that column, they go with it.
        if (row.ruled && firstColumn >= range.startColumn) {
            row.copyStart = columns.CellItemsBefore(row.startChar);
            row.leadingFill = firstColumn - range.startColumn;
            row.trailingFill = range.endColumn - firstColumn;
        }
        return row;
    }
    // The item under the band's last column ends the row, even when it reaches past the band.
    const int32_t endItem = std::max(columns.ItemAt(range.endColumn - 1), first) + 1;
    const int32_t rowEnd = columns.ColumnOf(endItem);
    row.endChar = std::max(columns.PosOf(endItem), row.startChar);
    if (row.ruled) {
        row.copyStart = columns.CellItemsBefore(row.startChar);
        // The cells that begin past the band's last column stay out, their items too.
        if (rowEnd >= range.endColumn) row.endChar = std::max(columns.CellItemsBefore(row.endChar), row.startChar);
    }
    row.leadingFill = std::max(firstColumn - range.startColumn, 0);
    row.trailingFill = std::max(range.endColumn - rowEnd, 0);
    row.endColumn = std::max(range.endColumn, rowEnd);
    return row;
}

}  // namespace

CTextStore& StoreOf(CEditPublic& root, uint16_t textId) {
    CTextStore* text = nullptr;
    if (root.GetTextStores() == nullptr || !root.GetTextStores()->FindStore(textId, text) || text == nullptr) {
        throw CpErrorCode(code::kNoMemory);
    }
    return *text;
}

int32_t BlockRangeOf(CEditPublic& root, const CRangeUnit& unit, CBlockRange& out) {
    const CTextPos& start = unit.GetStartPos();
    const CTextPos& end = unit.GetEndPos();
    CEditParaCursor cursor(root.GetLayoutState());
    if (start.TextId != end.TextId || cursor.SelectText(start.TextId) == 0) return code::kNoMemory;
    int32_t startColumn = start.Item;
    int32_t endColumn = end.Item;
    if (cursor.ConvertColumnKeepMode(startColumn, start.Line, 2) < 0 ||
        cursor.ConvertColumnKeepMode(endColumn, end.Line, 2) < 0) {
        return code::kNoMemory;
    }
    if (startColumn == endColumn) return code::kEmptyRange;
    out = {start.TextId, std::min(start.Line, end.Line), std::max(start.Line, end.Line),
           std::min(startColumn, endColumn), std::max(startColumn, endColumn)};
    return code::kOk;
}

std::vector<CTransferRange> BlockRowSpans(const CBlockRange& range, std::span<const CBlockRow> rows) {
    std::vector<CTransferRange> spans;
    for (const CBlockRow& row : rows) {
        if (row.HasText()) spans.push_back({0, range.textId, row.startChar, row.endChar});
    }
    return spans;
}

std::vector<CBlockRow> LoadBlockRows(CEditPublic& root, const CBlockRange& range) {
    if (range.startColumn < 0 || range.endColumn <= range.startColumn || range.lastLine < range.firstLine ||
        range.firstLine < 0) {
        throw CpErrorCode(code::kEmptyRange);
    }
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(range.textId) == 0) throw CpErrorCode(code::kNoMemory);
    if (cursor.GetTable().EnsurePara(range.lastLine) == 0) throw CpErrorCode(code::kNoMemory);
    CLineColumns columns(cursor, StoreOf(root, range.textId));
    std::vector<CBlockRow> rows;
    rows.reserve(static_cast<size_t>(range.lastLine - range.firstLine + 1));
    for (int32_t line = range.firstLine; line <= range.lastLine; ++line) rows.push_back(RowOf(columns, range, line));
    return rows;
}

int32_t ColumnOfIndex(CEditPublic& root, uint16_t textId, int32_t index, int32_t& line) {
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0) return -1;
    line = cursor.SeekCharIndex(index);
    if (line < 0) return -1;
    const int32_t item = cursor.CaretItemAt(index);
    if (item < 0) return -1;
    int32_t column = item;
    return cursor.ConvertColumnKeepMode(column, line, 2) < 0 ? -1 : column;
}

int32_t CheckRowColumns(std::span<const CBlockRow> rows) {
    int32_t first = 0;
    for (const CBlockRow& row : rows) {
        if (row.lineColumns <= 0) continue;
        if (first == 0) first = row.lineColumns;
        if (row.lineColumns != first) return code::kRowsOfOtherWidths;
    }
    return code::kOk;
}

int32_t LineColumnCount(CParaCursor& cursor, int32_t line) {
    CAAreaLayout* area = cursor.GetAreaLayout();
    if (area == nullptr || line < 0) return 0;
    return std::max(area->Lines().GetLineAdvanceAt(line), 0);
}

std::vector<CLinePlace> PlacesAtColumn(CEditPublic& root, uint16_t textId, int32_t firstLine, int32_t count,
                                       int32_t column) {
    CEditParaCursor cursor(root.GetLayoutState());
    if (count < 0 || cursor.SelectText(textId) == 0) return {};
    try {
        CLineColumns columns(cursor, StoreOf(root, textId));
        std::vector<CLinePlace> places;
        places.reserve(static_cast<size_t>(count));
        for (int32_t line = firstLine; line < firstLine + count; ++line) {
            if (!columns.Seek(line)) return {};
            const int32_t item = columns.FirstItemFrom(column);
            places.push_back({columns.PosOf(item), columns.ColumnOf(item)});
        }
        return places;
    } catch (const CpErrorCode&) {
        return {};
    }
}

}  // namespace vlk
