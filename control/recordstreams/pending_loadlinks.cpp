// Placeholders until the link, page-index and hyperlink items land.
#include "control/recordstreams/text_import_context.h"

namespace vlk {

// Reads nothing and returns 0, so the reader stays where the caller left it; the other item
// methods below do the same, and none of them writes a unit.
uint32_t CTextImportContext::ConvertLinkItem() { return 0; }
uint32_t CTextImportContext::ConvertPageRefTarget() { return 0; }
uint32_t CTextImportContext::ConvertNamedRangeItem() { return 0; }
uint32_t CTextImportContext::ConvertNoteItem() { return 0; }
uint32_t CTextImportContext::ConvertPageIndexItem() { return 0; }
uint32_t CTextImportContext::ConvertDecoratedRun() { return 0; }
uint32_t CTextImportContext::ConvertDocInfoItem() { return 0; }
uint32_t CTextImportContext::ConvertHyperLinkItem() { return 0; }
void CTextImportContext::FlushPageIndex(int32_t) {}

}  // namespace vlk
