// Placeholders for the anchor repair that the paragraph import calls.
#include "control/recordstreams/text_import_context.h"

namespace vlk {

void CTextImportContext::RepairAnchorPositions(uint16_t, uint32_t) {}

}  // namespace vlk
