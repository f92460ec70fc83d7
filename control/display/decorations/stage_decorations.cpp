/*
 * Flush ignores both arguments and forwards to Clear, whose body is empty.
 */
#include "control/display/decorations/stage_decorations.h"

namespace vlk {

void CStageDecorations::Flush(CRirCanvas& /*canvas*/, const CViewSettings& /*settings*/) { Clear(); }

void CStageDecorations::Clear() {}

}  // namespace vlk
