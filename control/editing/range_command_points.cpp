// The points that ICursor PointFix fixes for the next field command of the edit root.

#include <new>
#include <utility>

#include "control/editing/edit_range.h"

namespace vlk {

bool CEditRange::AddCommandPoint(const CTextPos& position) {
    try {
        commandPoints_.push_back(position);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<CTextPos> CEditRange::TakeCommandPoints() { return std::exchange(commandPoints_, {}); }

}  // namespace vlk
