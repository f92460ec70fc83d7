// The caret's state queries over its mode objects.

#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"

namespace vlk {

bool CEditCaret::HasMode7Object() const {
    return mode7Enable_ == 1 && mode_ == caret_mode::kMode7 && modeObject_ != nullptr;
}

}  // namespace vlk
