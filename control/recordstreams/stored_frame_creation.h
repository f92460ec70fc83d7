#pragma once
// Makes the frame that a stored frame item of a loaded stored text stands for, under the
// number the load's numbering gives it: simple boxes and layout boxes as layout boxes with a
// text of their own (the head of a chain only), merge fields with their chain and item; both
// take the decoration of their working record (their placement block, which is the frame's
// styles converted, is not applied). A number the frame table already holds is answered
// without making a frame, so that an item met twice points to one frame.
//
// Object frames need the embedded object to be made from its stored entry, which is not done
// yet: they are refused like a damaged item, and the text keeps no anchor for them.

#include <cstdint>

#include "control/records/object_table_entries.h"
#include "control/recordstreams/stored_frame_slots.h"

namespace vlk {

class CDocFrameTable;
class CFrameRecordBodies;

// The highest frame number a load places: stored frame numbers are 16-bit.
inline constexpr int32_t kMaxStoredFrameNumber = 0xFFFE;

// The frame number, or -1 for an unknown or refused kind, a record that cannot be loaded, a
// number out of range or a frame that cannot be made or placed (nothing is left behind).
// The line's widths give the along extent: the stored cell count with the remainder spread over
// the columns, kept inside the line.
int32_t CreateStoredFrame(CDocFrameTable& frames, CFrameRecordBodies& bodies, const StoredFrameItem& item,
                          const FrameLineWidths& line);

}  // namespace vlk
