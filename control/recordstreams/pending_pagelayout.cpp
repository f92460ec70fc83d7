// Placeholders until the run measurement and side frames land.
#include "control/recordstreams/stored_paragraph_reader.h"

namespace vlk {

int32_t CStoredParagraphReader::MeasureParagraphAt(int32_t) { return 0; }
void CStoredParagraphReader::FinishFrameExtents() {}

}  // namespace vlk
