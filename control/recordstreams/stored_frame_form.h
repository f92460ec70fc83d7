#pragma once
// How a frame of the frame table is stored by a save: the stored kind and type of its item
// under the format code, the fixed words and flag bits that go with the type, and its entry in
// the frame table.

#include <cstdint>
#include <optional>

#include "control/records/object_table_entries.h"
#include "control/recordstreams/frame_object_tables.h"

namespace vlk {

namespace stored_frame_type {
inline constexpr uint8_t kObject = 42;
inline constexpr uint8_t kLinkedObject = 45;
inline constexpr uint8_t kLayoutBox = 47;
inline constexpr uint8_t kMergeField = 58;
inline constexpr uint8_t kSimpleBox = 165;
}  // namespace stored_frame_type

struct StoredFrameForm {
    uint16_t storedKind = 0;  // stored_frame_kind
    uint8_t type = 0;         // stored_frame_type
    // Whether a working record is kept in the layout-box or merge-field body.
    bool keepsRecord() const {
        return storedKind == stored_frame_kind::kLayoutBox || storedKind == stored_frame_kind::kMergeField;
    }
};

// The form of a frame of the kind (CDocFrame): codes 3 and 8 store layout boxes and merge
// fields as simple boxes, codes 4 and 9 as themselves; embedded objects are stored as object
// frames under both (linked ones as the second kind). None for figures and any other code.
std::optional<StoredFrameForm> StoredFrameFormOf(int32_t formatCode, uint16_t frameKind, bool linkedObject);

// Gives the item the form's kind and type, the fixed words of the type, and the flag bits it
// decides (only bits 0-4 and 8 change); a simple box also loses its margins.
void ApplyStoredFrameForm(const StoredFrameForm& form, StoredFrameItem& item);

// The result of EnterStoredFrame for an item that sits around the line (placement 3 and up).
inline constexpr int32_t kFrameNotEntered = -2;
// Enters the item in the frame table when it sits in the line (placement 0-2): its entry index,
// kFrameNotEntered, or -1 when the table refuses it.
[[nodiscard]] int32_t EnterStoredFrame(CFrameObjectTables& tables, uint16_t sortKey, const StoredFrameItem& item);

}  // namespace vlk
