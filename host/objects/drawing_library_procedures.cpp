#include "host/objects/drawing_library_procedures.h"

#include "common/runtime/macro_error.h"

namespace khost {

void DrawingLibraryNotBuilt(kelto::CMacroArgs&, kelto::CMacroValue&) {
    kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

}  // namespace khost
