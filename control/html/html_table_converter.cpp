/*
 * Turns tables drawn with line grids in the text into HTML, in two phases. ExtractTables walks the
 * working text, moves each table to a side text and leaves a placeholder whose record tells where
 * the table went. WriteTable later takes such a record, rebuilds rows and cells from the cell
 * markers and line bits, merges cells that no line separates, and writes the result. While a grid
 * is built, lines_ holds the current row and above_ the one before it, so rows have to be built
 * from top to bottom.
 */
#include "control/html/html_table_converter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/core/olebase/picture_conversions.h"
#include "control/html/html_export_session.h"
#include "control/html/html_export_site.h"
#include "control/html/html_import_site.h"
#include "control/html/html_object_table.h"
#include "control/html/html_page_builder.h"
#include "control/html/html_placeholder.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using Cell = CHtmlTableCell;

constexpr int32_t kColumnItemLength = 13;
constexpr uint16_t kFieldOfCellMarker = 48;  // fields of this kind may stand between table rows

// Line bits of an entry.
constexpr uint16_t kUpper = keisen_flag::kUpperVertical;  // 1
constexpr uint16_t kLower = keisen_flag::kLowerVertical;  // 2
constexpr uint16_t kTopRun = keisen_flag::kTopLine;       // 4
constexpr uint16_t kBottom = keisen_flag::kBottomLine;    // 8

// Start and end edge bits of a scanned cell.
constexpr uint16_t kEdgeUpper = 1;
constexpr uint16_t kEdgeLower = 2;
// These bits are not the line bits of an entry: a top run is 4 there and 8 here, with 4 meaning a
// top run one position earlier. Edges are therefore set bit by bit and not copied.
constexpr uint16_t kEdgeTopBefore = 4;
constexpr uint16_t kEdgeTop = 8;
constexpr uint16_t kEdgeBottomBefore = 16;
constexpr uint16_t kEdgeBottom = 32;

// The length counts half positions, two to a character: 80 entries are a row 40 characters wide.
int32_t LengthOf(const std::vector<LineGridEntry>& lines) { return static_cast<int32_t>(lines.size()); }

// Negative values are cut to their 32-bit pattern here, and FromWords casts them back to the same
// number.
HtmlObjectWord Word(int64_t value) { return static_cast<HtmlObjectWord>(static_cast<uint32_t>(value)); }

}  // namespace

std::array<HtmlObjectWord, kMaxHtmlObjectWords> HtmlWriterTableRecord::ToWords() const {
    return {Word(SideTextId), Word(Start),     Word(End),         Word(PageStyle), Word(Columns),
            Word(FirstRow),   Word(LastRow),   Word(Placeholder), Word(After),     0};
}

HtmlWriterTableRecord HtmlWriterTableRecord::FromWords(std::span<const HtmlObjectWord> words) {
    HtmlWriterTableRecord record;
    // Too few words give a record with its default values instead of a partly filled one.
    if (words.size() < 9) return record;
    const auto at = [&](size_t i) { return static_cast<uint32_t>(words[i]); };
    record.SideTextId = at(0);
    record.Start = static_cast<int32_t>(at(1));
    record.End = static_cast<int32_t>(at(2));
    record.PageStyle = static_cast<uint16_t>(at(3));
    record.Columns = at(4);
    record.FirstRow = static_cast<uint16_t>(at(5));
    record.LastRow = static_cast<uint16_t>(at(6));
    record.Placeholder = static_cast<int32_t>(at(7));
    record.After = static_cast<int32_t>(at(8));
    return record;
}

CHtmlTableConverter::CHtmlTableConverter(HtmlExportSession& session)
    : session_(session), styles_(session.site != nullptr ? session.site->EngineSite().StyleSheet() : nullptr) {}

// The grid, the builder and the resolver go first, because the last two work on the side text that
// DeleteStore takes away.
CHtmlTableConverter::~CHtmlTableConverter() {
    tables_.Clear();
    builder_.reset();
    resolver_.reset();
    if (side_ != nullptr && session_.stores != nullptr) static_cast<void>(session_.stores->DeleteStore(sideId_));
}

