/*
 * Turns the ruled lines of one table row into stored bytes, each ruled-line byte with a 32-bit
 * word, and then lays cell texts over the spaces in between. WriteCellRow walks the cells from
 * left to right, asks RuledLineCellWord for the lines in each cell's window, and notes in the
 * column map where each wanted column begins and how many spaces follow. PlaceCellText needs such
 * a position and width, so the row has to be written first. BottomLinesOf stands apart: it
 * collects the bottom lines, which WriteCellRow does not write.
 */
#include "control/recordstreams/cell_row_writer.h"

#include <algorithm>

#include "control/records/line_grid_item.h"
#include "control/records/stored_chars.h"
#include "control/records/stored_text_measure.h"
#include "control/records/stored_text_writer.h"
#include "control/recordstreams/ruled_line_object_codec.h"

namespace vlk {
namespace {

using namespace cell_row_code;
constexpr int32_t kCellTextTooWide = -160;

// Present-line bits of the flag byte.
constexpr uint8_t kLowerVerticalBit = 0x01;
constexpr uint8_t kUpperVerticalBit = 0x02;
constexpr uint8_t kRightTopBit = 0x04;
constexpr uint8_t kLeftTopBit = 0x08;
constexpr uint8_t kNarrowFlag = 0x20;
constexpr uint8_t kWideFlag = 0x80;

// Shifts of the lines' fields in the word, and the word's own bits.
constexpr int kLowerVerticalShift = 0;
constexpr int kUpperVerticalShift = 8;
constexpr int kRightTopShift = 16;
constexpr int kLeftTopShift = 24;
constexpr uint32_t kLineField = 0x7F;
constexpr uint32_t kRoundedCorner = 0x80;
constexpr uint32_t kRuledLineCell = 0x8000;
constexpr uint32_t kNarrowWord = 0x800000;

constexpr uint16_t kBackColourIndex = 7;
constexpr int32_t kFormatWithoutBackColour = 3;

// The removals of a rounded corner by the lines present: {present, absent, field cleared}.
struct CornerRule {
    uint8_t present;
    uint8_t absent;
    int shift;
};
// The tests read the flag byte, which the removals leave alone, so the order of the rules does not
// matter. Flag byte 0x0A (upper vertical and left top) matches the first rule alone: the left top
// field is cleared while its present bit stays.
constexpr CornerRule kCornerRules[] = {
    {kUpperVerticalBit | kLeftTopBit, kLowerVerticalBit, kLeftTopShift},
    {kLeftTopBit | kLowerVerticalBit, kRightTopBit, kLowerVerticalShift},
    {kLowerVerticalBit | kRightTopBit, kUpperVerticalBit, kRightTopShift},
    {kRightTopBit | kUpperVerticalBit, kLeftTopBit, kUpperVerticalShift},
};

// The window of narrow cell i (i >= 1): (2i - 1, 2i) when the cell's lines lie on its left half.
int32_t NarrowWindow(const CellRowGrid& grid, int32_t i) {
    if (i == 0) return 0;
    const auto flagsAt = [&grid](int32_t at) {
        return at >= 0 && at < static_cast<int32_t>(grid.flags.size()) ? grid.flags[static_cast<size_t>(at)] : uint16_t{0};
    };
    const uint16_t f0 = flagsAt(2 * i - 1);
    const uint16_t f1 = flagsAt(2 * i);
    using namespace keisen_flag;
    const bool top0 = (f0 & kTopLine) != 0;
    const bool top1 = (f1 & kTopLine) != 0;
    const bool odd = i % 2 != 0;
    // A cell word holds vertical lines at k + 1 only, so a vertical at 2i needs the window (2i -
    // 1, 2i): cell 2 with a vertical at half position 4 takes window 3. Otherwise the left window
    // needs a top line at just one of the two positions, without the end flag tested for it; odd
    // cells also require kKind1.
    const bool left = (f1 & (kUpperVertical | kLowerVertical)) != 0 ||
                      (odd && top0 && (f0 & kKind1) != 0 && (f0 & kEndRight) == 0 && !top1) ||
                      (odd && !top0 && top1 && (f1 & kKind1) != 0 && (f1 & kEndLeft) == 0) ||
                      (!odd && top0 && (f0 & kEndRight) == 0 && !top1) ||
                      (!odd && !top0 && top1 && (f1 & kEndLeft) == 0);
    return left ? 2 * i - 1 : 2 * i;
}

// Registers the column of key at the writer's end: its index, or -1 when the map has no such key.
int32_t RegisterColumn(std::vector<CellRowColumn>& columns, int32_t key, const CStoredTextWriter& writer) {
    // The first entry with the key wins, so a later duplicate stays unplaced. The position is a
    // byte offset, not a character column, because a narrow ruled-line cell takes two bytes for
    // one column.
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].key != key) continue;
        columns[c].position = writer.Tell();
        columns[c].placed = true;
        return static_cast<int32_t>(c);
    }
    return -1;
}

