/*
 * Gives null as well when the control's panes object does not implement IPrintPanes, through the
 * run-time cast.
 */
#include "control/view/print/print_panes.h"

#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

IPrintPanes* GetPrintPanes(const CVireonControl* control) {
    return control != nullptr ? dynamic_cast<IPrintPanes*>(control->GetPanes()) : nullptr;
}

}  // namespace vlk
