#include "control/records/ruled_row_grid.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/records/stored_attr_words.h"

namespace vlk {

namespace {

constexpr uint32_t kBackColourIndex = 7;
constexpr uint32_t kRoundedCorner = 1u << 7;
// Shifts of the 7-bit style and colour fields of a ruled-line word.
constexpr uint32_t kLowerVerticalBits = 0;
constexpr uint32_t kUpperVerticalBits = 8;
constexpr uint32_t kTopRightBits = 16;
constexpr uint32_t kTopLeftBits = 24;
// Record bytes of corner marks 1 (top edge, left end) and 2 (top edge, right end).
constexpr size_t kCornerMark1Byte = 12;
constexpr size_t kCornerMark2Byte = 13;

// The 7 bits of a line in a word at shift, or those at fallback when its style bits are 0.
uint32_t LineBits(uint32_t word, uint32_t shift, uint32_t fallback) {
    const uint32_t own = (word >> shift) & 0x7F;
    return (own & 0xF) != 0 ? own : (word >> fallback) & 0x7F;
}

}  // namespace

bool CRuledRowGrid::Prepare(int32_t halfPositions) {
    entries_.clear();
    lastEnd_ = -1;
    runOpen_ = false;
    if (halfPositions < 1) return false;
    try {
        entries_.resize(static_cast<size_t>(halfPositions));
    } catch (const std::bad_alloc&) {
        entries_.clear();
        return false;
    }
    return true;
}

void CRuledRowGrid::SetLine(int32_t half, uint16_t flagBit, int32_t segment, uint32_t styleColour) {
    LineGridEntry& entry = entries_[static_cast<size_t>(half)];
    entry.Flags |= flagBit;
    const uint32_t colourIndex = (styleColour >> 4) & 7;
    const auto style = static_cast<int16_t>(styleColour & 0xF);
    const bool background = colourIndex == kBackColourIndex;
    SetLineSegment(entry, segment, style, background ? 0 : ColorOfIndex(colourIndex));
    SetNullLineSegment(entry, segment, background);
}

void CRuledRowGrid::AddBottomLines(std::span<const uint8_t> bytes, std::span<const uint32_t> words, bool narrowKind) {
    const uint16_t kind = narrowKind ? keisen_flag::kKind1 : keisen_flag::kKind2;
    const uint16_t flags = keisen_flag::kBottomLine | kind;
    const size_t cells = std::min({bytes.size(), words.size(), entries_.size() / 2});
    for (size_t cell = 0; cell < cells; ++cell) {
        const auto left = static_cast<int32_t>(2 * cell);
        if ((bytes[cell] & row_cell_flag::kTopLeft) != 0) {
            SetLine(left, flags, kBottomSegment, (words[cell] >> kTopLeftBits) & 0x7F);
        }
        if ((bytes[cell] & row_cell_flag::kTopRight) != 0) {
            SetLine(left + 1, flags, kBottomSegment, (words[cell] >> kTopRightBits) & 0x7F);
        }
    }
}

bool CRuledRowGrid::AddCell(uint8_t flagByte, int32_t column, uint32_t word) {
    const bool narrow = IsNarrowRowCell(flagByte);
    const int32_t halves = narrow ? 2 : 4;
    if (column < 0 || column > (HalfPositions() - halves) / 2) return false;
    const int32_t first = 2 * column;
    const int32_t end = first + halves;
    // The vertical lines stand at the start of the cell's right part; the top line at k covers
    // its left part, the one at k + 1 its right part.
    const int32_t right = first + halves / 2;
    const uint16_t kind = narrow ? keisen_flag::kKind1 : keisen_flag::kKind2;
    const bool topLeft = (flagByte & row_cell_flag::kTopLeft) != 0;
    const bool topRight = (flagByte & row_cell_flag::kTopRight) != 0;
    const bool upper = (flagByte & row_cell_flag::kUpperVertical) != 0;
    const bool lower = (flagByte & row_cell_flag::kLowerVertical) != 0;

    if (lower) {
        SetLine(right, keisen_flag::kLowerVertical | kind, kLowerVerticalSegment,
                LineBits(word, kLowerVerticalBits, kTopLeftBits));
    }
    if (upper) {
        SetLine(right, keisen_flag::kUpperVertical | kind, kUpperVerticalSegment,
                LineBits(word, kUpperVerticalBits, kTopRightBits));
    }
    for (int32_t half = first; half < right && topLeft; ++half) {
        SetLine(half, keisen_flag::kTopLine, kTopSegment, LineBits(word, kTopLeftBits, kUpperVerticalBits));
    }
    for (int32_t half = right; half < end && topRight; ++half) {
        SetLine(half, keisen_flag::kTopLine, kTopSegment, LineBits(word, kTopRightBits, kLowerVerticalBits));
    }

    // A rounded corner: the top line at k ends in it at k's last half, the one at k + 1 starts
    // from it at the vertical; the mark is 1 toward an upper vertical line, 2 toward a lower one.
    const uint8_t mark = upper ? 1 : lower ? 2 : 0;
    if ((word & kRoundedCorner) != 0 && mark != 0) {
        if (topLeft) {
            LineGridEntry& entry = entries_[static_cast<size_t>(right - 1)];
            entry.Flags |= keisen_flag::kCorner2;
            entry.Record[kCornerMark2Byte] = mark;
        }
        if (topRight) {
            LineGridEntry& entry = entries_[static_cast<size_t>(right)];
            entry.Flags |= keisen_flag::kCorner1;
            entry.Record[kCornerMark1Byte] = mark;
        }
    }

    // Ends of horizontal runs: a cell whose top line does not continue one from the cell before
    // starts a run; the cell after a run (or the first position that is no ruled cell) ends it.
    const bool continues = runOpen_ && lastEnd_ == first;
    if (runOpen_ && !continues) CloseRunAt(lastEnd_);
    for (int32_t half = first; half < end; ++half) {
        if (topLeft && !continues) entries_[static_cast<size_t>(half)].Flags |= keisen_flag::kEndLeft;
        if (continues && !topLeft) entries_[static_cast<size_t>(half)].Flags |= keisen_flag::kEndRight;
    }
    runOpen_ = topRight;
    lastEnd_ = end;
    return true;
}

void CRuledRowGrid::CloseRunAt(int32_t half) {
    if (half >= 0 && half < HalfPositions()) entries_[static_cast<size_t>(half)].Flags |= keisen_flag::kEndRight;
}

void CRuledRowGrid::FinishRuns() {
    if (runOpen_) CloseRunAt(lastEnd_);
    runOpen_ = false;
}

std::vector<LineGridEntry> CRuledRowGrid::Take() {
    lastEnd_ = -1;
    runOpen_ = false;
    return std::exchange(entries_, {});
}

}  // namespace vlk