void AddWidth(std::vector<CellRowColumn>& columns, int32_t current, int32_t bytes) {
    if (current >= 0) columns[static_cast<size_t>(current)].width += bytes;
}

void PutSpaces(CStoredTextWriter& writer, int32_t n) {
    for (int32_t s = 0; s < n; ++s) writer.PutByte(kSpace);
}

}  // namespace

uint32_t RuledLineField(const CellRowGrid& grid, const KeisenLineRecord& record, int32_t segment) {
    // Style 2 with Back set gives 0x72, or 0x02 under format 3, which turns index 7 into 0
    // wherever it came from. The colour is not masked, so an index above 7 would spill out of the
    // seven-bit field.
    uint16_t colour = record.Back[segment] != 0 ? kBackColourIndex : RuledLineColourIndex(record.Color[segment]);
    if (colour == kBackColourIndex && grid.formatCode == kFormatWithoutBackColour) colour = 0;
    return (static_cast<uint32_t>(record.Style[segment]) & 0xF) | uint32_t{colour} << 4;
}

RowBottomLines BottomLinesOf(const CellRowGrid& grid) {
    const size_t count = std::min(grid.flags.size(), grid.records.size());
    const bool any = std::any_of(grid.flags.begin(), grid.flags.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](uint16_t f) { return (f & keisen_flag::kBottomLine) != 0; });
    RowBottomLines lines;
    if (!any) return lines;
    // An odd last half position gets no entry. Pairs without a bottom line still push 0x20 and
    // word 0, so that the index in both lists remains the character column.
    for (size_t left = 0; left + 1 < count; left += 2) {
        uint8_t byte = kSpace;
        uint32_t word = 0;
        if ((grid.flags[left] & keisen_flag::kBottomLine) != 0) {
            byte |= kLeftTopBit;
            word |= RuledLineField(grid, grid.records[left], kBottomSegment) << kLeftTopShift;
        }
        if ((grid.flags[left + 1] & keisen_flag::kBottomLine) != 0) {
            byte |= kRightTopBit;
            word |= RuledLineField(grid, grid.records[left + 1], kBottomSegment) << kRightTopShift;
        }
        lines.bytes.push_back(byte);
        lines.words.push_back(word);
    }
    return lines;
}

CellWord RuledLineCellWord(const CellRowGrid& grid, int32_t k) {
    const int32_t count = static_cast<int32_t>(std::min(grid.flags.size(), grid.records.size()));
    if (k < 0 || k + 1 >= count) return {};
    using namespace keisen_flag;
    const uint16_t left = grid.flags[static_cast<size_t>(k)];
    const uint16_t right = grid.flags[static_cast<size_t>(k + 1)];
    const KeisenLineRecord& leftRecord = grid.records[static_cast<size_t>(k)];
    const KeisenLineRecord& rightRecord = grid.records[static_cast<size_t>(k + 1)];

    CellWord cell;
    const auto take = [&](bool present, uint8_t bit, const KeisenLineRecord& record, int32_t segment, int shift) {
        if (!present) return;
        cell.flagByte |= bit;
        cell.word |= RuledLineField(grid, record, segment) << shift;
    };
    take((right & kLowerVertical) != 0, kLowerVerticalBit, rightRecord, kLowerVerticalSegment, kLowerVerticalShift);
    take((right & kUpperVertical) != 0, kUpperVerticalBit, rightRecord, kUpperVerticalSegment, kUpperVerticalShift);
    take((right & kTopLine) != 0, kRightTopBit, rightRecord, kTopSegment, kRightTopShift);
    take((left & kTopLine) != 0, kLeftTopBit, leftRecord, kTopSegment, kLeftTopShift);

    // Only a position with a top line can round the corner. Bit 7 lies between the line fields, so
    // clearing a field below cannot drop it.
    const bool rounded = ((left & kTopLine) != 0 && (left & kCorner2) != 0) ||
                         ((right & kTopLine) != 0 && (right & kCorner1) != 0);
    if (rounded) {
        cell.word |= kRoundedCorner;
        for (const CornerRule& rule : kCornerRules) {
            if ((cell.flagByte & rule.present) == rule.present && (cell.flagByte & rule.absent) == 0) {
                cell.word &= ~(kLineField << rule.shift);
            }
        }
    }
    return cell;
}

