// The control's key table: the accelerator resource that the caret's mode selects.

#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/control_key_tables.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

void RegisterControlKeyTables() {
    for (const ControlKeyTable& table : ControlKeyTables()) {
        // A table the module holds already stays as it is.
        static_cast<void>(plat::win::RegisterAcceleratorResource(kControlModuleName, table.id, table.entries));
    }
}

bool CVireonControl::LoadKeyTable(int32_t id) {
    static const bool registered = (RegisterControlKeyTables(), true);
    static_cast<void>(registered);
    if (id == 0) {
        keyTable_ = 0;
        loadedKeyTable_ = 0;
        return true;
    }
    const plat::win::AcceleratorHandle table = plat::win::LoadAccelerators(kControlModuleName, id);
    if (table == 0) return false;
    keyTable_ = table;
    loadedKeyTable_ = id;
    return true;
}

}  // namespace vlk
