#include "control/rtf/rtf_table_builder.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "control/keisen/keisen_row_cells.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kCellSeparator = 14;
constexpr char16_t kTextParagraphEnd = 10;
// The paragraph's line length {pitch, absolute, value}: pitch 0 gives value characters per line.
constexpr uint16_t kLineLengthKey = 2;
constexpr uint16_t kLineAlignmentKey = 36;
constexpr uint16_t kNoAlignment = 255;
constexpr int32_t kLineUnit = 336;        // twips of one line paragraph
constexpr int32_t kCharTwips = 210;       // a 10.5-point full-width character
constexpr int32_t kMinGridColumns = 8;
constexpr int32_t kMaxGridColumns = 1000;

// The kind code of the lines the reader draws (kind 1).
constexpr uint16_t kKindCode = 0x10;
// The line kind of a null line: a single line, drawn in the background colour.
constexpr int16_t kNullLineKind = 1;
constexpr auto kContinuesAbove = static_cast<uint16_t>(KeisenCellHeader::kContinuesAbove);

enum Side { kSideTop, kSideLeft, kSideBottom, kSideRight };

// A cell's columns lie between its two lines: from the column after its left line up to the
// column of its right line's boundary, which starts one column before that line (the lines are
// drawn with kind code 0x10, one column into a boundary two columns wide).
uint16_t CellLeft(const std::vector<int32_t>& lines, int32_t cell) {
    return static_cast<uint16_t>(lines[static_cast<size_t>(cell)] + 1);
}

uint16_t CellRight(const std::vector<int32_t>& lines, int32_t cell) {
    return static_cast<uint16_t>(lines[static_cast<size_t>(cell) + 1] - 1);
}

// The document's line kind of an RTF border (its word's code − 40) of a width in twips; 0 for
// no border. Kinds that come in widths take the thinner one below 21 twips, the middle one up
// to 37, the thickest above.
int16_t NativeKind(const RtfBorderState& border) {
    const int32_t kind = border.kind;
    if (kind <= 0) return 0;
    const int32_t step = border.width < 21 ? 0 : border.width <= 37 ? 1 : 2;
    if (kind <= 3) return static_cast<int16_t>(1 + step);
    if (kind <= 6) return static_cast<int16_t>(4 + step);
    if (kind >= 8 && kind <= 13) {
        const int32_t pairStart = kind - (kind % 2);  // 8, 10, 12
        return static_cast<int16_t>(pairStart + std::min(step, 1));
    }
    return static_cast<int16_t>(std::min(kind, 15));
}

}  // namespace

