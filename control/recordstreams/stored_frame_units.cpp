/*
 * Translates the codes of stored frame items into frame-table terms with two stateless lookups. An
 * unknown kind gives nullopt and an unknown placement an empty property set, so a caller can tell
 * both from real values.
 */
#include "control/recordstreams/stored_frame_units.h"

#include "control/frames/doc_frame.h"
#include "control/records/object_table_entries.h"

namespace vlk {

std::optional<uint16_t> FrameKindOfStoredKind(uint16_t storedKind) {
    switch (storedKind) {
        // Two stored kinds share one frame kind here and in the next pair, so the result alone
        // cannot be mapped back.
        case stored_frame_kind::kSimpleBox:
        case stored_frame_kind::kLayoutBox: return CDocFrame::kLayoutBox;
        case stored_frame_kind::kObjectFrame:
        case stored_frame_kind::kLinkedObjectFrame: return CDocFrame::kEmbeddedObject;
        case stored_frame_kind::kMergeField: return CDocFrame::kMergeField;
        default: return std::nullopt;
    }
}

PlacementProperties PlacementPropertiesOf(uint8_t placement) {
    switch (placement) {
        case 0: return {1, 0, 3};
        case 1: return {1, 2, 2};
        case 2: return {1, 1, 1};
        case 3: return {1, 0, 1};
        case 4: return {0, std::nullopt, std::nullopt};
        default: return {};
    }
}

}  // namespace vlk
