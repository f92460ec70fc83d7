// Placeholders until the ruled-line objects and anchors land.
#include "control/recordstreams/text_export_context.h"
#include "control/recordstreams/text_import_context.h"

namespace vlk {

void CTextImportContext::CollectAnchors(uint32_t, int32_t) {}
void CTextImportContext::CollectRemainingAnchors() {}
void CTextImportContext::RegisterAnchors() {}
void CTextImportContext::RestoreRuledLineObjects() {}
int32_t CTextExportContext::CollectRuledLineObjects() { return 0; }

}  // namespace vlk
