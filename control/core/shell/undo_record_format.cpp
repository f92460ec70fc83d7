/*
 * Writes and recognises the two kinds of record in a stream: a bare 4-byte code, and a data block
 * framed as marker, total, bytes, total, marker. The mirrored frame lets RecordEndingAt find a
 * record from its end and FirstRecord find one from the stream's start. Both check the two ends
 * against each other before they fill in the extent, and the append functions write the layout
 * they expect.
 */
#include "control/core/shell/undo_record_format.h"

#include <algorithm>

namespace vlk::undo_format {

namespace detail {

// Copies between a byte array and a stream go through a fixed buffer of this size.
constexpr uint32_t kUndoArrayChunk = 4096;

[[nodiscard]] bool ReadU32At(const CUndoRecordBuffer& stream, uint32_t offset, uint32_t& value) {
    uint8_t bytes[4];
    if (stream.Read(offset, bytes, 4) != 4) return false;
    value = plat::LoadLittle<uint32_t>(bytes);
    return true;
}

[[nodiscard]] bool AppendFrame(CUndoRecordBuffer& stream, uint32_t first, uint32_t second) {
    uint8_t bytes[8];
    plat::StoreLittle<uint32_t>(bytes, first);
    plat::StoreLittle<uint32_t>(bytes + 4, second);
    return stream.Append(bytes, 8);
}

}  // namespace detail

// Passing a found record's start as the next end walks the stream backwards. The last word decides
// the kind, so a code equal to the marker would be taken for the tail of a data record.
bool RecordEndingAt(const CUndoRecordBuffer& stream, uint32_t end, RecordExtent& record) {
    uint32_t code = 0;
    if (end < 4 || end > stream.GetLength() || !detail::ReadU32At(stream, end - 4, code)) return false;
    if (code != kDataMarker) {
        record = {end - 4, 4, code};
        return true;
    }
    uint32_t total = 0;
    uint32_t headMarker = 0;
    uint32_t headTotal = 0;
    if (end < kDataOverhead || !detail::ReadU32At(stream, end - 8, total)) return false;
    // The total comes from the stream: the upper bound keeps end - total from wrapping below zero,
    // the lower one keeps head and tail from overlapping.
    if (total < kDataOverhead || total > end) return false;
    const uint32_t start = end - total;
    if (!detail::ReadU32At(stream, start, headMarker) || !detail::ReadU32At(stream, start + 4, headTotal)) {
        return false;
    }
    if (headMarker != kDataMarker || headTotal != total) return false;
    record = {start, total, kDataMarker};
    return true;
}

bool FirstRecord(const CUndoRecordBuffer& stream, RecordExtent& record) {
    uint32_t code = 0;
    if (!detail::ReadU32At(stream, 0, code)) return false;
    if (code != kDataMarker) {
        record = {0, 4, code};
        return true;
    }
    uint32_t total = 0;
    uint32_t tailTotal = 0;
    uint32_t tailMarker = 0;
    if (!detail::ReadU32At(stream, 4, total)) return false;
    // Checked before the tail is read, since total - 8 would wrap for a smaller total.
    if (total < kDataOverhead || total > stream.GetLength()) return false;
    if (!detail::ReadU32At(stream, total - 8, tailTotal) || !detail::ReadU32At(stream, total - 4, tailMarker)) {
        return false;
    }
    if (tailTotal != total || tailMarker != kDataMarker) return false;
    record = {0, total, kDataMarker};
    return true;
}

bool AppendCode(CUndoRecordBuffer& stream, uint32_t code) {
    uint8_t bytes[4];
    plat::StoreLittle<uint32_t>(bytes, code);
    return stream.Append(bytes, 4);
}

// The three appends are not rolled back: after false the stream may end in a partial record, which
// the readers cannot be relied on to step over.
bool AppendDataRecord(CUndoRecordBuffer& stream, const void* data, uint32_t length) {
    if (data == nullptr || length == 0 || length > kMaxDataLength) return false;
    const uint32_t total = length + kDataOverhead;
    return detail::AppendFrame(stream, kDataMarker, total) && stream.Append(data, length) &&
           detail::AppendFrame(stream, total, kDataMarker);
}

bool AppendDataRecord(CUndoRecordBuffer& stream, const plat::ByteArray& array, uint32_t offset,
                      uint32_t length) {
    // Comparing length with what is left after offset avoids the overflow that offset + length
    // could have.
    if (length == 0 || length > kMaxDataLength || offset > array.Count() || length > array.Count() - offset) {
        return false;
    }
    const uint32_t total = length + kDataOverhead;
    if (!detail::AppendFrame(stream, kDataMarker, total)) return false;
    uint8_t chunk[detail::kUndoArrayChunk];
    // The data goes over in pieces: 10000 bytes take 4096, 4096 and 1808.
    for (uint32_t done = 0; done < length;) {
        const uint32_t take = std::min(detail::kUndoArrayChunk, length - done);
        if (array.Read(offset + done, chunk, take) != take || !stream.Append(chunk, take)) return false;
        done += take;
    }
    return detail::AppendFrame(stream, total, kDataMarker);
}

}  // namespace vlk::undo_format
