// Placeholders until the paragraph table, the page layout blocks and the side frames land.
#include "control/recordstreams/stored_paragraph_reader.h"
#include "platform/base/exceptions.h"

namespace vlk {

// Throws before the output is touched, so a caller cannot mistake an unfilled layout for a real
// one.
int32_t CStoredParagraphReader::GetPageLayout(uint16_t, StoredPageLayout&) { throw plat::CException(); }
int32_t CStoredParagraphReader::ColumnsForMode(uint16_t, uint8_t) { throw plat::CException(); }
int32_t CStoredParagraphReader::PlaceSideFrames(uint16_t, int32_t, int32_t, int32_t) { throw plat::CException(); }
// With no return value, the exception is the only sign a caller gets that the frame slots were not
// advanced; the same goes for SplitLineWidth.
void CStoredParagraphReader::AdvanceFrameSlots(int32_t) { throw plat::CException(); }
void CStoredParagraphReader::SplitLineWidth(int32_t, int32_t) { throw plat::CException(); }
int32_t CStoredParagraphReader::InlineFrameItem(StoredLineState&) { throw plat::CException(); }
int32_t CStoredParagraphReader::GetFramePlacement(std::span<uint16_t, 16>) { throw plat::CException(); }

}  // namespace vlk
