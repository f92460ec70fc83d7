#pragma once
// Reads the stored text of a body from its streams into a byte buffer and a word buffer (one
// attribute word per byte, stored_text_buffers.h). Two forms:
//   simple: kind 0x02 the bytes, kind 0x03 one attribute word per run, kind 0x0F the byte count
//     of each run (each stream a u32 total length that counts itself, then its data);
//   edited (kind 0x12 present): the bytes of the added text in kind 0x12 with one word per byte
//     in kind 0x13, joined with pieces of the simple form's text in the order that the segment
//     tables (kinds 0x0E, 0x14) and the edit list (kind 0x11) give (segment_streams.h).
// Every length and count is checked against the bytes its stream has before anything is read
// or allocated for it, so that the buffers grow no larger than the streams can back.

#include <cstdint>
#include <span>
#include <vector>

#include "control/records/segment_streams.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"
#include "platform/util/growable_buffer.h"

namespace vlk {

// A segment's bytes came from the main text or from the added text.
enum class StoredTextSource : uint32_t { kMain = 0, kAdded = 1 };

// One piece of the assembled text: length bytes from offset of its source's bytes.
struct StoredTextSegment {
    StoredTextSource source = StoredTextSource::kMain;
    uint32_t offset = 0;
    uint32_t length = 0;

    friend bool operator==(const StoredTextSegment&, const StoredTextSegment&) = default;
};

// A segment of the main text that starts after the last run of its attribute words.
inline constexpr int32_t kStoredTextSegmentPastRuns = -19;

// The document order of the segments: the main segments with every edit applied in list order
// (at main segment mainIndex, its added segments go in and its replaced main segments drop out).
// -2 when an edit reaches past either table, applies behind one before it, or the edits insert
// more segments than the added text has; -7 when memory runs out.
[[nodiscard]] int32_t BuildSegmentList(std::span<const uint16_t> mainLengths, std::span<const SegmentEdit> edits,
                                       std::span<const uint16_t> addedLengths, std::vector<StoredTextSegment>& list);

// Reads the stored text of the storage into the two buffers, emptied first; *count receives the
// number of stored bytes. 1 also when the storage has no stored text (a missing kind 0x02, 0x03
// or 0x0F, or a kind 0x12 without its kind 0x13: empty buffers); -2 bad data (a stream shorter
// than its length or contents, streams that do not match, byte and word counts of the simple
// form that differ); -7 memory, and byte and word counts of the edited form that differ;
// -19 a main segment past the last run; -32 segment tables missing from the edited form or a
// main text cut short; or the mapped storage error.
[[nodiscard]] int32_t ReadStoredTextStreams(plat::IStorage* storage, plat::GrowableBuffer& bytes,
                                            plat::GrowableBuffer& words, uint32_t* count);

}  // namespace vlk
