// Placeholders until the ruled-line objects of the export land.
#include "control/recordstreams/text_export_context.h"

namespace vlk {

int32_t CTextExportContext::CollectRuledLineObjects() { return 0; }

}  // namespace vlk
