/*
 * Supplies the base sheet's rescaling, which does nothing at this level.
 */
#include "control/panes/draft/draft_sheet_base.h"

namespace vlk {

void CADSheetBase::Rescale() {}

}  // namespace vlk
