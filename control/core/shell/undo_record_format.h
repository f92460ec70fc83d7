#pragma once
// The record format of the undo journal's streams. All values are 32-bit little-endian.
//
//   code record:  code
//   data record:  0xFFF0, total, data..., total, 0xFFF0      (total = data length + 16)
//
// A stream is read backwards from its end: the last value is a code, or 0xFFF0 when a data
// record ends there, whose total length then stands just before it. The same framing lets the
// oldest records be removed from the front. Values go through platform/util/byte_order.h.

#include <cstdint>

#include "control/core/shell/undo_record_buffer.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk::undo_format {

inline constexpr uint32_t kDataMarker = 0xFFF0;
inline constexpr uint32_t kDataOverhead = 16;
// Largest data length whose total still fits the 32-bit total field.
inline constexpr uint32_t kMaxDataLength = 0xFFFFFFFFu - kDataOverhead;

// Where one record lies in a stream.
struct RecordExtent {
    uint32_t start = 0;  // offset of the record's first byte
    uint32_t size = 0;   // bytes of the whole record: 4 for a code record
    uint32_t code = 0;   // the code, or kDataMarker for a data record

    bool IsData() const { return code == kDataMarker; }
    uint32_t DataOffset() const { return start + 8; }
    uint32_t DataLength() const { return size - kDataOverhead; }
    uint32_t End() const { return start + size; }
};

// The record that ends at offset `end`; false when the bytes there are not a whole record
// (a total that does not fit the stream or framing that does not match).
[[nodiscard]] bool RecordEndingAt(const CUndoRecordBuffer& stream, uint32_t end, RecordExtent& record);
// The record at the start of the stream, checked the same way.
[[nodiscard]] bool FirstRecord(const CUndoRecordBuffer& stream, RecordExtent& record);

[[nodiscard]] bool AppendCode(CUndoRecordBuffer& stream, uint32_t code);
// Data records of 1 to kMaxDataLength bytes, from memory or from a byte array.
[[nodiscard]] bool AppendDataRecord(CUndoRecordBuffer& stream, const void* data, uint32_t length);
[[nodiscard]] bool AppendDataRecord(CUndoRecordBuffer& stream, const plat::ByteArray& array, uint32_t offset,
                      uint32_t length);

}  // namespace vlk::undo_format
