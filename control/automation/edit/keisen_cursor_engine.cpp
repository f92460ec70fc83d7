/*
 * Provides no engine: the maker returns null for any control and kind.
 */
#include "control/automation/edit/keisen_cursor_engine.h"

namespace vlk {

std::unique_ptr<CKeisenEngine> MakeDocumentKeisenEngine(CVireonControl& /*control*/, int32_t /*cursorKind*/) {
    return nullptr;
}

}  // namespace vlk
