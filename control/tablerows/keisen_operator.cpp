#include "control/tablerows/keisen_operator.h"

#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_operation.h"

namespace vlk {

int32_t CKeisenOperator::RunDrawer(IKeisenDrawOperation& operation) {
    switch (operation.GetOperationKind()) {
        case keisen_operation_kind::kBrace:
        case keisen_operation_kind::kFreeLine:
            error_ = keisen_error::kNone;
            return 0;
        case keisen_operation_kind::kLineModify:
        case keisen_operation_kind::kColumnModify:
            return RunModifyDrawer(operation);
        default:
            // The drawers of the table lines are not part of this engine yet: the operation is
            // refused and nothing changes.
            error_ = keisen_error::kBindFailed;
            return 0;
    }
}

}  // namespace vlk
