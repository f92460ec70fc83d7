#include "control/rtf/rtf_table_converter.h"

#include <algorithm>

#include "control/keisen/keisen_row_cells.h"
#include "control/records/line_grid_item.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/rtf/rtf_item_collector.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The items of a cell's content.
class RtfCellContent final : public CConvCellContent {
public:
    std::vector<RtfItem> Items;
};

// The codes that end a row line of a table: the row end, a column break and a page break.
bool EndsRowLine(char16_t code) { return code == 14 || code == 11 || code == 12; }

// Whether a cell's own range holds text.
bool HoldsText(const CConvTableCell& cell) {
    const CConvCellRange* range = cell.RangeAt(0);
    return range != nullptr && range->End > range->Start;
}

// Whether a cell below in the cell's merge holds text.
bool TextBelow(const CConvTableCell& cell) {
    for (const CConvTableCell* below = cell.Next; below != nullptr; below = below->Next) {
        if (HoldsText(*below)) return true;
    }
    return false;
}

// A line kind of the document (1-15); other values draw as the single line.
uint16_t LineKind(int16_t style) { return style >= 1 && style <= 15 ? static_cast<uint16_t>(style) : 1; }

// The line behind a run of columns: set when every column of [first, end) has the bit in the
// flag word taken (the shown lines, or every line).
template <class Column>
bool AllColumnsHave(const std::vector<Column>& columns, int32_t first, int32_t end, uint16_t bit,
                    uint16_t Column::*flags = &Column::Flags) {
    if (first < 0 || end > static_cast<int32_t>(columns.size()) || first >= end) return false;
    for (int32_t column = first; column < end; ++column) {
        if ((columns[static_cast<size_t>(column)].*flags & bit) == 0) return false;
    }
    return true;
}

RtfBorder BorderOf(const CConvTableCell& cell, CConvTableCell::Side side, uint8_t presence) {
    RtfBorder border;
    if ((cell.Borders & presence) == 0) return border;
    border.Kind = cell.BorderKinds[side] == CConvTableCell::kNoLine ? 1 : cell.BorderKinds[side];
    border.Color = cell.BorderColors[side];
    border.Spacing = 0;
    return border;
}

// A cell at the grid's first or last column whose sides are none, the left alone or the right
// alone is the table's margin on the page, not a cell of it: it is not written.
bool IsMargin(const CConvTableCell& cell, int32_t width) {
    if (cell.FirstColumn != 0 && cell.LastColumn != width - 1) return false;
    const uint8_t sides = cell.Borders & (CConvTableCell::kTop | CConvTableCell::kBottom | CConvTableCell::kLeft |
                                          CConvTableCell::kRight);
    return sides == 0 || sides == CConvTableCell::kLeft || sides == CConvTableCell::kRight;
}

// The cells of a row line that are written: all but the table's margins.
std::vector<const CConvTableCell*> WrittenCells(const CConvTableRow& row, int32_t width) {
    std::vector<const CConvTableCell*> written;
    for (int32_t c = 0; c < row.CellCount(); ++c) {
        if (!IsMargin(*row.CellAt(c), width)) written.push_back(row.CellAt(c));
    }
    return written;
}

// The row lines that the RTF row starting with line r (with written cells) takes: those of a
// tall row, as far as the shortest merge of its written cells reaches and every written cell of
// the lines below continues the line above. Cells merged further down go on in the next rows.
int32_t LinesOfRow(const CConvTable& table, int32_t r, const std::vector<const CConvTableCell*>& written,
                   int32_t width) {
    int32_t lines = written.front()->Span;
    for (const CConvTableCell* cell : written) lines = std::min(lines, cell->Span);
    for (int32_t line = 1; line < lines; ++line) {
        for (const CConvTableCell* cell : WrittenCells(*table.RowAt(r + line), width)) {
            if (cell->Master == nullptr) return line;
        }
    }
    return lines;
}

}  // namespace

CRtfTableConverter::CRtfTableConverter(CTextStore& text, CConvAttrResolver& resolver)
    : text_(text), resolver_(resolver) {}

int32_t CRtfTableConverter::GridWidthAt(int32_t blockPos) const {
    CAttrBlock block(&text_);
    int32_t length = 0;
    if (block.Attach(blockPos) == 0 || block.GetValueLength(kLineGridItemKey, length) == 0 ||
        length % kLineGridEntryUnits != 0) {
        return 0;
    }
    return length / kLineGridEntryUnits;
}

