#pragma once
// Makes the stored frame item of a frame the export met, by the document's format code and
// the frame's kind: under codes 3 and 8 layout boxes and merge fields become simple boxes (no
// record kept); under codes 4 and 9 they keep a working record in their record body, whose
// index becomes the frame's state. Items placed in the line (placements 0-2) are entered into
// the frame table.
//
// Embedded objects are saved in the older format's object storages beside the record streams
// (the earlier format code in the first OLE's layout, the later one flat) and entered in the
// object tables; an object that cannot be saved so sets the serializer's overall result to
// -207. Pictures of layout boxes are not drawn here: a box keeps no picture (index -1).

#include <cstdint>

#include "control/records/object_table_entries.h"

namespace vlk {

class CDocFrameTable;
class CFrameObjectTables;
class CRecordSerializer;

// Fills entry's item for frame (its placement and along extent as the line gave them; widths
// in stored units) and keeps its record: true, or false when the frame is refused (a frame left
// out of the pass, another format, a record, entry or object that cannot be kept).
[[nodiscard]] bool StoreFrame(CRecordSerializer& serializer, CFrameObjectTables& tables, const CDocFrameTable& frames,
                              FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth, int32_t frame);

}  // namespace vlk
