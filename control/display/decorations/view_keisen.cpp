#include "control/display/decorations/view_keisen.h"

namespace vlk {

int32_t CAViewKeisen::Draw(const CLineDrawContext& /*line*/, int32_t /*rowKey*/) { return 1; }

int RowHasFirstKindCell(const CALayoutCommonInterface& /*layout*/) { return 0; }

}  // namespace vlk
