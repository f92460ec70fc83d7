#pragma once
// The frame and embedded-object tables of one serializer pass, through which the stored text
// ties frames to its frame items: the frame table (one entry per frame the text refers to,
// kept in order of its sort key when loaded), and the object table with the object
// descriptions, entry and description i describing the same object.
//
// Results: indexes, or -1 when an entry cannot be added (the 16-bit count is full or memory ran
// out); 1/0 for the lookups.

#include <cstdint>
#include <vector>

#include "control/records/object_table_entries.h"

namespace vlk {

// The most entries a table holds: its count is a 16-bit word in the streams and stored items.
inline constexpr uint32_t kMaxFrameObjectEntries = 0xFFFF;

class CFrameObjectTables {
public:
    // The frame table. -------------------------------------------------------------------------
    uint16_t FrameEntryCount() const { return static_cast<uint16_t>(frames_.size()); }
    // Stores the entry's own index (the current count) in its entry number and appends it:
    // that index, or -1.
    [[nodiscard]] int32_t AppendFrameEntry(FrameTableEntry entry);
    // Inserts the entry before the first whose sort key is not smaller: 1, or -1.
    [[nodiscard]] int32_t InsertSortedEntry(const FrameTableEntry& entry);
    // Replaces the table by entries read in this order, as if each was inserted sorted: 1, or -1.
    [[nodiscard]] int32_t SetSortedEntries(std::vector<FrameTableEntry> entries);
    // Copies entry index: 1, or 0 for an index that is negative or not below the count.
    [[nodiscard]] int GetFrameEntry(int32_t index, FrameTableEntry& out) const;
    // Sets the extent across the line of entry index: 1, or 0 for an index out of range.
    [[nodiscard]] int SetFrameEntryAcross(int32_t index, uint16_t extent);

    // The object table and the descriptions. --------------------------------------------------
    uint16_t ObjectCount() const { return static_cast<uint16_t>(objects_.size()); }
    uint16_t DescriptionCount() const { return static_cast<uint16_t>(descriptions_.size()); }
    // Appends an object's entry and its description together and counts the object: its index,
    // or -1 (also when the two tables were filled apart by a load).
    [[nodiscard]] int32_t AppendObject(const ObjectTableEntry& entry, const ObjectDescription& description);
    // Copies entry index (below the object count): 1 when the entry is valid, 0 when it is not
    // (copied all the same) or the index is out of range.
    [[nodiscard]] int GetObjectEntry(int32_t index, ObjectTableEntry& out) const;
    // Copies description index (below the object count and read or appended): 1 when it is
    // valid, 0 when it is not (copied all the same) or it is not there.
    [[nodiscard]] int GetObjectDescription(int32_t index, ObjectDescription& out) const;
    // The loaded tables, replaced whole.
    [[nodiscard]] int32_t SetObjectEntries(std::vector<ObjectTableEntry> entries);
    [[nodiscard]] int32_t SetObjectDescriptions(std::vector<ObjectDescription> descriptions);

    // The entries in index order, for the writers.
    const std::vector<FrameTableEntry>& FrameEntries() const { return frames_; }
    const std::vector<ObjectTableEntry>& ObjectEntries() const { return objects_; }
    const std::vector<ObjectDescription>& ObjectDescriptions() const { return descriptions_; }

    // Empties the three tables.
    void Reset();

private:
    std::vector<FrameTableEntry> frames_;
    std::vector<ObjectTableEntry> objects_;
    std::vector<ObjectDescription> descriptions_;
};

}  // namespace vlk