CTextAttrRecord CRtfTableBuilder::CellRecord(const RtfCellDef& cell) const {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    const int32_t percent = std::clamp(cell.shading / 100, 0, 100);
    if (cell.hatch == 0 && percent == 0) return record;
    record.Pattern = static_cast<uint8_t>(cell.hatch != 0 ? cell.hatch + 100 : percent);
    record.DecoColor = Colour(cell.patternColour);
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

CRtfTableBuilder::CRtfTableBuilder(CTextStore& store, const std::vector<uint32_t>& colours)
    : store_(store), colours_(colours) {}

void CRtfTableBuilder::BeginRow(int32_t pos) {
    rowStart_ = pos;
    cellEnds_.clear();
}

void CRtfTableBuilder::EndCell(int32_t pos) {
    if (InRow()) cellEnds_.push_back(pos);
}

void CRtfTableBuilder::Abandon() {
    rowStart_ = -1;
    cellEnds_.clear();
}

int32_t CRtfTableBuilder::GridColumns(int32_t textWidth) {
    // Two grid columns (half positions) for each half-width character of the line.
    const int32_t columns = std::clamp(4 * (std::max(textWidth, 0) / kCharTwips), kMinGridColumns, kMaxGridColumns);
    return columns - columns % 2;
}

std::vector<int32_t> CRtfTableBuilder::CellLines(const RtfRowState& row, int32_t cellCount, int32_t textWidth,
                                                 int32_t columns) {
    cellCount = std::min(cellCount, static_cast<int32_t>(row.cells.size()));
    std::vector<int32_t> lines;
    if (cellCount <= 0) return lines;
    const int64_t leftEdge = std::min(row.left, 0);
    const int64_t lastEdge = row.cells[static_cast<size_t>(cellCount - 1)].rightEdge;
    const int64_t usable = std::max<int64_t>(std::max<int64_t>(lastEdge, textWidth) - leftEdge, 1);
    const auto column = [&](int64_t twips) {
        return static_cast<int32_t>(std::clamp<int64_t>((twips - leftEdge) * columns / usable, 0, columns));
    };
    // The first cell starts at the even column strictly above that of the row's left edge; its
    // left line lies in the column before.
    const int32_t start = column(row.left);
    lines.push_back(std::min(start % 2 == 0 ? start + 1 : start, columns - 3));
    for (int32_t i = 0; i < cellCount; ++i) {
        const int32_t last = std::min(column(row.cells[static_cast<size_t>(i)].rightEdge) & ~1, columns - 2);
        // A cell needs a column of its own between the boundaries of its lines: edges that do not
        // move right enough are pushed on, and the cells that no longer fit are left out.
        const int32_t line = std::max(last + 1, lines.back() + 4);
        if (line > columns - 1) break;
        lines.push_back(line);
    }
    return lines;
}

uint32_t CRtfTableBuilder::Colour(int32_t index) const {
    return index > 0 && static_cast<size_t>(index) < colours_.size() ? colours_[static_cast<size_t>(index)] : 0;
}

std::vector<LineGridEntry> CRtfTableBuilder::LineGrid(const RtfRowState& row, const std::vector<int32_t>& lines,
                                                      int32_t columns, int32_t line, int32_t lineCount) const {
    std::vector<LineGridEntry> grid(static_cast<size_t>(columns));
    // A border the row gives is drawn in its kind and colour; one it leaves out becomes a null
    // line, so that the cell stays closed (its text keeps to it) without a line to see. A drawn
    // line wins over a null one at a boundary that two cells share.
    const auto put = [&](int32_t at, uint16_t bits, std::initializer_list<int32_t> segments, const RtfBorderState& border) {
        LineGridEntry& entry = grid[static_cast<size_t>(at)];
        const int16_t kind = NativeKind(border);
        if (kind == 0 && (entry.Flags & bits) != 0) return;
        entry.Flags |= bits | kKindCode;
        for (const int32_t segment : segments) {
            SetLineSegment(entry, segment, kind == 0 ? kNullLineKind : kind, kind == 0 ? 0 : Colour(border.colour));
            SetNullLineSegment(entry, segment, kind == 0);
        }
    };
    const auto horizontal = [&](int32_t first, int32_t end, const RtfBorderState& border, uint16_t bit, int32_t segment) {
        for (int32_t at = first; at < end; ++at) put(at, bit, {segment}, border);
    };
    const auto vertical = [&](int32_t at, const RtfBorderState& border) {
        put(at, keisen_flag::kUpperVertical | keisen_flag::kLowerVertical, {kUpperVerticalSegment, kLowerVerticalSegment},
            border);
    };
    for (auto i = static_cast<int32_t>(lines.size()) - 2; i >= 0; --i) {
        const RtfCellDef& cell = row.cells[static_cast<size_t>(i)];
        const int32_t first = lines[static_cast<size_t>(i)];
        const int32_t end = lines[static_cast<size_t>(i) + 1];
        // A merge has no line between its cells.
        if (line == 0 && !cell.mergeContinued) horizontal(first, end, cell.borders[kSideTop], keisen_flag::kTopLine, kTopSegment);
        if (line == lineCount - 1 && !cell.mergeFirst) {
            horizontal(first, end, cell.borders[kSideBottom], keisen_flag::kBottomLine, kBottomSegment);
        }
        vertical(end, cell.borders[kSideRight]);
        vertical(first, cell.borders[kSideLeft]);
    }
    // The margins beside the cells close at the row's foot too: each row's margin is a region of
    // its own, not one that runs down the whole table.
    if (line == lineCount - 1 && !lines.empty()) {
        const RtfBorderState none;
        horizontal(0, lines.front(), none, keisen_flag::kBottomLine, kBottomSegment);
        horizontal(lines.back(), columns, none, keisen_flag::kBottomLine, kBottomSegment);
    }
    return grid;
}

int32_t CRtfTableBuilder::PutBlock(int32_t pos, bool existing, const std::vector<LineGridEntry>& grid,
                                   int32_t alignment) {
    CAttrBlock block(&store_);
    int32_t length = 0;
    if (existing ? block.Attach(pos) != 1 : block.Create(pos, length) != 1) return -1;
    const std::vector<char16_t> units = EncodeLineGridItem(grid);
    // The row's lines hold half as many half-width characters as the grid has columns: a row's
    // grid holds an entry for each half position of its line, twice its characters.
    const char16_t lineLength[3] = {0, 0, static_cast<char16_t>(grid.size() / 2)};
    int32_t delta = 0;
    bool done = block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta) == 1 &&
                block.SetValue(kLineLengthKey, 3, lineLength, delta) == 1;
    if (done && !existing && alignment >= 1 && alignment <= 3) {
        const char16_t value[1] = {static_cast<char16_t>(alignment)};
        done = block.SetValue(kLineAlignmentKey, 1, value, delta) == 1;
    }
    return done ? block.Position() + block.Length() : -1;
}

std::vector<CRtfTableBuilder::LineItem> CRtfTableBuilder::LineItems(const RtfRowState& row,
                                                                   const std::vector<int32_t>& lines,
                                                                   int32_t columns) const {
    std::vector<LineItem> items;
    // The margins beside the cells, outside the boundaries of the first and the last line.
    const int32_t leftMarginEnd = lines.front() - 1;
    if (leftMarginEnd > 0) items.push_back({0, static_cast<uint16_t>(leftMarginEnd), kLeftMargin, CTextAttrRecord::Blank()});
    for (int32_t i = 0; i + 1 < static_cast<int32_t>(lines.size()); ++i) {
        items.push_back({CellLeft(lines, i), CellRight(lines, i), i, CellRecord(row.cells[static_cast<size_t>(i)])});
    }
    const int32_t rightMarginStart = lines.back() + 1;
    if (rightMarginStart < columns) {
        items.push_back({static_cast<uint16_t>(rightMarginStart), static_cast<uint16_t>(columns), kRightMargin,
                         CTextAttrRecord::Blank()});
    }
    return items;
}