bool CRtfTableConverter::ReadRow(int32_t blockPos, int32_t width, RowLines& row) const {
    CAttrBlock block(&text_);
    std::vector<LineGridEntry> entries;
    if (block.Attach(blockPos) == 0 || !ReadLineGridItem(text_, blockPos, width, entries)) return false;
    row.BlockPos = blockPos;
    row.BlockEnd = blockPos + block.Length();
    row.Columns.assign(entries.size(), ColumnLines{});
    for (size_t column = 0; column < entries.size(); ++column) {
        ColumnLines& lines = row.Columns[column];
        // A null line keeps the grid closed but is no border of a cell.
        lines.Flags = ShownLineFlags(entries[column]);
        lines.Closing = entries[column].Flags;
        for (int32_t segment = 0; segment < 4; ++segment) {
            lines.Style[segment] = LineSegmentStyle(entries[column], segment);
            lines.Color[segment] = LineSegmentColor(entries[column], segment);
        }
    }
    // A row line ends at its row end: the breaks after its first cell item end paragraphs of its
    // cells' texts, unless the next paragraph's attribute block follows. A paragraph without cell
    // items ends at its first break.
    CConvTextWalker walker(text_, nullptr);
    CConvTextWalker after(text_, nullptr);
    if (walker.SeekTo(row.BlockEnd) == 0) return false;
    bool inCells = false;
    while (!walker.IsBreak() ||
           (inCells && !EndsRowLine(walker.Code()) &&
            !(after.SeekTo(walker.Position() + walker.Length()) != 0 && after.IsAttrBlock()))) {
        inCells = inCells || walker.IsCellMarker();
        if (walker.Next() == 0) return false;
    }
    row.BreakPos = walker.Position();
    return true;
}

bool CRtfTableConverter::BuildRow(const RowLines& lines, const RowLines* above, const RowLines* below, int32_t index,
                                  CConvTable& table) const {
    CKeisenRowCells cells;
    if (cells.Load(text_, lines.BlockEnd, lines.BreakPos) == 0) return false;
    CConvTableRow* row = table.AddRow();
    if (row == nullptr) return false;
    row->GridRow = index;
    // The row's height: the line pitch of its paragraph.
    static_cast<void>(resolver_.LoadParagraph(lines.BlockPos));
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    const int32_t ratio = resolver_.VRatio(blank) != 0 ? resolver_.VRatio(blank) : 100;
    row->Height = plat::DivideOrZero(int64_t{resolver_.CharSize(blank)} * ratio, 100);
    const int32_t width = static_cast<int32_t>(lines.Columns.size());
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        const KeisenRowCell& source = *cells.GetCell(i);
        const int32_t first = std::clamp(source.Header.First, 0, std::max(width - 1, 0));
        const int32_t end = std::clamp(source.Header.End, first + 1, std::max(width, first + 1));
        CConvTableCell* cell = row->AddCell();
        CConvCellRange* range = cell != nullptr ? cell->AddRange() : nullptr;
        if (range == nullptr) return false;
        cell->FirstColumn = first;
        cell->LastColumn = end - 1;
        cell->RowIndex = index;
        if (source.Header.Align != KeisenCellHeader::kUnsetAlign) {
            cell->HasAlignment = true;
            cell->Alignment = static_cast<uint8_t>(source.Header.Align);
        }
        range->Start = source.TextStart;
        range->End = source.TextEnd;
        range->BlockPos = lines.BlockPos;
        range->BlockEnd = lines.BlockEnd;
        range->ItemStart = source.ItemPos;
        range->ItemEnd = source.TextStart;
        cell->HasText = source.TextEnd > source.TextStart;
        // Borders: horizontal lines over every column of the cell, vertical lines at its edges.
        auto setSide = [&](CConvTableCell::Side side, uint8_t bit, const ColumnLines& at, int32_t segment) {
            cell->Borders |= bit;
            cell->BorderKinds[side] = LineKind(at.Style[segment]);
            cell->BorderColors[side] = at.Color[segment];
        };
        if (AllColumnsHave(lines.Columns, first, end, keisen_flag::kTopLine)) {
            setSide(CConvTableCell::kSideTop, CConvTableCell::kTop, lines.Columns[first], kTopSegment);
        } else if (above != nullptr && AllColumnsHave(above->Columns, first, end, keisen_flag::kBottomLine)) {
            setSide(CConvTableCell::kSideTop, CConvTableCell::kTop, above->Columns[first], kBottomSegment);
        }
        // A line between two lines is the bottom of the cell above as well as the top of the cell
        // below, whichever of them carries it.
        if (AllColumnsHave(lines.Columns, first, end, keisen_flag::kBottomLine)) {
            setSide(CConvTableCell::kSideBottom, CConvTableCell::kBottom, lines.Columns[first], kBottomSegment);
        } else if (below != nullptr && AllColumnsHave(below->Columns, first, end, keisen_flag::kTopLine)) {
            setSide(CConvTableCell::kSideBottom, CConvTableCell::kBottom, below->Columns[first], kTopSegment);
        }
        // A null line draws nothing but still parts this cell from the one above or below.
        auto closes = [&](const RowLines* row, uint16_t bit) {
            return row != nullptr && AllColumnsHave(row->Columns, first, end, bit, &ColumnLines::Closing);
        };
        if (closes(&lines, keisen_flag::kTopLine) || closes(above, keisen_flag::kBottomLine)) {
            cell->Parted |= CConvTableCell::kTop;
        }
        if (closes(&lines, keisen_flag::kBottomLine) || closes(below, keisen_flag::kTopLine)) {
            cell->Parted |= CConvTableCell::kBottom;
        }
        cell->Parted |= cell->Borders & (CConvTableCell::kTop | CConvTableCell::kBottom);
        constexpr uint16_t kVertical = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
        for (const int32_t column : {first, first - 1}) {
            if (column >= 0 && (lines.Columns[column].Flags & kVertical) != 0) {
                const int32_t segment = (lines.Columns[column].Flags & keisen_flag::kUpperVertical) != 0 ? kUpperVerticalSegment : kLowerVerticalSegment;
                setSide(CConvTableCell::kSideLeft, CConvTableCell::kLeft, lines.Columns[column], segment);
                break;
            }
        }
        // A cell that ends where its rule's boundary begins has its line in the column after its
        // end; its right edge is that line.
        for (const int32_t column : {end, end + 1, end - 1}) {
            if (column < width && (lines.Columns[column].Flags & kVertical) != 0) {
                const int32_t segment = (lines.Columns[column].Flags & keisen_flag::kUpperVertical) != 0 ? kUpperVerticalSegment : kLowerVerticalSegment;
                setSide(CConvTableCell::kSideRight, CConvTableCell::kRight, lines.Columns[column], segment);
                if (column == end + 1) cell->LastColumn = end;
                break;
            }
        }
    }
    return true;
}

