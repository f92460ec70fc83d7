#include "control/window/sheets/draft_sheet_base.h"

namespace vlk {

void CADSheetBase::Rescale() {}

}  // namespace vlk
