#include "control/panes/ime/ime_helper.h"

namespace vlk {

// No composition display exists until the composition text is shown: there is nothing to end.
bool CImeHelper::FinishComposition() { return HasComposition(); }

// The composition text is drawn by the composition display, which does not exist yet.
void CImeHelper::RedrawComposition(const DeviceContext& /*dc*/) {}

bool CImeHelper::ShowsCompositionOn(const CTileSheet* /*sheet*/) const { return HasComposition(); }

}  // namespace vlk
