#include "control/keisen/rows/keisen_grid.h"

#include <new>

#include "control/records/line_grid_item.h"

namespace vlk {

namespace {

// The flag bits of a grid entry (the row grid's own meaning of them).
constexpr uint16_t kUpperVertical = 0x1;
constexpr uint16_t kLowerVertical = 0x2;
constexpr uint16_t kTopLine = 0x4;
constexpr uint16_t kBottomLine = 0x8;

}  // namespace

bool CKeisenGrid::Load(std::span<const char16_t> gridData) {
    flags_.clear();
    if (gridData.size() % kLineGridEntryUnits != 0) return false;
    try {
        // Only the flag words are kept: every entry is its flag word and the 20 units of its
        // line record, so the data backs what is reserved.
        flags_.reserve(gridData.size() / kLineGridEntryUnits);
        for (size_t at = 0; at < gridData.size(); at += kLineGridEntryUnits) flags_.push_back(gridData[at]);
    } catch (const std::bad_alloc&) {
        flags_.clear();
        return false;
    }
    return true;
}

uint16_t CKeisenGrid::FlagsAt(int32_t unit) const {
    return unit >= 0 && unit < GetLength() ? flags_[static_cast<size_t>(unit)] : 0;
}

bool CKeisenGrid::GoesUp(int32_t unit) const { return (FlagsAt(unit) & kUpperVertical) != 0; }
bool CKeisenGrid::GoesDown(int32_t unit) const { return (FlagsAt(unit) & kLowerVertical) != 0; }
bool CKeisenGrid::HasHorizontal(int32_t unit) const { return (FlagsAt(unit) & (kTopLine | kBottomLine)) != 0; }

}  // namespace vlk
