/*
 * Turns a document frame into the item a saved frame table holds. StoredFrameFormOf picks the
 * stored kind and type from the format code and frame kind, ApplyStoredFrameForm stamps them on
 * the item, and EnterStoredFrame appends it. The form has to be applied before the item is
 * entered, since the table is handed the item as it stands at that moment.
 */
#include "control/recordstreams/stored_frame_form.h"

#include "control/frames/doc_frame.h"

namespace vlk {

namespace {

constexpr uint32_t kStoredTypeFlagBits = 0x11F;  // bits 0-4 and 8
constexpr uint32_t kStoredBoxFlags = 0x11E;      // bits 1-4 and 8, bit 0 clear
constexpr uint32_t kStoredObjectFlags = 0x1E;    // bits 1-4, bits 0 and 8 clear
constexpr uint8_t kLastStoredPlacementInLine = 2;

}  // namespace

std::optional<StoredFrameForm> StoredFrameFormOf(int32_t formatCode, uint16_t frameKind, bool linkedObject) {
    const bool earlier = formatCode == 3 || formatCode == 8;
    if (!earlier && formatCode != 4 && formatCode != 9) return std::nullopt;
    switch (frameKind) {
        case CDocFrame::kEmbeddedObject:
            return linkedObject ? StoredFrameForm{stored_frame_kind::kLinkedObjectFrame, stored_frame_type::kLinkedObject}
                                : StoredFrameForm{stored_frame_kind::kObjectFrame, stored_frame_type::kObject};
        case CDocFrame::kLayoutBox:
            if (earlier) return StoredFrameForm{stored_frame_kind::kSimpleBox, stored_frame_type::kSimpleBox};
            return StoredFrameForm{stored_frame_kind::kLayoutBox, stored_frame_type::kLayoutBox};
        case CDocFrame::kMergeField:
            if (earlier) return StoredFrameForm{stored_frame_kind::kSimpleBox, stored_frame_type::kSimpleBox};
            return StoredFrameForm{stored_frame_kind::kMergeField, stored_frame_type::kMergeField};
        default: return std::nullopt;
    }
}

void ApplyStoredFrameForm(const StoredFrameForm& form, StoredFrameItem& item) {
    item.storedKind = form.storedKind;
    item.type = form.type;
    item.fixedWord = 2;
    item.fixedByte = 32;
    item.boxByte = form.type == stored_frame_type::kSimpleBox ? 0 : 64;
    uint32_t typeFlags = kStoredBoxFlags;
    if (form.type == stored_frame_type::kSimpleBox) {
        typeFlags = 0;
        item.margins = {0, 0};
    } else if (form.storedKind == stored_frame_kind::kObjectFrame ||
               form.storedKind == stored_frame_kind::kLinkedObjectFrame) {
        typeFlags = kStoredObjectFlags;
    }
    // Bits outside the mask pass through from the caller: flags 0x201 on a layout box lose bit 0,
    // keep bit 9 and end as 0x31E.
    item.flags = (item.flags & ~kStoredTypeFlagBits) | typeFlags;
}

int32_t EnterStoredFrame(CFrameObjectTables& tables, uint16_t sortKey, const StoredFrameItem& item) {
    // Placement 3 and up returns -2 before the table is touched, so a caller can tell a frame that
    // needs no entry from one the table refused.
    if (item.placement > kLastStoredPlacementInLine) return kFrameNotEntered;
    return tables.AppendFrameEntry(FrameTableEntry{sortKey, item});
}

}  // namespace vlk
