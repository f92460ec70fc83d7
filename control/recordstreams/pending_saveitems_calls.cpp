// Placeholders of the export walk's members that the item export calls, until they land.
#include "control/recordstreams/text_export_context.h"

namespace vlk {

void CTextExportContext::FillWithEquals(int32_t, int32_t) { Raise(-32); }

}  // namespace vlk
