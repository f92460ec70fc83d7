/*
 * Moves whole link streams between storage and byte vectors and frames them in big-endian form. A
 * writer calls BeginLinkStream, appends its records to the same vector, then calls
 * FinishLinkStream and hands the result to WriteWholeLinkStream; a reader takes the vector from
 * ReadWholeLinkStream and starts with ReadLinkStreamHead. Failures come back as engine result
 * codes or false.
 */
#include "control/links/link_stream_io.h"

#include <limits>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint32_t kLinkStreamCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
constexpr uint32_t kReadChunk = 64 * 1024;

}  // namespace

void BeginLinkStream(plat::BigEndianAppender& out, uint16_t version0, uint16_t version1) {
    out.Append(version0);
    out.Append(version1);
    // Length and count are placeholders at offsets 4 and 8, patched by FinishLinkStream.
    out.Append(uint32_t{0});
    out.Append(uint16_t{0});
}

// `bytes` must already hold the 10-byte head; with 20 bytes of records the stored length is 34,
// since the end word and the zero word count too.
void FinishLinkStream(std::vector<uint8_t>& bytes, uint16_t endWord, uint16_t count) {
    plat::BigEndianAppender out(bytes);
    out.Append(endWord);
    out.Append(uint16_t{0});
    plat::StoreBig<uint32_t>(bytes.data() + 4, static_cast<uint32_t>(bytes.size()));
    plat::StoreBig<uint16_t>(bytes.data() + 8, count);
}

bool ReadLinkStreamHead(plat::BigEndianReader& reader, LinkStreamHead& head) {
    head.version0 = reader.U16();
    head.version1 = reader.U16();
    head.total = reader.U32();
    head.count = reader.U16();
    return reader.Ok();
}

int32_t WriteWholeLinkStream(plat::IStorage* storage, const char* name, const std::vector<uint8_t>& bytes) {
    if (storage == nullptr) return engine_result::kCannotCreate;
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return engine_result::kWriteFailed;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateLibraryStream(storage, name, kLinkStreamCreateMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    const auto size = static_cast<uint32_t>(bytes.size());
    uint32_t written = 0;
    if (plat::Failed(WriteStream(stream.Get(), bytes.data(), size, &written)) || written != size) {
        // The stream is opened for exclusive use, so it is released before its element is
        // destroyed.
        stream.Reset();
        static_cast<void>(DestroyStorageElement(storage, name));  // the write failure is what counts
        return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

int32_t RemoveLinkStream(plat::IStorage* storage, const char* name) {
    return RemoveElementIfPresent(storage, name) ? engine_result::kOk : engine_result::kWriteFailed;
}

int32_t ReadWholeLinkStream(plat::IStream* stream, std::vector<uint8_t>& bytes) {
    bytes.clear();
    try {
        for (;;) {
            const size_t at = bytes.size();
            bytes.resize(at + kReadChunk);
            uint32_t read = 0;
            if (plat::Failed(ReadStream(stream, bytes.data() + at, kReadChunk, &read)) || read > kReadChunk) {
                bytes.clear();
                return engine_result::kBadData;
            }
            bytes.resize(at + read);
            // A read shorter than the chunk marks the end: 150000 bytes arrive as 65536, 65536 and
            // 18928, and an exact multiple takes one more read of 0.
            if (read < kReadChunk) return engine_result::kOk;
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
