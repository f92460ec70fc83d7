/*
 * Turns each request on a ruled table into one run of a drawer made for that call. The requests
 * differ in the drawer type they pick and the member they run on it; all end in RunWithDrawer,
 * which maps the outcome to 1 or 0 and records the reason of a failure in error_. No drawer
 * outlives its call. A success in RunWithDrawer leaves error_ as it was, so the code is to be read
 * only after a 0.
 */
#include "control/tablerows/keisen_operator.h"

#include <memory>
#include <new>

#include "control/tablerows/keisen_box_drawer.h"
#include "control/tablerows/keisen_change_drawer.h"
#include "control/tablerows/keisen_column_limits.h"
#include "control/tablerows/keisen_column_modify_drawer.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_line_modify_drawer.h"
#include "control/tablerows/keisen_operation.h"
#include "control/tablerows/keisen_trace_drawer.h"

namespace vlk {

namespace {

// Makes a drawer of type Drawer and runs action on it: 1 when the action succeeds, else 0 with
// the drawer's error in error. Out of memory gives error 4; any other exception error 1, and it
// goes on to the caller.
template <typename Drawer, typename Action>
int32_t RunWithDrawer(int32_t& error, Action action) {
    try {
        // Allocation lies inside the try, so a drawer that cannot be made ends as error 4, just
        // like a shortage during its run. Its own error has to be copied out before the return,
        // which destroys it.
        auto drawer = std::make_unique<Drawer>();
        if (action(*drawer)) return 1;
        error = drawer->GetError();
        return 0;
    } catch (const std::bad_alloc&) {
        error = keisen_error::kOutOfMemory;
        return 0;
    } catch (...) {
        error = keisen_error::kBindFailed;
        throw;
    }
}

template <typename Drawer>
int32_t ExecuteDrawer(int32_t& error, CVireonControl& control, IKeisenDrawOperation& operation) {
    // Any nonzero result of Execute counts as success and reaches the caller as 1.
    return RunWithDrawer<Drawer>(error, [&](Drawer& drawer) { return drawer.Execute(control, &operation) != 0; });
}

}  // namespace

int32_t CKeisenOperator::RunDrawer(IKeisenDrawOperation& operation) {
    switch (operation.GetOperationKind()) {
        case keisen_operation_kind::kBox:
            return ExecuteDrawer<CKeisenBoxDrawer>(error_, control_, operation);
        case keisen_operation_kind::kTrace:
            return ExecuteDrawer<CKeisenTraceDrawer>(error_, control_, operation);
        case keisen_operation_kind::kChange:
            return ExecuteDrawer<CKeisenChangeDrawer>(error_, control_, operation);
        case keisen_operation_kind::kLineModify:
        case keisen_operation_kind::kColumnModify:
            return RunModifyDrawer(operation);
        // Error 0 is stored explicitly, because a code left by an earlier action would otherwise
        // pass for the reason of this 0.
        default:
            // Braces and free lines have no drawer: they become ruled-line objects.
            error_ = keisen_error::kNone;
            return 0;
    }
}

int32_t CKeisenOperator::RunModifyDrawer(IKeisenDrawOperation& operation) {
    if (operation.GetOperationKind() == keisen_operation_kind::kLineModify)
        return ExecuteDrawer<CKeisenLineModifyDrawer>(error_, control_, operation);
    return ExecuteDrawer<CKeisenColumnModifyDrawer>(error_, control_, operation);
}

int32_t CKeisenOperator::FindColumnLimits(int32_t columnOperation, bool widening, const CTextPos& start,
                                          CTextPos& low, CTextPos& high) {
    // The lambda captures low and high by reference, so the search writes straight into the
    // caller's variables. The column operation shrinks to a bool here: any nonzero value counts as
    // 1.
    return RunWithDrawer<CKeisenColumnLimits>(error_, [&](CKeisenColumnLimits& limits) {
        return limits.FindColumnLimits(control_, start, low, high, widening, columnOperation != 0) != 0;
    });
}

int32_t CKeisenOperator::DrawRegularForm(int32_t formId, int32_t lineCount, int32_t columnCount, uint32_t color,
                                         const CTextPos& position) {
    // The box drawer is entered through DrawForm instead of Execute, since a form is given by
    // plain numbers and has no operation object.
    return RunWithDrawer<CKeisenBoxDrawer>(error_, [&](CKeisenBoxDrawer& drawer) {
        return drawer.DrawForm(control_, formId, lineCount, columnCount, color, position);
    });
}

}  // namespace vlk
