#include "control/editing/edit_para_cursor.h"

#include "control/editing/edit_layout_state.h"

namespace vlk {

CEditParaCursor::CEditParaCursor(CEditLayoutState& state) : CParaCursor(state) {}

CEditParaCursor::~CEditParaCursor() = default;

void CEditParaCursor::SetEditError(int32_t code) { SetError(code); }

}  // namespace vlk