bool CRtfTableBuilder::BuildRow(const RtfRowState& row, int32_t textWidth, int32_t alignment, int32_t& insertAt) {
    const int32_t columns = GridColumns(textWidth);
    const std::vector<int32_t> lines = CellLines(row, static_cast<int32_t>(cellEnds_.size()), textWidth, columns);
    const int32_t rowStart = rowStart_;
    const std::vector<int32_t> cellEnds = cellEnds_;
    Abandon();
    const int32_t cellCount = lines.size() < 2 ? 0 : static_cast<int32_t>(lines.size()) - 1;
    // Text of cells that are not defined or do not fit stays in the last cell that does, each
    // such cell's end a tab; a row without any cell stays a paragraph of text.
    const char16_t tab[1] = {u'\t'};
    const auto ends = static_cast<int32_t>(cellEnds.size());
    const bool textBehind = ends > 0 && insertAt > cellEnds.back();
    const int32_t lastTab = cellCount == 0 || textBehind ? ends - 1 : ends - 2;
    for (int32_t i = lastTab; i >= std::max(cellCount - 1, 0); --i) {
        const int32_t done = store_.InsertCharsWithAttrs(cellEnds[static_cast<size_t>(i)], 1, tab, &CTextAttrRecord::Blank());
        if (done != 1) return false;
        ++insertAt;
    }
    if (rowStart < 0 || cellCount == 0) {
        const char16_t end[1] = {kTextParagraphEnd};
        const int32_t done = store_.InsertCharsWithAttrs(insertAt, 1, end, &CTextAttrRecord::Blank());
        insertAt += std::max(done, 0);
        return done == 1;
    }
    int32_t rowEnd = insertAt;
    const int64_t height = std::abs(int64_t{row.height});
    const auto lineCount = static_cast<int32_t>(std::clamp<int64_t>((kLineUnit + 2 * height) / (2 * kLineUnit), 1, kMaxRowLines));

    const char16_t separator[1] = {kCellSeparator};
    if (store_.InsertCharsWithAttrs(rowEnd, 1, separator, &CTextAttrRecord::Blank()) != 1) return false;
    insertAt = ++rowEnd;
    CAttrBlock existingBlock(&store_);
    const bool existing = existingBlock.Attach(rowStart) == 1;
    const int32_t textStart = existing ? rowStart + existingBlock.Length() : rowStart;
    CCode48Item items(&store_);
    const std::vector<LineItem> lineItems = LineItems(row, lines, columns);
    const int32_t before = store_.GetCount();
    // The first line's items from the right, so that the cell ends to their left stay where they
    // are: a cell's item at its text, the margins at the row's text start and at the separator.
    for (auto k = static_cast<int32_t>(lineItems.size()) - 1; k >= 0; --k) {
        const LineItem& item = lineItems[static_cast<size_t>(k)];
        const int32_t start = item.cell > 0   ? cellEnds[static_cast<size_t>(item.cell) - 1]
                              : item.cell == kRightMargin ? rowEnd - 1
                                                          : textStart;
        const uint16_t flags = item.cell >= 0 && row.cells[static_cast<size_t>(item.cell)].mergeContinued ? kContinuesAbove : 0;
        if (items.Insert(start, item.first, item.end, kNoAlignment, flags, 0, nullptr, &item.record) == 0) {
            insertAt = rowEnd + store_.GetCount() - before;
            return false;
        }
    }
    const bool placed = PutBlock(rowStart, existing, LineGrid(row, lines, columns, 0, lineCount), alignment) >= 0;
    insertAt = rowEnd + store_.GetCount() - before;
    if (!placed) return false;
    // Further lines of a tall row: their cells continue those of the line above.
    for (int32_t line = 1; line < lineCount; ++line) {
        int32_t pos = PutBlock(insertAt, false, LineGrid(row, lines, columns, line, lineCount), alignment);
        if (pos < 0) return false;
        for (const LineItem& item : lineItems) {
            const uint16_t flags = item.cell >= 0 ? kContinuesAbove : 0;
            const int32_t length = items.Insert(pos, item.first, item.end, kNoAlignment, flags, 0, nullptr, &item.record);
            if (length == 0) {
                insertAt = pos;
                return false;
            }
            pos += length;
        }
        if (store_.InsertCharsWithAttrs(pos, 1, separator, &CTextAttrRecord::Blank()) != 1) {
            insertAt = pos;
            return false;
        }
        insertAt = pos + 1;
    }
    return true;
}

}  // namespace vlk
