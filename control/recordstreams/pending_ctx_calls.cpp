// Placeholders for members of other parts of the contexts that the line walk calls.
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CTextExportContext::ExportTableRow(const CALayoutLine&) { Raise(-32); }
int32_t CStoredParagraphReader::GetStyleMargins(std::array<int16_t, 4>&, uint16_t, uint8_t) { return 0; }

}  // namespace vlk
