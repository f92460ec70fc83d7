// Placeholder until the line layout lands.
#include "control/recordstreams/stored_paragraph_reader.h"

namespace vlk {

int32_t CStoredParagraphReader::ReadParagraphs(uint32_t) { return 0; }

}  // namespace vlk
