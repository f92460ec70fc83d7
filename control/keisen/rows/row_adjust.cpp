// The collection and fitting of ruled-table rows (see row_adjust.h).

#include "control/keisen/rows/row_adjust.h"

#include <new>

namespace vlk {

int CKeisenRowAdjust::AddLine(int32_t position) {
    if (engine_ == nullptr || charsPerLine_ < 1 || position < 0) return 0;
    try {
        positions_.insert(position);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CKeisenRowAdjust::Apply() {
    // Tested before the engine, so having nothing to fit succeeds even without one.
    if (positions_.empty()) return 1;
    if (engine_ == nullptr) return 0;
    int result = 1;
    for (const int32_t position : positions_) {
        if (engine_->FitRowAt(position, charsPerLine_) == 0) result = 0;
    }
    // Failed rows are forgotten too; a retry needs AddLine again. Positions added as 10, 40, 40
    // were fitted as 40, then 10.
    positions_.clear();
    return result;
}

}  // namespace vlk
