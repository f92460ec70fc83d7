// Placeholders until the item export lands.
#include "control/recordstreams/text_export_context.h"

namespace vlk {

int32_t CTextExportContext::ExportField(int32_t) { Raise(-32); }
void CTextExportContext::ExportDeferredItems() {}

}  // namespace vlk
