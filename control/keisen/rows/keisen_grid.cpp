#include "control/keisen/rows/keisen_grid.h"

#include <new>

#include "control/records/line_grid_item.h"

namespace vlk {

bool CKeisenGrid::Load(std::span<const char16_t> gridData) {
    flags_.clear();
    try {
        // Every entry is its flag word and the 20 units of its line record, so the data backs
        // what is decoded. Only the lines that show are kept: a null line is drawn in no text.
        std::vector<LineGridEntry> entries;
        if (!DecodeLineGridItem(gridData, entries)) return false;
        flags_.reserve(entries.size());
        for (const LineGridEntry& entry : entries) flags_.push_back(ShownLineFlags(entry));
    } catch (const std::bad_alloc&) {
        flags_.clear();
        return false;
    }
    return true;
}

uint16_t CKeisenGrid::FlagsAt(int32_t unit) const {
    return unit >= 0 && unit < GetLength() ? flags_[static_cast<size_t>(unit)] : 0;
}

bool CKeisenGrid::GoesUp(int32_t unit) const { return (FlagsAt(unit) & keisen_flag::kUpperVertical) != 0; }
bool CKeisenGrid::GoesDown(int32_t unit) const { return (FlagsAt(unit) & keisen_flag::kLowerVertical) != 0; }
bool CKeisenGrid::HasHorizontal(int32_t unit) const { return (FlagsAt(unit) & (keisen_flag::kTopLine | keisen_flag::kBottomLine)) != 0; }

}  // namespace vlk
