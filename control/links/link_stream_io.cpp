// Whole-stream reads and writes of the link tables.
#include "control/links/link_stream_io.h"

#include <array>
#include <limits>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"

namespace vlk {

namespace {

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
constexpr uint32_t kReadPiece = 16 * 1024;

}  // namespace

int32_t WriteLinkStream(plat::IStorage* storage, const char* name, const std::vector<uint8_t>& bytes) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return engine_result::kWriteFailed;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(CreateLibraryStream(storage, name, kCreateMode, false, stream.Out()))) {
        return engine_result::kCannotCreate;
    }
    const auto size = static_cast<uint32_t>(bytes.size());
    uint32_t written = 0;
    if (plat::Failed(WriteStream(stream.Get(), bytes.data(), size, &written)) || written != size) {
        // no half-written stream is left to be read back
        stream.Reset();
        static_cast<void>(DestroyStorageElement(storage, name));
        return engine_result::kWriteFailed;
    }
    return engine_result::kOk;
}

int32_t RemoveLinkStream(plat::IStorage* storage, const char* name) {
    return RemoveElementIfPresent(storage, name) ? engine_result::kOk : engine_result::kWriteFailed;
}

bool ReadLinkStream(plat::IStream* stream, std::vector<uint8_t>& out, uint32_t maxBytes) {
    out.clear();
    std::array<uint8_t, kReadPiece> piece{};
    for (;;) {
        uint32_t read = 0;
        if (plat::Failed(ReadStream(stream, piece.data(), kReadPiece, &read))) return false;
        if (read == 0) return true;
        if (out.size() + read > maxBytes) return false;
        out.insert(out.end(), piece.begin(), piece.begin() + read);
        if (read < kReadPiece) return true;
    }
}

}  // namespace vlk
