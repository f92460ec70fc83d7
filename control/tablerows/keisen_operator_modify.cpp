// The ruled-line service's modify side: the drawers that move a line or a column boundary, and
// the column limits a column move shows while it is dragged.

#include <memory>
#include <new>

#include "control/tablerows/keisen_column_modify_drawer.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_line_modify_drawer.h"
#include "control/tablerows/keisen_operation.h"
#include "control/tablerows/keisen_operator.h"

namespace vlk {

// Holds either drawer through the base CKeisenDrawer, so that one Execute call and one error path
// serve both. Every kind other than 6 gets the column drawer, so the caller must have sorted out
// the make kinds first, as the switch in RunDrawer does.
int32_t CKeisenOperator::RunModifyDrawer(IKeisenDrawOperation& operation) {
    try {
        std::unique_ptr<CKeisenDrawer> drawer;
        if (operation.GetOperationKind() == keisen_operation_kind::kLineModify) {
            drawer = std::make_unique<CKeisenLineModifyDrawer>();
        } else {
            drawer = std::make_unique<CKeisenColumnModifyDrawer>();
        }
        if (drawer->Execute(control_, &operation) != 0) {
            // Drops the code of an earlier failure, so error_ is 0 after a move that succeeds.
            error_ = keisen_error::kNone;
            return 1;
        }
        error_ = drawer->GetError();
        return 0;
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    } catch (...) {
        error_ = keisen_error::kBindFailed;
        throw;
    }
}

int32_t CKeisenOperator::FindColumnLimits(int32_t columnOperation, bool widening, const CTextPos& start,
                                          CTextPos& low, CTextPos& high) {
    // Only a shortage of memory is caught here. Any other exception passes to the caller with
    // error_ unchanged, whereas RunModifyDrawer sets error 1 before it rethrows.
    try {
        CKeisenColumnLimits limits;
        const int32_t found = limits.FindColumnLimits(control_, start, low, high, widening, columnOperation != 0);
        error_ = found != 0 ? keisen_error::kNone : limits.GetError();
        return found;
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    }
}

}  // namespace vlk