void CRtfTableConverter::LinkMerges(CConvTable& table) const {
    // A cell continues the cell on the same columns of the line above when no line, shown or null,
    // runs between them (neither the upper cell's bottom line nor the lower cell's top line): the row lines of
    // one tall row, and the cells of a vertical merge.
    for (int32_t r = 1; r < table.RowCount(); ++r) {
        CConvTableRow* row = table.RowAt(r);
        const CConvTableRow* above = table.RowAt(r - 1);
        for (int32_t c = 0; c < row->CellCount(); ++c) {
            CConvTableCell* cell = row->CellAt(c);
            if ((cell->Parted & CConvTableCell::kTop) != 0) continue;
            for (int32_t u = 0; u < above->CellCount(); ++u) {
                CConvTableCell* upper = above->CellAt(u);
                if (upper->FirstColumn != cell->FirstColumn || upper->LastColumn != cell->LastColumn ||
                    (upper->Parted & CConvTableCell::kBottom) != 0) {
                    continue;
                }
                upper->Next = cell;
                cell->Master = upper->Master != nullptr ? upper->Master : upper;
                cell->Merged = true;
                break;
            }
        }
    }
    // Spans count the cells from each cell down to the bottom of its merge; a cell has text when
    // it or a cell below it in the merge has.
    for (int32_t r = table.RowCount() - 1; r >= 0; --r) {
        const CConvTableRow* row = table.RowAt(r);
        for (int32_t c = 0; c < row->CellCount(); ++c) {
            CConvTableCell* cell = row->CellAt(c);
            if (cell->Next == nullptr) continue;
            cell->Span = cell->Next->Span + 1;
            cell->HasText = cell->HasText || cell->Next->HasText;
        }
    }
}

bool CRtfTableConverter::CollectContent(CConvTable& table, const std::vector<RowLines>& rows,
                                        CRtfItemCollector& cells) const {
    for (int32_t r = 0; r < table.RowCount(); ++r) {
        CConvTableRow* row = table.RowAt(r);
        static_cast<void>(resolver_.LoadParagraph(rows[static_cast<size_t>(r)].BlockPos));
        for (int32_t c = 0; c < row->CellCount(); ++c) {
            CConvTableCell* cell = row->CellAt(c);
            CConvTableCell* owner = cell->Master != nullptr ? cell->Master : cell;
            if (!owner->Content) {
                auto content = std::make_unique<RtfCellContent>();
                RtfItem format;
                format.Kind = RtfItemKind::kParaFormat;
                format.Para.Alignment = owner->HasAlignment ? owner->Alignment : 255;
                format.Para.HasLineSpacing = true;
                format.Para.LineSpacing = -std::max(row->Height, 1);
                content->Items.push_back(std::move(format));
                owner->Content = std::move(content);
            }
            if (!HoldsText(*cell)) continue;
            auto& items = static_cast<RtfCellContent&>(*owner->Content).Items;
            const CConvCellRange& range = *cell->RangeAt(0);
            if (!cells.CollectCell(range.Start, range.End, items)) return false;
            // The text of a merge flows on from one part into the next; a paragraph end closes
            // a part's text, and is one of the cell's paragraphs only when text follows below.
            if (!TextBelow(*cell) && items.back().Kind == RtfItemKind::kParaEnd) items.pop_back();
        }
    }
    resolver_.ClearParagraph();
    return true;
}

