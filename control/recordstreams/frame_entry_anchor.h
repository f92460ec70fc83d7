#pragma once
// Where the text import anchors a frame of the frame table: the entry's extent across the line,
// passed on to the working record of a layout box or a merge field.

#include <cstdint>

#include "control/recordstreams/frame_object_tables.h"
#include "control/recordstreams/frame_record_bodies.h"

namespace vlk {

// Sets the extent across the line of frame entry index, and for a layout box or a merge field
// that of its working record too: 1; 0 for an index out of range or a record that cannot take
// it. 1 without change when the table is empty.
[[nodiscard]] int SetFrameEntryAnchor(CFrameObjectTables& tables, CFrameRecordBodies& bodies, int32_t index,
                                      uint16_t extent);

}  // namespace vlk
