/*
 * Writes the extent into the frame table first and then, chosen by the entry's stored kind, into
 * its working record, so the table keeps the new value even when the record refuses it.
 */
#include "control/recordstreams/frame_entry_anchor.h"

namespace vlk {

int SetFrameEntryAnchor(CFrameObjectTables& tables, CFrameRecordBodies& bodies, int32_t index, uint16_t extent) {
    if (tables.FrameEntryCount() == 0) return 1;
    FrameTableEntry entry;
    if (tables.GetFrameEntry(index, entry) != 1 || tables.SetFrameEntryAcross(index, extent) != 1) return 0;
    switch (entry.item.storedKind) {
        case stored_frame_kind::kLayoutBox: return bodies.SetBoxCrossExtent(entry.item.index, extent);
        case stored_frame_kind::kMergeField: return bodies.SetMergeFieldCrossExtent(entry.item.index, extent);
        default: return 1;
    }
}

}  // namespace vlk
