#pragma once
// Makes the frame that a stored frame item of a loaded stored text stands for, under the
// number the load's numbering gives it: simple boxes and layout boxes as layout boxes with a
// text of their own (the head of a chain only), merge fields with their chain and item; both
// take the decoration of their working record (their placement block, which is the frame's
// styles converted, is not applied). A number the frame table already holds is answered
// without making a frame, so that an item met twice points to one frame.
//
// Object frames show the embedded object that the caller makes from their entry of the object
// tables; without a maker they are refused like a damaged item, and the text keeps no anchor
// for them.

#include <cstdint>
#include <functional>

#include "control/records/object_table_entries.h"
#include "control/recordstreams/stored_frame_slots.h"

namespace vlk {

class CDocFrameTable;
class CEmbedDocFrame;
class CFrameObjectTables;
class CFrameRecordBodies;

// Where object frames find their embedded objects: the object tables of the pass, and the
// maker that makes the object of an entry and its description for the frame placed under a
// number and attaches it: 1 with the object attached; 0 when there is none to attach (an object
// the document leaves out, one that cannot be made; the maker reports a failure to its load).
struct StoredObjectSource {
    const CFrameObjectTables* tables = nullptr;
    std::function<int32_t(CEmbedDocFrame& frame, int32_t number, const ObjectTableEntry& entry,
                          const ObjectDescription& description)>
        attach;
};

// The placement of a frame that sits in its own lines, at the column its item stands in.
inline constexpr uint8_t kPlacementInOwnLines = 3;
// The placement of an embedded object in the text, whose frame follows its shown size.
inline constexpr uint8_t kPlacementByShownSize = 4;

// The highest frame number a load places: stored frame numbers are 16-bit.
inline constexpr int32_t kMaxStoredFrameNumber = 0xFFFE;

// The frame number, or -1 for an unknown or refused kind, a record that cannot be loaded, a
// number out of range or a frame that cannot be made or placed (nothing is left behind).
// The line's widths give the along extent: the stored cell count with the remainder spread over
// the columns, kept inside the line.
// An object frame whose entry or description holds no object is refused; with placement 4 it
// takes its extent across the line from the one along it by the ratio of the shown size its
// entry stores, and the entry's shown size becomes the frame's.
int32_t CreateStoredFrame(CDocFrameTable& frames, CFrameRecordBodies& bodies, const StoredFrameItem& item,
                          const FrameLineWidths& line, const StoredObjectSource& objects = {});

}  // namespace vlk
