#include "control/panes/ime/ime_helper.h"

namespace vlk {

// No composition display exists until the composition text is shown: there is nothing to end.
bool CImeHelper::FinishComposition() { return HasComposition(); }

bool CImeHelper::ShowsCompositionOn(const CTileSheet* /*sheet*/) const { return HasComposition(); }

}  // namespace vlk
