#pragma once
// The control's side data: blobs of the document that their owners fill and read byte-wise,
// each under an id (1 the side notes, 2 the cell data), saved with the document in the stream
// "Redozo-Sidenote" (control/document/side_note_stream.h). The entries stay in ascending
// id order and their bytes lie back to back in one array in the same order. One entry at a time
// is selected for reading and appending.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vlk {

class CSideDataStore {
public:
    static constexpr int32_t kSideNotes = 1;
    static constexpr int32_t kCellData = 2;
    static constexpr int32_t kMaxEntries = 0x7FFFFFFF;

    // Selects the entry with exactly this id, closing the selected one first; false, with none
    // selected, when there is no such entry.
    bool Select(int32_t id);
    // Empties the entry's bytes when it exists, else inserts a new empty entry in id order (its
    // bytes begin where its predecessor's end); selects it. False, with nothing changed and none
    // selected, when memory runs out or the store holds kMaxEntries entries.
    [[nodiscard]] bool CreateOrClear(int32_t id);
    // Copies up to count bytes of the selected entry from offset into buffer; the number copied
    // (0 without a selection or from an offset at or past its end).
    uint32_t Read(uint32_t offset, uint32_t count, uint8_t* buffer) const;
    // Adds the bytes at the end of the selected entry; the entries after it move on. False, with
    // nothing changed, without a selection or when memory runs out or the array would pass 4 GB.
    [[nodiscard]] bool Append(std::span<const uint8_t> bytes);
    // Deselects the selected entry.
    void Close() { current_.reset(); }
    // Deletes every entry and frees the array.
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The selected entry's id; nullopt when none is selected.
    std::optional<int32_t> CurrentId() const;
    // The selected entry's length; 0 when none is selected.
    uint32_t CurrentLength() const;
    // The bytes of the entry with this id (valid until the store changes); nullopt without one.
    std::optional<std::span<const uint8_t>> View(int32_t id) const;
    // Where the entry's bytes begin in the array; nullopt without the entry.
    std::optional<uint32_t> OffsetOf(int32_t id) const;

    // Same entries with the same bytes (the selection is not compared).
    bool operator==(const CSideDataStore& other) const;

private:
    struct Entry {
        int32_t id;
        uint32_t offset;
        uint32_t length;
    };

    // The first entry whose id is not below id.
    std::vector<Entry>::const_iterator LowerBound(int32_t id) const;
    const Entry* Find(int32_t id) const;
    // Moves the offsets of the entries after index by delta bytes.
    void ShiftAfter(size_t index, int64_t delta);

    std::vector<Entry> entries_;
    std::vector<uint8_t> data_;
    std::optional<size_t> current_;
};

}  // namespace vlk
