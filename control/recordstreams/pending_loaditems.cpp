// Placeholders until the item import lands.
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

uint32_t CTextImportContext::ConvertItem() { return 0; }
void CTextImportContext::WriteEndMark() { throw plat::CException(); }

}  // namespace vlk
