#pragma once
// A frame style's grid made consistent by the page-setup value block: the block is loaded with a
// text format's grid in a frame of a size, takes the values a writer gives, recomputes what
// follows from them and is read back into the format.

#include <cstdint>

#include "control/frames/print_param_holder.h"
#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"
#include "platform/print/page_setup_block.h"

namespace vlk {

// The block loaded with the format's scaled character, text flow, margins, pitches and counts.
void LoadFrameGrid(CPrintParamHolder& holder, const CFrameTextFormat& format, FrameBoxSize size);
// One value of the block replaced.
void SetGridValue(plat::PageSetupBlock& block, plat::PageSetupPosition position, int32_t value);
// The block recomputed with the format's layout mode (ColumnType) and read back into the
// format: margins, counts, spacings (each in the form its flag gives), character size and text
// flow; the layout mode stays.
void StoreFrameGrid(CPrintParamHolder& holder, CFrameTextFormat& format);

}  // namespace vlk
