#pragma once
// The page layout's object of a frame as the record-stream save checks it: the box that holds
// the frame's box (its layout kind: body column, footnote, layout box, header or footer) and, for
// a frame held by a layout box, the box that holds that layout box.

#include "control/recordstreams/frame_save_check.h"

namespace vlk {

class CALayoutManager;

// A lookup over the manager (borrowed; it must outlive the lookup). Without a manager, or for a
// frame the layout does not place, the frame has no layout object (-202).
FrameLayoutLookup FrameLayoutLookupOf(CALayoutManager* manager);

}  // namespace vlk
