#pragma once
// The fixed-size entries of the frame and embedded-object tables of a body: their working form
// and their stored little-endian images (frame table 26 bytes, object table 16, object
// descriptions 476). Stored bytes marked zero are written as 0 and ignored on reading.

#include <array>
#include <cstdint>
#include <span>

namespace vlk {

inline constexpr uint32_t kStoredFrameEntrySize = 26;
inline constexpr uint32_t kStoredObjectEntrySize = 16;
inline constexpr uint32_t kObjectDescriptionSize = 476;

// What a stored frame item of the text stands for.
namespace stored_frame_kind {
inline constexpr uint16_t kSimpleBox = 0;
inline constexpr uint16_t kObjectFrame = 1;
inline constexpr uint16_t kLinkedObjectFrame = 2;
inline constexpr uint16_t kLayoutBox = 3;
inline constexpr uint16_t kMergeField = 4;
}  // namespace stored_frame_kind

// One frame as the stored text refers to it.
struct StoredFrameItem {
    uint16_t entryNumber = 0;  // the item's own index in the frame table
    uint16_t storedKind = 0;   // stored_frame_kind
    uint16_t index = 0;        // field in its record body (layout boxes, merge fields) or object entry
    uint8_t placement = 0;     // how the frame sits in the text: 0-2 in the line, 3 and 4 around it
    uint8_t vertical = 0;      // set in vertical writing (swaps width and height); not stored
    uint16_t acrossExtent = 0; // extent across the line, stored units
    uint16_t alongExtent = 0;  // extent along the line, character cells or stored units
    // The exact extent along the line in stored units where the text keeps it beside the cell
    // count (0: the cells give it); not part of any table entry.
    uint16_t exactAlong = 0;
    std::array<uint8_t, 2> margins{};
    uint8_t type = 0;          // 42, 45, 47, 58 or 165
    uint16_t fixedWord = 2;
    uint8_t fixedByte = 32;
    uint16_t boxByte = 64;     // 0 for type 165
    uint32_t flags = 0;        // only bits 0-4 and 8 are stored
};

// An entry of the frame table: the item behind the key the table is sorted by.
struct FrameTableEntry {
    uint16_t sortKey = 0;
    StoredFrameItem item;
};

// An entry of the embedded-object table.
struct ObjectTableEntry {
    std::array<uint16_t, 6> words{};
    uint8_t firstFlag = 0;
    uint8_t secondFlag = 0;
    uint8_t thirdFlag = 0;

    // An entry whose second word is 0xFFFF stands for no object.
    bool IsValid() const { return words[1] != 0xFFFF; }

    // The words that hold the object's shown width and height (stored units).
    static constexpr size_t kShownWidthWord = 2;
    static constexpr size_t kShownHeightWord = 3;
};

// The description of one embedded object; its working form has the stored layout.
struct ObjectDescription {
    std::array<uint8_t, kObjectDescriptionSize> bytes{};

    // A description whose third closing word (offset 468) is 0xFFFF stands for no object.
    bool IsValid() const;
};

FrameTableEntry ReadStoredFrameEntry(std::span<const uint8_t, kStoredFrameEntrySize> stored);
void WriteStoredFrameEntry(const FrameTableEntry& entry, std::span<uint8_t, kStoredFrameEntrySize> stored);

ObjectTableEntry ReadStoredObjectEntry(std::span<const uint8_t, kStoredObjectEntrySize> stored);
void WriteStoredObjectEntry(const ObjectTableEntry& entry, std::span<uint8_t, kStoredObjectEntrySize> stored);

ObjectDescription ReadStoredObjectDescription(std::span<const uint8_t, kObjectDescriptionSize> stored);
void WriteStoredObjectDescription(const ObjectDescription& description,
                                  std::span<uint8_t, kObjectDescriptionSize> stored);

}  // namespace vlk
