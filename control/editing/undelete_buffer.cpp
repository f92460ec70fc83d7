#include "control/editing/undelete_buffer.h"

#include <new>

namespace vlk {

bool CUndeleteBuffer::Push(std::span<const char16_t> units, std::span<const CTextAttrRecord> records, int32_t direction) {
    if (units.size() != records.size()) {
        Clear();
        return false;
    }
    if (units.size() > static_cast<size_t>(kMaxUnits - UnitCount())) {
        Clear();
        return true;
    }
    try {
        runs_.push_back({UnitCount(), static_cast<int32_t>(units.size()), direction});
        units_.insert(units_.end(), units.begin(), units.end());
        records_.insert(records_.end(), records.begin(), records.end());
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

void CUndeleteBuffer::Clear() {
    units_.clear();
    records_.clear();
    runs_.clear();
}

}  // namespace vlk
