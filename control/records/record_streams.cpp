/*
 * Moves tagged records between a storage's streams and callbacks that know the bodies. When
 * reading, ReadRecordList checks the total and each record's length, hands the body to the reader
 * and then seeks to the next record itself. When writing, WriteRecordList leaves room for the
 * total, lets the callback add records through WriteRecord and fills in the total last. Both
 * writers go back over a gap because a length is known once the content is written, so the stream
 * must allow seeking.
 */
#include "control/records/record_streams.h"

#include <array>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/storage_calls.h"
#include "control/records/length_prefixed_stream.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kOpenForReading = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateForWriting = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

int32_t SeekTo(plat::IStream* stream, int64_t move, uint32_t origin, uint64_t* position = nullptr) {
    const plat::HRESULT hr = stream->Seek(move, origin, position);
    return plat::Failed(hr) ? MapStreamResult(hr) : engine_result::kOk;
}

}  // namespace

// Read may succeed with fewer bytes at the stream's end, so the count is checked too.
int32_t ReadRecordBytes(plat::IStream* stream, std::span<uint8_t> bytes) {
    uint32_t got = 0;
    const plat::HRESULT hr = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
    if (plat::Failed(hr)) return MapStreamResult(hr);
    return got == bytes.size() ? engine_result::kOk : engine_result::kBadData;
}

int32_t WriteRecordBytes(plat::IStream* stream, std::span<const uint8_t> bytes) {
    uint32_t written = 0;
    const plat::HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    if (plat::Failed(hr)) return MapStreamResult(hr);
    return written == bytes.size() ? engine_result::kOk : engine_result::kWriteFailed;
}

plat::ComPtr<plat::IStream> OpenRecordStream(plat::IStorage* storage, const RecordStreamId& id) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(OpenStorageStream(storage, BuildRecordStreamName(id).c_str(), kOpenForReading, stream.Out()))) {
        return nullptr;
    }
    return stream;
}

plat::ComPtr<plat::IStream> CreateRecordStream(plat::IStorage* storage, const RecordStreamId& id) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(
            CreateLibraryStream(storage, BuildRecordStreamName(id).c_str(), kCreateForWriting, false, stream.Out()))) {
        return nullptr;
    }
    return stream;
}

plat::HRESULT DeleteRecordStream(plat::IStorage* storage, const RecordStreamId& id) {
    return DestroyStorageElement(storage, BuildRecordStreamName(id).c_str());
}

// Success is 6 here, not the code 1, so callers test for a negative value. A body of 10 bytes is
// stored as 16.
int32_t WriteRecordHeader(plat::IStream* stream, uint16_t tag, uint32_t bodyLength) {
    if (stream == nullptr || bodyLength > UINT32_MAX - kRecordHeaderSize) return engine_result::kWriteFailed;
    std::array<uint8_t, kRecordHeaderSize> header{};
    plat::StoreLittle<uint16_t>(header.data(), tag);
    plat::StoreLittle<uint32_t>(header.data() + 2, bodyLength + kRecordHeaderSize);
    const int32_t code = WriteRecordBytes(stream, header);
    return code == engine_result::kOk ? static_cast<int32_t>(kRecordHeaderSize) : code;
}

// With a total of 20 and a first record of 10, the reader gets 4 body bytes and the position goes
// from 4 to 14; the 6 bytes left can hold one record with an empty body.
int32_t ReadRecordList(plat::IStream* stream, const RecordReader& reader) {
    uint32_t total = 0;
    if (const int32_t code = ReadStreamTotalLength(stream, &total); code != engine_result::kOk) return code;
    std::array<uint8_t, kRecordHeaderSize> header{};
    // Every record is at least a header long, so the walk ends after at most total / 6 records.
    for (uint32_t position = kRecordListLengthSize; position < total;) {
        if (total - position < kRecordHeaderSize) return engine_result::kBadData;
        if (const int32_t code = ReadRecordBytes(stream, header); code != engine_result::kOk) return code;
        const uint16_t tag = plat::LoadLittle<uint16_t>(header.data());
        const uint32_t length = plat::LoadLittle<uint32_t>(header.data() + 2);
        // The lower bound keeps the subtraction below from wrapping and makes the walk advance;
        // the upper one keeps position within total, so adding length cannot overflow.
        if (length < kRecordHeaderSize || length > total - position) return engine_result::kBadData;
        // Zero, for a tag the reader does not handle, passes and the record is skipped.
        if (const int32_t code = reader(stream, tag, length - kRecordHeaderSize); code < 0) return code;
        position += length;
        // The seek is absolute, so a reader that took too few or too many bytes cannot shift the
        // next header.
        if (const int32_t code = SeekTo(stream, position, plat::STREAM_SEEK_SET); code != engine_result::kOk) {
            return code;
        }
    }
    return engine_result::kOk;
}

// Starting at offset 4 with a body of 10 bytes, the body goes to 10-19 and the header to 4-9; the
// stream ends up at 20 and *total grows by 16.
int32_t WriteRecord(plat::IStream* stream, uint16_t tag, const RecordBodyWriter& body, uint32_t* total) {
    if (stream == nullptr) return engine_result::kWriteFailed;
    uint64_t start = 0;
    if (const int32_t code = SeekTo(stream, 0, plat::STREAM_SEEK_CUR, &start); code != engine_result::kOk) return code;
    if (const int32_t code = SeekTo(stream, kRecordHeaderSize, plat::STREAM_SEEK_CUR); code != engine_result::kOk) {
        return code;
    }
    uint32_t length = 0;
    if (const int32_t code = body(stream, &length); code != engine_result::kOk) {
        if (code != kRecordNothingToWrite) return code;
        // Whatever the callback left in length is dropped.
        length = 0;
    }
    if (const int32_t code = SeekTo(stream, static_cast<int64_t>(start), plat::STREAM_SEEK_SET);
        code != engine_result::kOk) {
        return code;
    }
    if (const int32_t code = WriteRecordHeader(stream, tag, length); code < 0) return code;
    if (const int32_t code = SeekTo(stream, length, plat::STREAM_SEEK_CUR); code != engine_result::kOk) return code;
    // Summed in 64 bits so that it cannot wrap; the limit leaves room for the 4 bytes
    // WriteRecordList adds. On failure *total keeps its old value.
    const uint64_t sum = uint64_t{*total} + length + kRecordHeaderSize;
    if (sum > UINT32_MAX - kRecordListLengthSize) return engine_result::kWriteFailed;
    *total = static_cast<uint32_t>(sum);
    return engine_result::kOk;
}

int32_t WriteRecordList(plat::IStream* stream, const RecordGroupsWriter& records) {
    if (stream == nullptr) return engine_result::kWriteFailed;
    if (const int32_t code = SeekTo(stream, kRecordListLengthSize, plat::STREAM_SEEK_SET); code != engine_result::kOk) {
        return code;
    }
    uint32_t total = 0;
    if (const int32_t code = records(stream, &total); code != engine_result::kOk) return code;
    // Leaves before the length word is written.
    if (total == 0) return kRecordNothingToWrite;
    if (const int32_t code = SeekTo(stream, 0, plat::STREAM_SEEK_SET); code != engine_result::kOk) return code;
    std::array<uint8_t, kRecordListLengthSize> length{};
    plat::StoreLittle<uint32_t>(length.data(), total + kRecordListLengthSize);
    if (const int32_t code = WriteRecordBytes(stream, length); code != engine_result::kOk) return code;
    // From offset 4 this leads to the end of the last record.
    return SeekTo(stream, total, plat::STREAM_SEEK_CUR);
}

}  // namespace vlk
