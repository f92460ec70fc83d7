/*
 * Reads a stream that is one block of data behind its own length word. The length is read and
 * checked against the stream's size first; only then is the buffer sized from it and filled from
 * the position the first step left. The first failure ends the read and is returned as an engine
 * result code.
 */
#include "control/records/length_prefixed_stream.h"

#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/engine_code_map.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {

int32_t ReadStreamTotalLength(plat::IStream* stream, uint32_t* total) {
    if (stream == nullptr) return engine_result::kBadData;
    plat::StatStg stat;
    if (const plat::HRESULT hr = stream->Stat(&stat, plat::STATFLAG_NONAME); plat::Failed(hr)) {
        return MapStreamResult(hr);
    }
    if (const plat::HRESULT hr = stream->Seek(0, plat::STREAM_SEEK_SET, nullptr); plat::Failed(hr)) {
        return MapStreamResult(hr);
    }
    std::array<uint8_t, kStreamLengthSize> bytes{};
    if (const int32_t code = ReadRecordBytes(stream, bytes); code != engine_result::kOk) return code;
    const uint32_t length = plat::LoadLittle<uint32_t>(bytes.data());
    // The lower bound keeps the subtraction in ReadLengthPrefixedStream from wrapping. For a
    // 10-byte stream, lengths 4 to 10 pass, and 4 means no data.
    if (length < kStreamLengthSize || length > stat.size) return engine_result::kBadData;
    *total = length;
    return engine_result::kOk;
}

int32_t ReadLengthPrefixedStream(plat::IStream* stream, std::vector<uint8_t>& content) {
    uint32_t total = 0;
    if (const int32_t code = ReadStreamTotalLength(stream, &total); code != engine_result::kOk) return code;
    try {
        // This replaces the caller's old content, so a read that fails below does not leave it
        // untouched.
        content.assign(total - kStreamLengthSize, 0);
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return ReadRecordBytes(stream, content);
}

}  // namespace vlk