void WriteCellRow(const CellRowGrid& grid, CStoredTextWriter& writer, std::vector<CellRowColumn>& columns) {
    int32_t current = -1;
    const int32_t half = std::max(grid.halfPositions, 0);
    if (grid.narrow) {
        for (int32_t i = 0; i < half / 2; ++i) {
            // Registering comes before writing, so the position is that of the cell's first byte.
            // If this cell has ruled lines, the column counts as placed but gains no width,
            // because current is dropped.
            if (const int32_t c = RegisterColumn(columns, i, writer); c >= 0) current = c;
            const CellWord cell = RuledLineCellWord(grid, NarrowWindow(grid, i));
            if (cell.flagByte != 0) {
                const uint32_t word = cell.word | kRuledLineCell | kNarrowWord;
                writer.PutByte(kRuledLine, word);
                writer.PutByte(cell.flagByte | kNarrowFlag, word);
                current = -1;
            } else {
                writer.PutByte(kSpace);
                AddWidth(columns, current, 1);
            }
        }
        writer.PutByte(kStoredControlLead);
        writer.PutByte(kNarrowEnd);
        return;
    }
    const int32_t cells = half / 4;
    for (int32_t j = 0; j < cells; ++j) {
        // Wide cells span two columns, so only even keys are reached and a map key of 3 stays
        // unplaced. Window 4j + 1 reads half positions 1 and 2 for cell 0, 5 and 6 for cell 1.
        if (const int32_t c = RegisterColumn(columns, 2 * j, writer); c >= 0) current = c;
        const CellWord cell = RuledLineCellWord(grid, 4 * j + 1);
        if (cell.flagByte != 0) {
            const uint32_t word = cell.word | kRuledLineCell;
            writer.PutByte(kRuledLine, word);
            writer.PutByte(cell.flagByte | kWideFlag, word);
            current = -1;
        } else {
            PutSpaces(writer, 2);
            AddWidth(columns, current, 2);
        }
    }
    // Two half positions left over make one single column, written as a space: 10 half positions
    // give cells with keys 0 and 2, then this column with key 4.
    if (half % 4 == 2) {
        if (const int32_t c = RegisterColumn(columns, 2 * cells, writer); c >= 0) current = c;
        writer.PutByte(kSpace);
        AddWidth(columns, current, 1);
    }
    writer.PutByte(kStoredControlLead);
    writer.PutByte(kWideEnd);
}

int32_t PlaceCellText(CStoredTextWriter& row, uint32_t position, int32_t bytesLeft, CStoredTextWriter& cell,
                      int32_t alignment, CellTextPlacement* placed) {
    *placed = {position, 0, 0};
    const uint32_t length = cell.Tell();
    if (length == 0) return 1;
    const int32_t columns = MeasureStoredText(cell, 0, length, nullptr, nullptr);
    if (columns > bytesLeft) return kCellTextTooWide;
    int32_t offset = 0;
    // An odd spare column goes to the left: 7 columns of text in 10 get offset (3 + 1) / 2 = 2
    // when centred, 3 when right aligned.
    if (alignment == 1) offset = (bytesLeft - columns + 1) / 2;
    if (alignment == 2) offset = bytesLeft - columns;
    std::vector<uint8_t> bytes(length);
    std::vector<uint32_t> words(length);
    cell.Flush();
    cell.ReadBytesAt(0, bytes);
    cell.ReadWordsAt(0, words);
    const uint32_t at = position + static_cast<uint32_t>(offset);
    // One byte goes per measured column, but the whole text comes in: 9 bytes measuring 7 columns
    // make the row 2 bytes longer. Positions already noted further right are then too small by
    // shift, which the caller must add before using them.
    row.DeleteAt(at, static_cast<uint32_t>(columns));
    row.InsertAt(at, bytes, words);
    *placed = {at, length, static_cast<int32_t>(length) - columns};
    return 1;
}

}  // namespace vlk
