#pragma once
// The ruled lines of one table row in memory: for each half position across the row (x in half
// character cells) a 16-bit flag word and a 40-byte line record. A grid is bound to the text of
// its row through an IKeisenRowSource; a row is a display line of that text, a half row one of
// its two edges (even: the top edge, odd: the bottom edge).

#include <cstdint>
#include <vector>

#include "control/keisen/keisen_row_cells.h"

namespace vlk {

class IKeisenRowSource;

namespace keisen_flag {
inline constexpr uint16_t kUpperVertical = 0x1;  // vertical line through the row's upper half
inline constexpr uint16_t kLowerVertical = 0x2;  // through its lower half
inline constexpr uint16_t kTopLine = 0x4;        // horizontal line on the row's top edge
inline constexpr uint16_t kBottomLine = 0x8;     // on its bottom edge
inline constexpr uint16_t kLineBits = 0xF;
inline constexpr uint16_t kKindMask = 0x30;      // 0x10 kind 1, 0x20 kind 2
inline constexpr uint16_t kEndLeft = 0x40;       // not counted looking left
inline constexpr uint16_t kEndRight = 0x80;      // not counted looking right
inline constexpr uint16_t kCorner1 = 0x100;      // corner mark 1..4 of the record is set
inline constexpr uint16_t kCorner2 = 0x200;
inline constexpr uint16_t kCorner3 = 0x400;
inline constexpr uint16_t kCorner4 = 0x800;
}  // namespace keisen_flag

// The line record of a half position; index 0 upper vertical, 1 lower vertical, 2 top line,
// 3 bottom line. Corner marks 1-4 are Corner[0..3].
struct KeisenLineRecord {
    int16_t Style[4] = {};
    uint8_t Back[4] = {};
    uint8_t Corner[4] = {};
    uint8_t Kept[8] = {};  // stored and read back unchanged
    uint32_t Color[4] = {};
};
static_assert(sizeof(KeisenLineRecord) == 40);

// The lines a drawer or a test sets: a position or range, the sides (bit 1 upper or top, bit 2
// lower or bottom), the line's attributes and its kind code (0x10 or 0x20).
struct KeisenLineEntry {
    int32_t From = 0;
    int32_t To = 0;
    uint16_t Sides = 0;
    int16_t Style = 0;
    uint32_t Color = 0;
    uint8_t Back = 0;
    uint16_t Code = 0;
};

// A column range of a row between its ruled lines (half positions Start..End).
struct KeisenColumnRange {
    int16_t Start = 0;
    int16_t End = 0;
    int32_t Next = 0;  // low 16 bits: the following range's start, filled by the row edits
    int32_t Reserved = 0;
};

class CKeisenLineGrid {
public:
    // Error codes.
    static constexpr int32_t kErrorRow = 1;     // the row cannot be reached
    static constexpr int32_t kErrorMemory = 4;  // a count the row cannot back

    // The text of the rows; borrowed, null unbinds.
    void Bind(IKeisenRowSource* source) { source_ = source; }

    // Stands the grid on a row: its first character and 2 x its advance half positions (with
    // `previous`, the advance of the row before). A row past the text stands after the last
    // row's text with the past-the-end flag. With reset the arrays are cleared (also for an
    // unchanged count), else resized keeping their contents. Nothing to do for the current row.
    // 1; 0 with error 1 when no row can be reached (the grid stays on its row).
    [[nodiscard]] int SetRow(int32_t row, bool reset, bool previous);
    // SetRow, then both sides of the row (half row 2 x row); a negative row is 0.
    [[nodiscard]] int SetRowWhole(int32_t row, bool reset, bool previous);
    // SetRow(halfRow / 2), then the side of the half row: odd 2 (bottom), even 1 (top).
    [[nodiscard]] int SetHalfRow(int32_t halfRow, bool reset, bool previous);

    // n cleared entries, the first min(old, n) kept; 0 with error 4 for a negative n or one
    // past the largest row.
    [[nodiscard]] int Resize(int32_t n);

    int32_t GetCount() const { return count_; }
    int32_t GetRow() const { return row_; }
    int32_t GetHalfRow() const { return halfRow_; }
    uint16_t GetSides() const { return sides_; }
    bool IsValid() const { return valid_; }
    bool IsPastEnd() const { return pastEnd_; }
    int32_t GetFirstChar() const { return firstChar_; }
    int32_t GetError() const { return error_; }
    // The flag word at i; 0 outside the grid.
    uint16_t GetFlags(int32_t i) const;
    // The record at i; null outside the grid.
    const KeisenLineRecord* GetRecord(int32_t i) const;

    // A vertical (horizontal) line at i on a side named by which (bit 1 upper/top, bit 2
    // lower/bottom).
    bool HasVertical(int32_t i, uint16_t which) const;
    bool HasHorizontal(int32_t i, uint16_t which) const;
    bool HasAnyLine() const;
    // The kind (1, 2) of the line at i (clamped into the grid), 0 when it has none or its end
    // mark hides it in the direction (-1 looking left, 1 looking right).
    int32_t GetLineKind(int32_t i, int32_t direction) const;

    // Adds line bits at i, clearing the end marks and the corner marks the new line meets.
    void SetFlags(int32_t i, uint16_t bits);
    // The vertical lines of the entry's sides at From (clamped into the grid).
    void SetVerticalAt(const KeisenLineEntry& entry);
    // The horizontal lines of the entry's sides over From..To (clamped); the first position
    // set, -1 when the range is empty.
    int32_t SetHorizontalRange(const KeisenLineEntry& entry);
    // false when b < a; else a and b clamped into the grid.
    bool ClampRange(int32_t& a, int32_t& b) const;

    // The ruled-line positions of the row: the first half position after x (before x) with a
    // vertical line on a side named by which; -1 none.
    int32_t NextVerticalLine(int32_t x, uint16_t which) const;
    int32_t PrevVerticalLine(int32_t x, uint16_t which) const;
    // The column ranges between the row's ruled lines over half positions from..to; the single
    // range {0, 0} when there is none.
    std::vector<KeisenColumnRange> BuildColumnRanges(int32_t from, int32_t to) const;

    // The header of the cell of the row whose First..End holds x, or of the cell before the gap
    // that holds x; the default header {min, -1, 255, 0, 0} before the first cell, beyond the
    // last, for x outside the grid or a row without cells.
    KeisenCellHeader FindCellAtColumn(const CKeisenRowCells& cells, int32_t x) const;
    // The header of the first cell that does not end before x; {count, max, 255, 0, 0} when
    // none, for x outside the grid or a row without cells.
    KeisenCellHeader FindCellAtColumnOrEnd(const CKeisenRowCells& cells, int32_t x) const;

    // ---- Row text edits (aligner) ----
    // ---- end ----

private:
    void ClearCorner(int32_t i, int32_t mark);

    IKeisenRowSource* source_ = nullptr;
    int32_t count_ = -1;
    int32_t row_ = -1;
    int32_t halfRow_ = -1;
    uint16_t sides_ = 0;
    bool valid_ = false;
    bool pastEnd_ = false;
    int32_t firstChar_ = -1;
    int32_t error_ = 0;
    std::vector<uint16_t> flags_;
    std::vector<KeisenLineRecord> records_;
};

}  // namespace vlk
