#pragma once
// The record of a frame's OLE item in the item information ("EmbeddingInfo"), little-endian:
// version 256, item type, item number, a 16-bit moniker flag, the item's extent, the
// presentation format (clipboard format, device, aspect, index, medium kind), the ProgID (a byte
// count, then UTF-16 with its NUL), and the frame's fields: frame id, presentation extent and
// offset, the icon flag, icon index, icon file and label (each a byte count, then UTF-16 with its
// NUL), link update, link lock, rotation and 32 reserved bytes. The two snapshot formats, whose
// registered numbers vary, are stored as 23 and 25.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"

namespace vlk {

inline constexpr uint32_t kFrameItemRecordVersion = 256;
// The shortest record: every count 0.
inline constexpr size_t kFrameItemRecordMinSize = 126;
// The longest icon file or label a record carries, with its NUL (longer ones are cut).
inline constexpr size_t kIconTextBytes = 2048;

// Appends the item's record (an item that is not a frame item has the frame's defaults).
void AppendFrameItemRecord(std::vector<uint8_t>& out, const CVireClientItem& item, const CSnapShotStore& store);

// Reads the record at `at` into the item and moves `at` past it: with takeNumber the number
// read becomes the item's source number too. The item's natural extent follows its extent and
// the record-read mark is set. False, with the item and `at` unchanged, for a version other than
// 256, a record cut short or a string count that is odd.
[[nodiscard]] bool ReadFrameItemRecord(std::span<const uint8_t> bytes, size_t& at, CVadFrameInfo& item,
                                       const CSnapShotStore& store, bool takeNumber);

// The item's data record, the form the client item's own save writes: the client item's 64-byte
// record (version 256, type, number, moniker flag, draw aspect, extent, the presentation format,
// a view-notification flag and 16 reserved bytes), then the frame's fields as above, then 4
// reserved bytes. It carries no ProgID.
inline constexpr size_t kItemDataHeadSize = 64;
void AppendFrameItemDataRecord(std::vector<uint8_t>& out, const CVireClientItem& item, const CSnapShotStore& store);
// Reads a data record as ReadFrameItemRecord reads its record; the ProgID is left as it is.
[[nodiscard]] bool ReadFrameItemDataRecord(std::span<const uint8_t> bytes, size_t& at, CVadFrameInfo& item,
                                           const CSnapShotStore& store, bool takeNumber);

}  // namespace vlk
