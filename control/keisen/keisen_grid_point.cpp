/*
 * Orders, measures and classifies grid points, and answers line queries on an owned array of flag
 * words. A point's row part and x part are copied and swapped separately, so a caller can combine
 * the row of one point with the x of another. Distances are computed in 64 bits from the 32-bit
 * fields. A snapshot has to be given its size by Allocate, then filled through its spans, before
 * the queries can find a line.
 */
#include "control/keisen/keisen_grid_point.h"

#include <new>
#include <utility>

namespace vlk {

namespace {

// Both bounds belong to the range: against 5..8, the values 5 and 8 are in range, 4 is below and 9
// is above.
int ClassifyInRange(int32_t value, int32_t low, int32_t high) {
    if (value < low) return CKeisenGridPoint::kBelowRange;
    if (value > high) return CKeisenGridPoint::kAboveRange;
    return CKeisenGridPoint::kInRange;
}

// Half rows from the top: two per row, the bottom edge the second.
int64_t GridHalfRow(int32_t row, int32_t side) { return int64_t{row} * 2 + (side == 2 ? 1 : 0); }

int64_t AbsoluteDistance(int64_t a, int64_t b) { return a < b ? b - a : a - b; }

// Line bits of a flag word: the vertical halves in bits 0-1, the top and bottom lines in 2-3.
constexpr uint32_t kVerticalShift = 0;
constexpr uint32_t kHorizontalShift = 2;
// Masking with these two bits keeps a query inside its own pair. For a flag word of 0x4,
// HasHorizontal shifts to 1 and finds the upper side, while HasVertical with sides 0x4 still gives
// false instead of reading the top line.
constexpr uint32_t kSideBits = CKeisenFlagSnapshot::kUpperSide | CKeisenFlagSnapshot::kLowerSide;

}  // namespace

CKeisenGridPoint::CKeisenGridPoint(int32_t row, int32_t position, int32_t first, int32_t last, int32_t x, int32_t side)
    : row_(row), position_(position), first_(first), last_(last), side_(side), x_(x) {}

CKeisenGridPoint& CKeisenGridPoint::Assign(const CKeisenGridPoint& point) {
    if (this != &point) *this = point;
    return *this;
}

void CKeisenGridPoint::Set(int32_t row, int32_t position, int32_t first, int32_t last, int32_t x, int32_t side) {
    *this = CKeisenGridPoint(row, position, first, last, x, side);
}

void CKeisenGridPoint::GetRange(int32_t& first, int32_t& last) const {
    first = first_;
    last = last_;
}

void CKeisenGridPoint::SetRange(int32_t first, int32_t last) {
    first_ = first;
    last_ = last;
}

void CKeisenGridPoint::AssignRow(const CKeisenGridPoint& point) {
    row_ = point.row_;
    position_ = point.position_;
    first_ = point.first_;
    last_ = point.last_;
    side_ = point.side_;
}

void CKeisenGridPoint::AssignX(const CKeisenGridPoint& point) { x_ = point.x_; }

void CKeisenGridPoint::SwapRows(CKeisenGridPoint& point) {
    std::swap(row_, point.row_);
    std::swap(position_, point.position_);
    std::swap(first_, point.first_);
    std::swap(last_, point.last_);
    std::swap(side_, point.side_);
}

void CKeisenGridPoint::SwapX(CKeisenGridPoint& point) { std::swap(x_, point.x_); }

// Within one row only side 1 against side 2 gives an order. With another value, such as the
// default 0, neither IsAbove nor IsBelow holds.
bool CKeisenGridPoint::IsAbove(const CKeisenGridPoint& point) const {
    return row_ < point.row_ || (row_ == point.row_ && side_ == 1 && point.side_ == 2);
}

bool CKeisenGridPoint::IsBelow(const CKeisenGridPoint& point) const {
    return row_ > point.row_ || (row_ == point.row_ && side_ == 2 && point.side_ == 1);
}

bool CKeisenGridPoint::IsSameRow(const CKeisenGridPoint& point) const { return row_ == point.row_ && side_ == point.side_; }

// Row 3 with side 2 is half row 7 and row 5 with side 1 is half row 10, so their distance is 3.
int64_t CKeisenGridPoint::RowDistance(const CKeisenGridPoint& point) const {
    return this == &point ? 0 : AbsoluteDistance(GridHalfRow(row_, side_), GridHalfRow(point.row_, point.side_));
}

int64_t CKeisenGridPoint::XDistance(const CKeisenGridPoint& point) const {
    return this == &point ? 0 : AbsoluteDistance(x_, point.x_);
}

int CKeisenGridPoint::ClassifyPosition(const CKeisenGridPoint& point) const {
    return ClassifyInRange(point.position_, first_, last_);
}

int CKeisenGridPoint::ClassifyPositionIn(int32_t low, int32_t high) const { return ClassifyInRange(position_, low, high); }

int CKeisenGridPoint::ClassifyXIn(int32_t low, int32_t high) const { return ClassifyInRange(x_, low, high); }

int CKeisenFlagSnapshot::Allocate(int32_t count) {
    if (count <= 0) {
        count_ = 0;
        return 0;
    }
    // The comparison is with allocated_, not count_, so a snapshot emptied by a count of 0 takes
    // its old size again without new memory.
    if (count != allocated_) {
        flags_.reset();
        records_.reset();
        allocated_ = 0;
        count_ = 0;
        const auto size = static_cast<size_t>(count);
        flags_.reset(new (std::nothrow) uint16_t[size]);
        records_.reset(new (std::nothrow) LineRecord[size]);
        // The two arrays exist together or not at all; allocated_ is still 0 here, so a later call
        // with the same count tries again.
        if (flags_ == nullptr || records_ == nullptr) {
            flags_.reset();
            records_.reset();
            return 0;
        }
        allocated_ = count;
    }
    // The count has to be set before the loops, because both spans take their length from it. The
    // loops are needed for new arrays too, whose elements start uninitialized.
    count_ = count;
    for (uint16_t& flag : FlagWords()) flag = 0;
    for (LineRecord& record : LineRecords()) record.fill(0);
    return 1;
}

bool CKeisenFlagSnapshot::HasVertical(int32_t index, uint32_t sides) const {
    if (index < 0 || index >= count_) return false;
    return ((flags_[static_cast<size_t>(index)] >> kVerticalShift) & sides & kSideBits) != 0;
}

bool CKeisenFlagSnapshot::HasHorizontal(int32_t index, uint32_t sides) const {
    if (index < 0 || index >= count_) return false;
    return ((flags_[static_cast<size_t>(index)] >> kHorizontalShift) & sides & kSideBits) != 0;
}

}  // namespace vlk
