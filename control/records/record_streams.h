#pragma once
// The record streams of a document storage: opening, creating and deleting one by its numbers,
// the 6-byte record header (u16 tag, u32 record length counting the header), and the read and
// write of a record list (records back to back after a u32 total length that counts itself).
// Every number is little-endian. Results are engine codes: 1 for success, -2 bad data, -9
// nothing to write, or the mapped storage error of a failed stream call.

#include <cstdint>
#include <functional>

#include "control/records/record_stream_name.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint32_t kRecordHeaderSize = 6;
inline constexpr uint32_t kRecordListLengthSize = 4;

// Opens the stream for reading (read, exclusive sharing); null on any failure, a missing stream
// included, which readers take as empty.
plat::ComPtr<plat::IStream> OpenRecordStream(plat::IStorage* storage, const RecordStreamId& id);
// Creates the stream for writing, replacing one of that name; null when it cannot be created.
plat::ComPtr<plat::IStream> CreateRecordStream(plat::IStorage* storage, const RecordStreamId& id);
// Removes the stream; the storage's result (callers may ignore it: a missing stream is harmless).
plat::HRESULT DeleteRecordStream(plat::IStorage* storage, const RecordStreamId& id);

// Writes the tag and bodyLength + 6 at the current position: 6, or the mapped storage error
// (a body too long for the length word gives -3).
[[nodiscard]] int32_t WriteRecordHeader(plat::IStream* stream, uint16_t tag, uint32_t bodyLength);

// The reader of one record: called with the stream at the start of the body. It answers 1
// when it read the record, 0 when it does not handle the tag, or a failure code that ends the
// read. Whatever it consumed, the list goes on at the end of the record.
using RecordReader = std::function<int32_t(plat::IStream* stream, uint16_t tag, uint32_t bodyLength)>;

// Reads the record list of a stream from offset 0 up to its total length. A total length below
// 4 or past the stream's end, a record length below 6 or past the total, or a header cut short
// gives -2.
[[nodiscard]] int32_t ReadRecordList(plat::IStream* stream, const RecordReader& reader);

// Writes one record body at the current position and answers 1 and its length in *length, 0
// and nothing written when it has nothing to write, or a failure code.
using RecordBodyWriter = std::function<int32_t(plat::IStream* stream, uint32_t* length)>;

// Writes one record at the current position (the header after the body, which starts 6 bytes
// on): 1 with the record's size (body + 6) added to *total, or a failure code. An empty body
// still makes a 6-byte record.
[[nodiscard]] int32_t WriteRecord(plat::IStream* stream, uint16_t tag, const RecordBodyWriter& body, uint32_t* total);

// Writes the records from offset 4 (records: called with the stream there; adds the size of
// each record it writes to *total), then the total length at offset 0. -9 when no record was
// written: the caller deletes the stream.
using RecordGroupsWriter = std::function<int32_t(plat::IStream* stream, uint32_t* total)>;
[[nodiscard]] int32_t WriteRecordList(plat::IStream* stream, const RecordGroupsWriter& records);

}  // namespace vlk
