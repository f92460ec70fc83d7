#pragma once
// Points of the ruled-line grid as the manager computes with them, and a small owned copy of a
// line grid's flag words and line records.
//
// A grid point is a row (a line of the text with a side: 1 its top edge, 2 its bottom edge)
// and an x in half character cells (2 x column + half + 1), with the character positions that
// tie it to the text: its own position and the first and last position of its line.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace vlk {

class CKeisenGridPoint {
public:
    // Where a position or an x lies against a range.
    static constexpr int kBelowRange = 1;
    static constexpr int kInRange = 2;
    static constexpr int kAboveRange = 3;

    CKeisenGridPoint() = default;
    CKeisenGridPoint(int32_t row, int32_t position, int32_t first, int32_t last, int32_t x, int32_t side);
    CKeisenGridPoint(const CKeisenGridPoint&) = default;
    CKeisenGridPoint& operator=(const CKeisenGridPoint&) = default;

    // Copies every field; itself.
    CKeisenGridPoint& Assign(const CKeisenGridPoint& point);
    void Set(int32_t row, int32_t position, int32_t first, int32_t last, int32_t x, int32_t side);

    int32_t GetRow() const { return row_; }
    void SetRow(int32_t row) { row_ = row; }
    int32_t GetPosition() const { return position_; }
    void SetPosition(int32_t position) { position_ = position; }
    int32_t GetSide() const { return side_; }
    void SetSide(int32_t side) { side_ = side; }
    int32_t GetX() const { return x_; }
    void SetX(int32_t x) { x_ = x; }
    int32_t GetFirst() const { return first_; }
    int32_t GetLast() const { return last_; }
    // The first and last position of the point's line.
    void GetRange(int32_t& first, int32_t& last) const;
    void SetRange(int32_t first, int32_t last);

    // The row part is {row, position, first, last, side}; the x part is {x}.
    void AssignRow(const CKeisenGridPoint& point);
    void AssignX(const CKeisenGridPoint& point);
    void SwapRows(CKeisenGridPoint& point);
    void SwapX(CKeisenGridPoint& point);

    // A lower row, or the same row's top edge against the other's bottom edge.
    bool IsAbove(const CKeisenGridPoint& point) const;
    bool IsBelow(const CKeisenGridPoint& point) const;
    // Same row and side.
    bool IsSameRow(const CKeisenGridPoint& point) const;
    bool IsLeftOf(const CKeisenGridPoint& point) const { return x_ < point.x_; }
    bool IsRightOf(const CKeisenGridPoint& point) const { return x_ > point.x_; }
    bool IsSameX(const CKeisenGridPoint& point) const { return x_ == point.x_; }

    // Distance in half rows (2 x row, plus 1 for the bottom edge), 64-bit so that no pair of
    // stored values overflows.
    int64_t RowDistance(const CKeisenGridPoint& point) const;
    // Distance in half cells.
    int64_t XDistance(const CKeisenGridPoint& point) const;

    // The other point's position against this point's first..last.
    int ClassifyPosition(const CKeisenGridPoint& point) const;
    // This point's position, or x, against low..high.
    int ClassifyPositionIn(int32_t low, int32_t high) const;
    int ClassifyXIn(int32_t low, int32_t high) const;

private:
    int32_t row_ = 0;  // -1 for a point taken from a stored object
    int32_t position_ = 0;
    int32_t first_ = 0;
    int32_t last_ = 0;
    int32_t side_ = 0;
    int32_t x_ = 0;
};

// Part of the ruled-line grid over one line of a text: the line's positions First..Last and the
// x values Left..Right (half cells, as a grid point's), every bound included.
struct KeisenRowRegion {
    int32_t First = 0;
    int32_t Last = 0;
    int32_t Left = 0;
    int32_t Right = 0;
};

// A copy of a line grid's flag words and line records (one each per half position of a row)
// with two queries on its line bits.
class CKeisenFlagSnapshot {
public:
    static constexpr size_t kLineRecordSize = 40;
    using LineRecord = std::array<uint8_t, kLineRecordSize>;

    // Sides asked by the queries.
    static constexpr uint32_t kUpperSide = 0x1;  // upper half, or the top edge
    static constexpr uint32_t kLowerSide = 0x2;  // lower half, or the bottom edge

    CKeisenFlagSnapshot() = default;
    CKeisenFlagSnapshot(const CKeisenFlagSnapshot&) = delete;
    CKeisenFlagSnapshot& operator=(const CKeisenFlagSnapshot&) = delete;

    // Count 0 empties the snapshot (its arrays kept) and gives 0. Otherwise new arrays when the
    // count changes (out of memory: empty, 0), both cleared; 1.
    [[nodiscard]] int Allocate(int32_t count);
    int32_t GetCount() const { return count_; }
    // The arrays of GetCount() entries each.
    std::span<uint16_t> FlagWords() { return {flags_.get(), static_cast<size_t>(count_)}; }
    std::span<LineRecord> LineRecords() { return {records_.get(), static_cast<size_t>(count_)}; }

    // Whether a named side's vertical line (upper, lower) is set at the index; false outside
    // the snapshot.
    bool HasVertical(int32_t index, uint32_t sides) const;
    // The same for the top and bottom lines.
    bool HasHorizontal(int32_t index, uint32_t sides) const;

private:
    int32_t count_ = 0;
    int32_t allocated_ = 0;
    std::unique_ptr<uint16_t[]> flags_;
    std::unique_ptr<LineRecord[]> records_;
};

}  // namespace vlk
