// Placeholders until the paragraph import lands.
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

uint32_t CTextImportContext::ConvertParagraph(uint32_t) { throw plat::CException(); }
void CTextImportContext::EndTable() { throw plat::CException(); }

}  // namespace vlk