// Can be called again after a failure: a side text that already exists is reused, and builder_ is
// replaced only after Begin has succeeded. ready_ is set last, so it vouches for the side text,
// the builder and the resolver together.
bool CHtmlTableConverter::Prepare() {
    if (working_ == nullptr || session_.stores == nullptr || session_.objects == nullptr) return false;
    try {
        if (side_ == nullptr && !session_.stores->CreateStore(CDocTextStores::kTempStoreKind, sideId_, side_)) {
            // Reset so that the destructor does not try to delete a store that was never made.
            side_ = nullptr;
            return false;
        }
        // The cells' text and the rules are written by a builder of its own over the side text.
        auto builder = std::make_unique<CHtmlPageBuilder>(session_, nullptr, html_builder_mode::kNoTables);
        if (!builder->Begin(*side_, session_.fileName)) return false;
        builder_ = std::move(builder);
        resolver_ = std::make_unique<CConvAttrResolver>(*side_, styles_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ready_ = true;
    return true;
}

int32_t CHtmlTableConverter::RowLengthAt(CTextStore& text, int32_t pos) const {
    std::vector<uint16_t> flags;
    // A block without a readable line grid counts as length 0, which ExtractTables takes as "no
    // table here".
    if (!ReadLineGridFlags(text, pos, -1, flags)) return 0;
    return static_cast<int32_t>(flags.size());
}

// ---- the pre-pass ----

int32_t CHtmlTableConverter::ExtractTables(int32_t start) {
    if (!ready_ && !Prepare()) return 0;
    CConvTextWalker walker(*working_, nullptr);
    // A text that ends (or whose items cannot be read) before start has nothing more to walk.
    if (walker.SeekTo(start) == 0) return 1;
    for (;;) {
        if (walker.IsType32()) {
            if (walker.ItemKind() == 0 || walker.ItemKind() == 1) columns_ = walker.ItemValue();
            if (walker.ItemKind() == 16) pageStyle_ = static_cast<uint16_t>(walker.ItemValue());
        } else if (walker.IsAttrBlock()) {
            const int32_t n = RowLengthAt(*working_, walker.Position());
            if (n > 0) {
                rowLength_ = n;
                const int32_t measured = MeasureTable(walker);
                // A negative result means that nothing can be walked any more after the table,
                // which is a normal end; 0 is a real failure.
                if (measured <= 0) return measured < 0 ? 1 : 0;
            }
        }
        // This also steps past a row that MeasureTable left in place, so the same row is not
        // measured twice.
        if (walker.NextOfInterest() == 0) return 1;
    }
}

// Finds how far the table reaches, row by row, and notes the shape of its first and last rows.
// Each row's flags are boiled down to four facts: no upper pieces, no lower pieces, only a top
// line, only a bottom line. Returns 1 to go on, 0 on failure and -1 when the walk cannot resume.
int32_t CHtmlTableConverter::MeasureTable(CConvTextWalker& walker) {
    const int32_t n = rowLength_;
    const int32_t tableStart = walker.Position();
    int32_t tableEnd = -1;
    std::vector<uint16_t> flags;
    for (bool first = true;; first = false) {
        if (!ReadLineGridFlags(*working_, walker.Position(), n, flags)) return 0;
        bool noUpper = true;
        bool noLower = true;
        bool onlyTop = false;
        bool onlyBottom = false;
        bool seenTop = false;
        bool seenBottom = false;
        for (const uint16_t word : flags) {
            const uint16_t bits = word & keisen_flag::kLineBits;
            if ((bits & kLower) != 0) {
                onlyTop = onlyBottom = false;
                noLower = false;
                // With both upper and lower pieces seen, all four facts are false and no later
                // word can change that.
                if (!noUpper) break;
            }
            if ((bits & kUpper) != 0) {
                onlyTop = onlyBottom = false;
                noUpper = false;
                if (!noLower) break;
            }
            if ((bits & kTopRun) != 0) {
                // A row with both a top and a bottom line is neither pattern, whichever comes
                // first. The words 4, 4, 4 leave onlyTop true; 4 followed by 8 clears it.
                if (seenBottom) {
                    onlyTop = onlyBottom = false;
                } else {
                    onlyTop = noUpper && noLower;
                }
                seenTop = true;
            }
            if ((bits & kBottom) != 0) {
                if (seenTop) {
                    onlyTop = onlyBottom = false;
                } else {
                    onlyBottom = noUpper && noLower;
                }
                seenBottom = true;
            }
        }
        // For the words 4, 4, 4 the descriptor is kOnlyTop, kNoUpper and kNoLower together; a row
        // with upper and lower pieces gives 0.
        const auto descriptor = static_cast<uint16_t>((onlyTop ? html_row::kOnlyTop : 0) |
                                                      (onlyBottom ? html_row::kOnlyBottom : 0) |
                                                      (noUpper ? html_row::kNoUpper : 0) |
                                                      (noLower ? html_row::kNoLower : 0));
        // A later row without upper line pieces (a row that only draws lines among them) starts
        // no table row.
        if (!first && noUpper) break;
        // A row without its end is no table row.
        if (walker.NextParaEnd() == 0) break;
        // The end is exclusive and takes in the row's paragraph end. It moves only after a
        // complete row, so leaving the loop at a later row keeps the table found so far.
        tableEnd = walker.Position() + walker.Length();
        if (first && (onlyTop || onlyBottom || noLower)) {
            // A one-row table: a line pattern, or a row open at its foot.
            firstRow_ = lastRow_ = descriptor;
            break;
        }
        if (!first && noLower) {
            // Upper pieces without lower ones close the table with this row.
            lastRow_ = html_row::kNoLower;
            break;
        }
        if (first) firstRow_ = descriptor;
        lastRow_ = descriptor;
        if (walker.Next() == 0) break;
        bool atEnd = false;
        // Fields of this kind between two rows do not end the table; they become part of the moved
        // span if another row follows.
        while (walker.IsField() && walker.FieldKind() == kFieldOfCellMarker) {
            if (walker.Next() == 0) {
                atEnd = true;
                break;
            }
        }
        // The next row must have exactly the same number of half positions, otherwise it is left
        // for a table of its own.
        if (atEnd || !walker.IsAttrBlock() || RowLengthAt(*working_, walker.Position()) != n) break;
    }
    // tableEnd is still -1 when not even the first row was complete; then nothing is moved.
    if (tableEnd > tableStart && !StoreTable(tableStart, tableEnd)) return 0;
    // The walk goes on from what now stands at the table's start: its placeholder, or the row
    // that is no table.
    return walker.SeekTo(tableStart) != 0 ? 1 : -1;
}

// Moves the span to the side text and puts the placeholder, with its record, in its place. The
// record is filled in around the move, because Start must be read before the side text grows and
// End after.
bool CHtmlTableConverter::StoreTable(int32_t start, int32_t end) {
    resolver_->ClearParagraph();
    resolver_->SetPageStyle(pageStyle_);
    resolver_->SetColumns(columns_);
    // A table as wide as its column keeps the columns; any other is laid out over one column.
    const int32_t chars = resolver_->CharsPerLine(CConvAttrResolver::kDefaultCharSize);
    // A table of 80 half positions is compared as 40 characters. If the line also takes 40, no
    // column item is needed.
    const bool columnItem = chars != rowLength_ / 2;
    // The member is changed, not just the record: later tables see 0 as well until the walk meets
    // another column item.
    if (columnItem) columns_ = 0;

    HtmlWriterTableRecord record;
    record.SideTextId = sideId_;
    // Text goes in ahead of the store's last unit, hence the - 1. With a count of 1 before and 120
    // units moved, Start is 0 and End is 120, one past the table.
    record.Start = side_->GetCount() - 1;
    record.PageStyle = pageStyle_;
    record.Columns = columns_;
    record.FirstRow = firstRow_;
    record.LastRow = lastRow_;
    record.Placeholder = start;
    // The position right behind all that replaces the table. BuildRows compares it with the next
    // record's Placeholder to see whether two tables touch.
    record.After = start + kHtmlPlaceholderLength + (columnItem ? kColumnItemLength : 0);
    if (!MoveToSideText(start, end)) return false;
    record.End = side_->GetCount() - 1;

    const std::array<HtmlObjectWord, kMaxHtmlObjectWords> words = record.ToWords();
    const int32_t key = session_.objects->Add(kHtmlTableObjectKind, words);
    if (key == 0) return false;
    if (session_.objects->InsertPlaceholder(kHtmlTableObjectKind, key, *working_, start) != kHtmlPlaceholderLength) {
        return false;
    }
    // Inserted at start after the placeholder went in there, so the column item ends up in front
    // of it.
    return !columnItem || CCode32Item::InsertWithBreak(start, working_, 0) == kColumnItemLength;
}

bool CHtmlTableConverter::MoveToSideText(int32_t start, int32_t end) {
    const int32_t n = end - start;
    // The last unit of the working text must stay, so the span may reach up to it but not include
    // it.
    if (start < 0 || n <= 0 || end > working_->GetCount() - 1) return false;
    try {
        std::vector<char16_t> units(static_cast<size_t>(n));
        std::vector<CTextAttrRecord> records(static_cast<size_t>(n));
        if (working_->GetChars(start, n, units.data()) != n || working_->GetCharAttrs(start, n, records.data()) != n) {
            return false;
        }
        // The copy goes in before the span leaves the working text, so that a refusal loses
        // nothing.
        const int32_t at = side_->GetCount() - 1;
        const int32_t inserted = side_->InsertCharsWithAttrs(at, n, units.data(), records.data());
        if (inserted != n) {
            // A partial insertion is taken out again, so that the side text holds whole tables
            // only.
            if (inserted > 0) static_cast<void>(side_->DeleteChars(at, inserted));
            return false;
        }
        if (working_->DeleteChars(start, n) != n) {
            static_cast<void>(side_->DeleteChars(at, n));
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- writing ----

int32_t CHtmlTableConverter::WriteTable(const HtmlWriterTableRecord& record, CHtmlTextBuffer& out) {
    int32_t done = BuildGrid(record);
    if (done != 0 && builder_ != nullptr) {
        // A table takes the short path only if it has one row and split_ is false. The steps of
        // the long path depend on each other and stop at the first that returns 0.
        done = rowCount_ != 1 || split_ ? SplitTables() && FormatTables() && Emit(out) : WriteSingleRow(out);
    } else {
        done = 0;
    }
    // The grid serves one table only and is dropped on success and failure alike.
    tables_.Clear();
    table_ = nullptr;
    return done != 0 ? 1 : 0;
}

// Lays out rows and cells for one record without writing anything. The resolver gets the page
// style and columns saved in the record, not the current ones, because the table has left the
// place where they applied.
int32_t CHtmlTableConverter::BuildGrid(const HtmlWriterTableRecord& record) {
    tables_.Clear();
    table_ = nullptr;
    rowCount_ = 0;
    // A record is accepted only if it names the side text of this converter; positions from
    // another store would mean nothing here.
    if (!ready_ || record.SideTextId != sideId_) return 0;
    table_ = tables_.Add();
    if (table_ == nullptr) return 0;
    resolver_->ClearParagraph();
    resolver_->SetPageStyle(record.PageStyle);
    resolver_->SetColumns(record.Columns);
    width_ = resolver_->LineWidth();
    // Multiplied by ten before the conversion, so the pixel width keeps one more decimal digit.
    // The product is formed in 64 bits and then saturated, since it may not fit in 32.
    width10_ = HimetricToPixels(plat::SaturateInt32(int64_t{width_} * 10));
    record_ = record;
    if (!BuildRows(record) || !MergeCells(*table_)) {
        tables_.Clear();
        table_ = nullptr;
        return 0;
    }
    // Remembered only once the whole grid stands, for the check for touching tables in the next
    // call.
    last_ = record;
    hasLast_ = true;
    return 1;
}

// Splits the stored span into rows: a line block, the cell markers behind it and the paragraph
// end. A row without a paragraph end inside the span fails the whole table.
bool CHtmlTableConverter::BuildRows(const HtmlWriterTableRecord& record) {
    if (record.Start < 0 || record.End > side_->GetCount() - 1) return false;
    // The first row has the last table's last row above it when that table ends right here.
    hasAbove_ = hasLast_ && last_.After == record.Placeholder && !above_.empty();
    // Without a touching table above, stale lines must not lend their bottom line to this table's
    // first row as a top border.
    if (!hasAbove_) above_.clear();
    CConvTextWalker walker(*side_, nullptr);
    rowIndex_ = 0;
    openCells_ = false;
    bool more = walker.SeekTo(record.Start) != 0;
    std::vector<std::pair<int32_t, int32_t>> markers;
    // The side text holds tables one behind another, so the walk has to stop at record.End and not
    // at the end of the text.
    while (more && walker.Position() < record.End && walker.IsAttrBlock()) {
        rowStart_ = walker.Position();
        rowBlockEnd_ = rowStart_ + walker.Length();
        markers.clear();
        int32_t rowEnd = -1;
        while (walker.Next() != 0 && walker.Position() < record.End) {
            if (walker.IsParaEnd()) {
                rowEnd = walker.Position();
                break;
            }
            if (walker.IsCellMarker()) markers.emplace_back(walker.Position(), walker.Position() + walker.Length());
        }
        if (rowEnd < 0 || !BuildRow(rowEnd, markers)) return false;
        ++rowIndex_;
        more = walker.Next() != 0;
        while (more && walker.IsField() && walker.FieldKind() == kFieldOfCellMarker) more = walker.Next() != 0;
    }
    rowCount_ = rowIndex_;
    if (rowCount_ == 0) return false;
    // False for a single row that is only a top or only a bottom line, which WriteTable hands to
    // WriteSingleRow; true for everything else.
    split_ = !(rowCount_ == 1 && (record.LastRow & (html_row::kOnlyTop | html_row::kOnlyBottom)) != 0);
    return true;
}

// The order matters: markers place the cells, CompleteRow fills the gaps and settles the extents,
// and only then can the cells be compared with those above.
bool CHtmlTableConverter::BuildRow(int32_t rowEnd, const std::vector<std::pair<int32_t, int32_t>>& markers) {
    if (!ReadLineGridItem(*side_, rowStart_, -1, lines_) || lines_.empty()) return false;
    // Every row of a table has the first row's length (the pre-pass keeps them so).
    if (rowIndex_ == 0) n_ = LengthOf(lines_);
    if (LengthOf(lines_) != n_) return false;
    CHtmlTableRow* row = table_->Rows.Add();
    if (row == nullptr) return false;
    row->SourceRow = rowIndex_;
    for (const auto& [markerPos, markerEnd] : markers) {
        if (!AddMarkedCell(*row, markerPos, markerEnd)) return false;
    }
    // Each marker closes the text of the cell before it, so the last cell is still open here and
    // runs to the paragraph end.
    if (Cell* last = row->Cells.At(row->Cells.Count() - 1); last != nullptr) last->Ranges.At(0)->End = rowEnd;
    if (!CompleteRow(*row)) return false;
    if (rowIndex_ > 0) LinkWithRowAbove(*row);
    // After the swap this row's lines are the ones above the next row. It has to come after the
    // border work, which reads both vectors.
    std::swap(lines_, above_);
    hasAbove_ = true;
    return true;
}

bool CHtmlTableConverter::AddMarkedCell(CHtmlTableRow& row, int32_t markerPos, int32_t markerEnd) {
    Code48Header header;
    // A marker whose header cannot be read places no cell.
    if (CCode48Item(side_).ReadHeader(markerPos, header, nullptr) == 0) return true;
    // Fetched before Add, while the last cell is still the previous one; null for the first marker
    // of a row.
    Cell* previous = row.Cells.At(row.Cells.Count() - 1);
    Cell* cell = row.Cells.Add();
    CConvCellRange* range = cell != nullptr ? cell->Ranges.Add() : nullptr;
    if (range == nullptr) return false;
    // The marker's half positions, first and end; kept inside the row.
    const int32_t n = LengthOf(lines_);
    // Two zeros mean that the marker gives no position. CompleteRow recognises such a cell by
    // First and Last both being 0 and takes its extent from the lines.
    if (header.value1 == 0 && header.value2 == 0) {
        cell->First = cell->Last = 0;
    } else {
        cell->First = std::clamp<int32_t>(header.value1, 0, n - 1);
        // value2 is exclusive and Last inclusive: values 4 and 12 in a row of 80 give First 4 and
        // Last 11.
        cell->Last = std::clamp<int32_t>(int32_t{header.value2} - 1, cell->First, n - 1);
    }
    CellBorders(*cell);
    cell->SourceRow = rowIndex_;
    range->Start = markerEnd;
    range->End = -1;
    range->BlockPos = rowStart_;
    range->BlockEnd = rowBlockEnd_;
    range->ItemStart = markerPos;
    range->ItemEnd = markerEnd;
    // The cell's share of the line width: 4 to 11 of 80 over a width of 16000 gives 7 * 16000 / 80
    // = 1400.
    range->Width = plat::DivideOrZero(int64_t{cell->Last - cell->First} * width_, n);
    if (previous != nullptr) previous->Ranges.At(0)->End = markerPos;
    return true;
}

// Reads the borders of a marked cell from the lines around it. Its top border is the bottom line
// of the row above; left and right are looked for a few positions outside the cell. Positions
// beyond the row are harmless, as they count as having no lines.
void CHtmlTableConverter::CellBorders(Cell& cell) const {
    cell.ClearLines();
    cell.Borders = 0;
    const int32_t f = cell.First;
    const int32_t l = cell.Last;
    const auto take = [&cell](Cell::Line slot, uint16_t bit, uint32_t color, uint16_t style) {
        cell.Borders |= bit;
        cell.Colors[slot] = color;
        cell.Styles[slot] = style;
    };
    uint32_t color = Cell::kNoColor;
    uint16_t style = Cell::kNoStyle;
    if (hasAbove_) {
        for (int32_t p = f; p < l; ++p) {
            if (LineAt(above_, p, kBottom, color, style)) {
                take(Cell::kLineTop, Cell::kTop, color, style);
                break;
            }
        }
    }
    for (int32_t p = f; p < l; ++p) {
        if (LineAt(lines_, p, kBottom, color, style)) {
            take(Cell::kLineBottom, Cell::kBottom, color, style);
            break;
        }
    }
    constexpr uint16_t kAny = kUpper | kLower | kTopRun;
    // For a cell from 3 to 10 the right border is looked for at 11 and 12, the left one at 2, 1
    // and 0.
    if (LineAt(lines_, l + 1, kAny, color, style) || LineAt(lines_, l + 2, kAny, color, style)) {
        take(Cell::kLineRight, Cell::kRight, color, style);
    }
    if (LineAt(lines_, f - 1, kUpper | kLower, color, style) || LineAt(lines_, f - 2, kTopRun, color, style) ||
        LineAt(lines_, f - 2, kUpper | kLower, color, style) || LineAt(lines_, f - 3, kTopRun, color, style)) {
        take(Cell::kLineLeft, Cell::kLeft, color, style);
    }
    // One line stands for the whole cell: the left one if there is one, else the right, else the
    // bottom.
    const Cell::Line chosen = (cell.Borders & Cell::kLeft) != 0    ? Cell::kLineLeft
                              : (cell.Borders & Cell::kRight) != 0 ? Cell::kLineRight
                                                                   : Cell::kLineBottom;
    cell.Colors[Cell::kLineChosen] = cell.Colors[chosen];
    cell.Styles[Cell::kLineChosen] = cell.Styles[chosen];
}

// Makes the cells cover the row from left to right. edge is the first half position not yet taken;
// marked cells are fitted to it, and stretches without a marker get cells of their own.
bool CHtmlTableConverter::CompleteRow(CHtmlTableRow& row) {
    const int32_t n = LengthOf(lines_);
    const Scan margin = ScanEnd(0, 0);
    // A first line within the first three positions is the table's left margin, and the cells
    // start there; anything further in belongs to a cell, so the row starts at 0.
    int32_t edge = margin.Stop < 3 ? margin.Stop : 0;
    for (int32_t i = 0; i < row.Cells.Count();) {
        Cell& cell = *row.Cells.At(i);
        if (!cell.Scanned && cell.First == 0 && cell.Last == 0) {
            // A marker without positions: the cell's extent comes from the lines.
            ScanCell(cell, edge);
            ++i;
        } else if (cell.First - edge < 3) {
            Place(cell, edge, ScanEnd(cell.First + 1, 0).Stop);
            ++i;
        } else {
            // The lines close a cell that no marker placed before this one.
            Cell* gap = row.Cells.Insert(i);
            if (gap == nullptr || !InitGapCell(*gap)) return false;
            ScanCell(*gap, edge);
            ++i;
        }
    }
    if (n > 0 && row.Cells.Count() == 0) {
        Cell* gap = row.Cells.Add();
        if (gap == nullptr || !InitGapCell(*gap)) return false;
        ScanCell(*gap, edge);
    }
    // Up to two positions at the right end may stay uncovered. Each new cell starts behind the
    // last one and takes at least one position, so the loop ends.
    for (Cell* last = row.Cells.At(row.Cells.Count() - 1); last != nullptr && last->Last < n - 3;
         last = row.Cells.At(row.Cells.Count() - 1)) {
        edge = last->Last + 1;
        Cell* gap = row.Cells.Add();
        if (gap == nullptr || !InitGapCell(*gap)) return false;
        ScanCell(*gap, edge);
    }
    if (Cell* last = row.Cells.At(row.Cells.Count() - 1); last != nullptr && last->Last >= n) last->Last = n - 1;
    if (openCells_) GroupOpenCells(row);
    return true;
}

// A gap cell has no text of its own; its range only points to the row's line block.
bool CHtmlTableConverter::InitGapCell(Cell& cell) const {
    CConvCellRange* range = cell.Ranges.Add();
    if (range == nullptr) return false;
    range->BlockPos = rowStart_;
    range->BlockEnd = rowBlockEnd_;
    cell.SourceRow = rowIndex_;
    return true;
}

// Gives a cell its extent and borders from the lines alone. balance_ is a by-product of ScanEnd
// and must be read before another scan overwrites it.
void CHtmlTableConverter::ScanCell(Cell& cell, int32_t& edge) {
    const Scan start = ScanStart(edge);
    const Scan end = ScanEnd(start.Stop + 1, start.Edge);
    Place(cell, edge, end.Stop);
    const int32_t first = cell.First;
    const int32_t r = cell.Last + 1;
    cell.Borders = BorderCode(start.Edge, end.Edge);
    constexpr uint16_t kOpenStart = kEdgeUpper | kEdgeLower | kEdgeTop;
    constexpr uint16_t kOpenEnd = kEdgeUpper | kEdgeLower;
    // Lines crossing at both corners do not tell whether the cell has a top or a bottom line, so
    // both are cleared and GroupOpenCells decides once the whole row is known.
    if (balance_ == 0 && (start.Edge & kOpenStart) == kOpenStart && (end.Edge & kOpenEnd) == kOpenEnd) {
        cell.Borders &= static_cast<uint16_t>(~(Cell::kTop | Cell::kBottom));
        cell.Open = true;
        openCells_ = true;
    } else {
        // Counts only if every position from First to Last - 1 has a styled line; r is Last + 1,
        // hence r - 2.
        if (hasAbove_ && StyledBottomLine(above_, first, r - 2)) cell.Borders |= Cell::kTop;
        if (StyledBottomLine(lines_, first, r - 2)) cell.Borders |= Cell::kBottom;
    }
    // The start edge's line sets the look of the cell, and the end edge's is used only when the
    // start has neither colour nor style.
    const Scan& found = start.Color != Cell::kNoColor || start.Style != Cell::kNoStyle ? start : end;
    cell.Colors.fill(found.Color);
    cell.Styles.fill(found.Style);
    cell.Balance = balance_;
    cell.Scanned = true;
}

void CHtmlTableConverter::Place(Cell& cell, int32_t& edge, int32_t stop) const {
    // Every cell takes at least one half position inside the row, and edge never goes back.
    const int32_t n = LengthOf(lines_);
    cell.First = std::min(edge, n - 1);
    // With edge 2 and stop 11 the cell is 2 to 10 and edge becomes 11. First is at most n - 1, so
    // the clamp's lower bound cannot exceed n.
    const int32_t r = std::clamp(stop, cell.First + 1, n);
    cell.Last = r - 1;
    edge = std::max(edge, r);
}

// Handles each run of neighbouring open cells as one: all of them get the same borders, gathered
// from the cells on either side. Only scanned neighbours count.
void CHtmlTableConverter::GroupOpenCells(CHtmlTableRow& row) const {
    const int32_t count = row.Cells.Count();
    for (int32_t i = 0; i < count;) {
        if (!row.Cells.At(i)->Open) {
            ++i;
            continue;
        }
        int32_t end = i;
        while (end < count && row.Cells.At(end)->Open) ++end;
        uint16_t combined = 0;
        if (const Cell* before = row.Cells.At(i - 1); before != nullptr && before->Scanned) combined |= before->Borders;
        if (const Cell* after = row.Cells.At(end); after != nullptr && after->Scanned) combined |= after->Borders;
        if ((combined & ~(Cell::kLeft | Cell::kRight)) == 0) {
            combined |= row.Cells.At(i)->Balance > 0 ? Cell::kBottom : Cell::kTop;
        }
        for (int32_t k = i; k < end; ++k) row.Cells.At(k)->Borders |= combined;
        i = end;
    }
}

// Pairs the cells of two rows from right to left. Starts that differ by up to 4 positions can be
// brought together first; cells with the same start and end and no line between them are then
// linked, and MergeCells joins them.
void CHtmlTableConverter::LinkWithRowAbove(CHtmlTableRow& lower) {
    CHtmlTableRow* upper = table_->Rows.At(table_->Rows.Count() - 2);
    if (upper == nullptr) return;
    int32_t b = upper->Cells.Count() - 1;
    int32_t d = lower.Cells.Count() - 1;
    while (b >= 0 && d >= 0) {
        Cell& u = *upper->Cells.At(b);
        Cell& l = *lower.Cells.At(d);
        if (u.First == l.First) {
            if (u.Last == l.Last && (u.Borders & Cell::kBottom) == 0 && (l.Borders & Cell::kTop) == 0) {
                u.Below = &l;
                l.Above = &u;
            }
            --b;
            --d;
        } else if (l.First > u.First) {
            // A first cell moves its neighbour's start only as far as that cell reaches.
            const Cell* left = lower.Cells.At(d - 1);
            if (d == 0) {
                if (l.First > u.Last) break;
                u.First = l.First;
            } else if (l.First - u.First > 4 || left->Last >= u.First) {
                --d;
            } else {
                l.First = u.First;
            }
        } else {
            const Cell* left = upper->Cells.At(b - 1);
            if (b == 0) {
                if (u.First > l.Last) break;
                l.First = u.First;
            } else if (u.First - l.First > 4 || left->Last >= l.First) {
                --b;
            } else {
                u.First = l.First;
            }
        }
    }
}

// Joins every chain of linked cells into its topmost cell, which collects the text ranges in row
// order. Cells joined into one above are marked and removed when the loop reaches their own row,
// so rows must be taken from the top.
bool CHtmlTableConverter::MergeCells(CHtmlTable& table) const {
    // Taken before any row is removed, because the full-height test below needs the original
    // number of rows.
    const int32_t rows = table.Rows.Count();
    constexpr uint16_t kCarried = Cell::kBottom | Cell::kLeft | Cell::kRight;
    for (int32_t r = 0; r < table.Rows.Count();) {
        CHtmlTableRow& row = *table.Rows.At(r);
        for (int32_t c = 0; c < row.Cells.Count();) {
            Cell& cell = *row.Cells.At(c);
            if (cell.Merged) {
                row.Cells.Remove(c);
                continue;
            }
            const Cell* tail = &cell;
            for (Cell* below = cell.Below; below != nullptr; below = below->Below) {
                if (const CConvCellRange* source = below->Ranges.At(0); source != nullptr) {
                    CConvCellRange* copy = cell.Ranges.Add();
                    if (copy == nullptr) return false;
                    *copy = *source;
                }
                // The top border is not carried: that of a lower cell would lie inside the merged
                // one.
                cell.Borders |= below->Borders & kCarried;
                for (const Cell::Line slot : {Cell::kLineLeft, Cell::kLineRight, Cell::kLineBottom, Cell::kLineChosen}) {
                    // The first known colour or style from the top wins; lower cells only fill
                    // what is still unset.
                    if (cell.Colors[slot] == Cell::kNoColor) cell.Colors[slot] = below->Colors[slot];
                    if (cell.Styles[slot] == Cell::kNoStyle) cell.Styles[slot] = below->Styles[slot];
                }
                below->Merged = true;
                tail = below;
            }
            // The merge is made: the cells below go with their rows.
            cell.Below = nullptr;
            // One range per row means that the cell spans the whole table. Its outer borders then
            // follow the shapes of the first and last rows noted by the pre-pass.
            if (!cell.Scanned && cell.Ranges.Count() == rows) {
                if ((record_.FirstRow & (html_row::kOnlyTop | html_row::kNoUpper)) != 0) {
                    cell.Borders &= static_cast<uint16_t>(~Cell::kTop);
                }
                if (!tail->Scanned && (record_.LastRow & (html_row::kOnlyTop | html_row::kNoLower)) != 0) {
                    cell.Borders &= static_cast<uint16_t>(~Cell::kBottom);
                }
            }
            ++c;
        }
        if (row.Cells.Count() == 0) {
            // The following row moves up to index r, so r is not advanced.
            table.Rows.Remove(r);
        } else {
            ++r;
        }
    }
    return true;
}

// ---- line data ----

uint16_t CHtmlTableConverter::BitsAt(const std::vector<LineGridEntry>& lines, int32_t pos) {
    // Positions outside the row have no lines, which lets the callers probe beyond either end
    // without checks of their own.
    if (pos < 0 || pos >= LengthOf(lines)) return 0;
    return lines[static_cast<size_t>(pos)].Flags & keisen_flag::kLineBits;
}

bool CHtmlTableConverter::LineAt(const std::vector<LineGridEntry>& lines, int32_t pos, uint16_t mask, uint32_t& color,
                                 uint16_t& style) {
    // On false, color and style are left as they were, so a caller's earlier values survive a
    // failed probe.
    const uint16_t bits = BitsAt(lines, pos) & mask;
    if (bits == 0) return false;
    // Bits 1, 2, 8, 4 in this order, each with its segment of the line record.
    static constexpr std::pair<uint16_t, int32_t> kOrder[] = {{kUpper, kUpperVerticalSegment},
                                                              {kLower, kLowerVerticalSegment},
                                                              {kBottom, kBottomSegment},
                                                              {kTopRun, kTopSegment}};
    const LineGridEntry& entry = lines[static_cast<size_t>(pos)];
    for (const auto& [bit, segment] : kOrder) {
        if ((bits & bit) == 0) continue;
        color = LineSegmentColor(entry, segment);
        // A null segment still counts as a line and gives its colour, but has no style;
        // StyledBottomLine relies on this to reject it.
        style = IsNullLineSegment(entry, segment) ? Cell::kNoStyle : static_cast<uint16_t>(LineSegmentStyle(entry, segment));
        return true;
    }
    return false;
}

bool CHtmlTableConverter::StyledBottomLine(const std::vector<LineGridEntry>& lines, int32_t first, int32_t last) {
    // An empty span has no line, so that a cell one position wide gets no border from this test.
    if (first > last) return false;
    for (int32_t p = first; p <= last; ++p) {
        uint32_t color = 0;
        uint16_t style = 0;
        if (!LineAt(lines, p, kBottom, color, style) || style == Cell::kNoStyle) return false;
    }
    return true;
}

// Finds the first position from start on that has a vertical piece or a top run; a bottom line
// alone does not stop it. If there is none, Stop is the row's length.
CHtmlTableConverter::Scan CHtmlTableConverter::ScanStart(int32_t start) const {
    const int32_t n = LengthOf(lines_);
    Scan scan;
    const uint16_t before = BitsAt(lines_, start - 1);
    if ((before & kTopRun) != 0) scan.Edge |= kEdgeTopBefore;
    if ((before & kBottom) != 0) scan.Edge |= kEdgeBottomBefore;
    scan.Stop = n;
    for (int32_t p = std::max(start, 0); p < n; ++p) {
        const uint16_t bits = BitsAt(lines_, p);
        if ((bits & (kUpper | kLower | kTopRun)) == 0) continue;
        if ((bits & kUpper) != 0) scan.Edge |= kEdgeUpper;
        if ((bits & kLower) != 0) scan.Edge |= kEdgeLower;
        if ((bits & kTopRun) != 0) scan.Edge |= kEdgeTop;
        static_cast<void>(LineAt(lines_, p, kUpper | kLower | kTopRun, scan.Color, scan.Style));
        scan.Stop = p;
        break;
    }
    return scan;
}

// Finds where a cell ends, depending on the pieces its start edge has. balance counts lower pieces
// as +1 and upper ones as -1, the start edge included. Stop is the row's length when nothing ends
// the cell.
CHtmlTableConverter::Scan CHtmlTableConverter::ScanEnd(int32_t start, uint16_t startEdge) {
    const int32_t n = LengthOf(lines_);
    const bool s1 = (startEdge & kEdgeUpper) != 0;
    const bool s2 = (startEdge & kEdgeLower) != 0;
    const bool s8 = (startEdge & kEdgeTop) != 0;
    int32_t balance = (s2 ? 1 : 0) - (s1 ? 1 : 0);
    Scan scan;
    scan.Stop = n;
    bool run = false;
    int32_t remembered = -1;
    const auto seen = [&scan] { return scan.Color != Cell::kNoColor || scan.Style != Cell::kNoStyle; };
    for (int32_t p = std::max(start, 0); p < n; ++p) {
        const uint16_t bits = BitsAt(lines_, p);
        const bool b1 = (bits & kUpper) != 0;
        const bool b2 = (bits & kLower) != 0;
        const bool b4 = (bits & kTopRun) != 0;
        if (b1) --balance;
        if (b2) ++balance;
        // Whether the cell lies under a top run is settled at its first position. Such a cell ends
        // where the run stops, any other where a run begins: from 1 on, the words 4, 4, 4, 0 give
        // Stop 4.
        if (p == start && b4) run = true;
        if (run && b4 && !seen()) static_cast<void>(LineAt(lines_, p, kTopRun, scan.Color, scan.Style));
        bool stop = false;
        if (s2 && b2) {
            // A second lower piece shows that the cell had already ended at the first one, so Stop
            // goes back to it.
            if (remembered >= 0) {
                scan.Stop = remembered;
                break;
            }
            if (b1 || !b4) {
                stop = true;
            } else {
                // Not yet a stop by itself: the top-run test below still applies, ending the cell
                // here outside a run and letting the scan go on inside one.
                remembered = p;
            }
        } else if (s2 && !b2 && b1 && !s8) {
            stop = true;
        } else if (!s2 && s1) {
            stop = b1;
        } else if (!s2 && !s1) {
            stop = b1 || b2;
        }
        if (!stop) stop = run ? !b4 : b4;
        if (stop) {
            scan.Stop = p;
            break;
        }
    }
    // Without a top run to take the look from, the vertical piece at the stop gives it. A Stop at
    // the row's length finds none and changes nothing.
    if (!seen()) static_cast<void>(LineAt(lines_, scan.Stop, kUpper | kLower, scan.Color, scan.Style));
    const uint16_t at = BitsAt(lines_, scan.Stop);
    const uint16_t before = BitsAt(lines_, scan.Stop - 1);
    scan.Edge = static_cast<uint16_t>(((at & kUpper) != 0 ? kEdgeUpper : 0) | ((at & kLower) != 0 ? kEdgeLower : 0) |
                                      ((before & kTopRun) != 0 ? kEdgeTopBefore : 0) |
                                      ((at & kTopRun) != 0 ? kEdgeTop : 0) |
                                      ((before & kBottom) != 0 ? kEdgeBottomBefore : 0) |
                                      ((at & kBottom) != 0 ? kEdgeBottom : 0));
    balance_ = balance;
    return scan;
}

// The first matching test decides, so their order counts. s and e hold the vertical pieces of each
// edge: 1 upper, 2 lower, 3 both. A start of 9 (upper and top run) with an end of 2 gives s 1 and
// e 2, and so 9.
uint16_t CHtmlTableConverter::BorderCode(uint16_t start, uint16_t end) {
    const int32_t s = start & 3;
    const int32_t e = end & 3;
    if ((start & kEdgeTop) == 0) return 12;
    // With both pieces at both edges this test and the later one for upper pieces would match;
    // standing first, it makes the result 13 and not 14.
    if ((start & kEdgeLower) != 0 && (end & kEdgeLower) != 0) return 13;
    if (s == 1 && e == 2) return 9;
    if (s == 2 && e == 1) return 5;
    if (s == 1 && e == 1) return 14;
    if (s == 0 && e == 2) return 9;
    if (s == 0 && e == 1) return 10;
    if (s == 2 && e == 0) return 5;
    if (s == 1 && e == 0) return 6;
    if ((start & kEdgeUpper) != 0 && (end & kEdgeUpper) != 0) return 14;
    return 13;
}

}  // namespace vlk
