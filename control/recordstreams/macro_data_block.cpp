/*
 * Loads and saves one length-prefixed block: a fixed lead of total length and header, then a body
 * held as record fields. Both directions seek to the start first, so the stream's earlier position
 * does not matter. Reading drops the kept body before anything else, and whether a block is kept
 * is judged by that body alone.
 */
#include "control/recordstreams/macro_data_block.h"

#include <algorithm>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/engine_code_map.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The body goes out in pieces of this size.
constexpr size_t kWritePiece = 1024;

int32_t SeekToStart(plat::IStream* stream) {
    const plat::HRESULT hr = stream->Seek(0, plat::STREAM_SEEK_SET, nullptr);
    return plat::Failed(hr) ? MapStreamResult(hr) : result::kOk;
}

}  // namespace

int32_t CMacroDataBlock::Read(plat::IStream* stream) {
    body_.Drop();
    if (stream == nullptr) return result::kBadData;
    if (const int32_t sought = SeekToStart(stream); sought != result::kOk) return sought;
    std::array<uint8_t, kLeadSize> lead{};
    if (const int32_t read = ReadRecordBytes(stream, lead); read != result::kOk) return read;
    const uint32_t length = plat::LoadLittle<uint32_t>(lead.data());
    // Keeps the subtraction below from wrapping: a length of 21 would ask for 4294967295 body
    // bytes, while exactly 22 asks for none.
    if (length < kLeadSize) return result::kBadData;
    if (const int32_t created = body_.Create(); created != result::kOk) return created;
    // A body shorter than its length fails the block rather than keeping part of it.
    int32_t read = result::kOk;
    // The count and the code are both checked, since a short count with a good code must still
    // fail, as bad data.
    if (body_.Fields().ReadBody(stream, length - kLeadSize, &read) != length - kLeadSize || read != result::kOk) {
        body_.Drop();
        return read != result::kOk ? read : static_cast<int32_t>(result::kBadData);
    }
    // The header changes only once the body has been read in full.
    std::copy(lead.begin() + 4, lead.end(), header_.begin());
    return result::kOk;
}

int32_t CMacroDataBlock::Write(plat::IStream* stream) const {
    const plat::GrowableBuffer* body = body_.Fields().Buffer();
    if (body == nullptr) return kRecordNothingToWrite;
    // The size limit keeps the sum stored in the lead within 32 bits.
    if (stream == nullptr || body->Size() > UINT32_MAX - kLeadSize) return result::kWriteFailed;
    if (const int32_t sought = SeekToStart(stream); sought != result::kOk) return sought;
    std::array<uint8_t, kLeadSize> lead{};
    plat::StoreLittle<uint32_t>(lead.data(), static_cast<uint32_t>(kLeadSize + body->Size()));
    std::copy(header_.begin(), header_.end(), lead.begin() + 4);
    if (const int32_t written = WriteRecordBytes(stream, lead); written != result::kOk) return written;
    std::array<uint8_t, kWritePiece> piece{};
    // A body of 2500 bytes goes out as pieces of 1024, 1024 and 452; an empty one ends after the
    // lead.
    for (size_t position = 0; position < body->Size();) {
        const size_t size = std::min(kWritePiece, body->Size() - position);
        const std::span<uint8_t> bytes(piece.data(), size);
        if (body->Read(position, bytes) != size) return result::kOtherFailure;
        if (const int32_t written = WriteRecordBytes(stream, bytes); written != result::kOk) return written;
        position += size;
    }
    return result::kOk;
}

}  // namespace vlk