int32_t CRtfTableConverter::Edge(int32_t column, int32_t width) const {
    return width > 0 ? static_cast<int32_t>(int64_t{column} * textWidthTwips_ / width) : 0;
}

void CRtfTableConverter::AppendItems(const CConvTable& table, int32_t width, std::vector<RtfItem>& items) const {
    for (int32_t r = 0; r < table.RowCount();) {
        const std::vector<const CConvTableCell*> written = WrittenCells(*table.RowAt(r), width);
        if (written.empty()) {
            ++r;
            continue;
        }
        const int32_t lines = LinesOfRow(table, r, written, width);
        RtfItem definition;
        definition.Kind = RtfItemKind::kRowDefinition;
        definition.Row.Left = Edge(written.front()->FirstColumn, width);
        int32_t height = 0;
        for (int32_t line = r; line < r + lines; ++line) {
            height = plat::SaturateInt32(int64_t{height} + table.RowAt(line)->Height);
        }
        definition.Row.Height = rtf_units::Twips(height);
        items.push_back(std::move(definition));
        for (const CConvTableCell* writtenCell : written) {
            const CConvTableCell& cell = *writtenCell;
            // The cell's part on the row's last line gives its bottom line and tells whether
            // its merge goes on below the row.
            const CConvTableCell* last = &cell;
            for (int32_t line = 1; line < lines; ++line) last = last->Next;
            RtfItem item;
            item.Kind = RtfItemKind::kCellDefinition;
            item.Cell.MergeContinued = cell.Master != nullptr;
            item.Cell.MergeFirst = cell.Master == nullptr && last->Next != nullptr;
            item.Cell.Top = BorderOf(cell, CConvTableCell::kSideTop, CConvTableCell::kTop);
            item.Cell.Left = BorderOf(cell, CConvTableCell::kSideLeft, CConvTableCell::kLeft);
            item.Cell.Right = BorderOf(cell, CConvTableCell::kSideRight, CConvTableCell::kRight);
            item.Cell.Bottom = BorderOf(*last, CConvTableCell::kSideBottom, CConvTableCell::kBottom);
            item.Cell.RightEdge = Edge(cell.LastColumn + 1, width);
            if (cell.HasShading) {
                item.Cell.ShadingPattern = cell.ShadingPattern;
                item.Cell.ShadingColor = cell.ShadingColor;
            }
            items.push_back(std::move(item));
        }
        for (const CConvTableCell* writtenCell : written) {
            const CConvTableCell& cell = *writtenCell;
            RtfItem start;
            start.Kind = RtfItemKind::kCellParaStart;
            items.push_back(std::move(start));
            if (cell.Master == nullptr && cell.Content) {
                for (const RtfItem& content : static_cast<const RtfCellContent&>(*cell.Content).Items) items.push_back(content);
            }
            RtfItem end;
            end.Kind = RtfItemKind::kCellEnd;
            items.push_back(std::move(end));
        }
        RtfItem rowEnd;
        rowEnd.Kind = RtfItemKind::kRowEnd;
        items.push_back(std::move(rowEnd));
        r += lines;
    }
}

bool CRtfTableConverter::Convert(int32_t blockPos, CRtfItemCollector& cells, std::vector<RtfItem>& items, int32_t& end) {
    const int32_t width = GridWidthAt(blockPos);
    if (width <= 0) return false;
    textWidthTwips_ = rtf_units::Twips(resolver_.TextWidth());
    // The table: the paragraphs from blockPos on that open with ruled-line data of this width.
    std::vector<RowLines> rows;
    CConvTextWalker walker(text_, nullptr);
    for (int32_t at = blockPos;;) {
        RowLines row;
        if (!ReadRow(at, width, row)) {
            if (rows.empty()) return false;
            break;
        }
        rows.push_back(std::move(row));
        const int32_t next = rows.back().BreakPos + 1;
        if (walker.SeekTo(next) == 0 || !walker.IsAttrBlock() || GridWidthAt(next) != width) break;
        at = next;
    }
    CConvTable table;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RowLines* above = r > 0 ? &rows[r - 1] : nullptr;
        const RowLines* below = r + 1 < rows.size() ? &rows[r + 1] : nullptr;
        if (!BuildRow(rows[r], above, below, static_cast<int32_t>(r), table)) return false;
    }
    LinkMerges(table);
    if (!CollectContent(table, rows, cells)) return false;
    AppendItems(table, width, items);
    end = rows.back().BreakPos + 1;
    return true;
}

}  // namespace vlk
