// Placeholders for members of other parts of the contexts that the line walk calls.
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"

namespace vlk {

int32_t CTextExportContext::TakeParagraphItems() { return 0; }
void CTextExportContext::BeginParagraph(const CALayoutLine&) {}

}  // namespace vlk
