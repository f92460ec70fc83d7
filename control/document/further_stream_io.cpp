/*
 * Wraps storage and stream calls and keeps no state between them. A load opens a stream and reads
 * on from its current position; a save creates one, writes it in pieces and passes its result
 * through EndWriting, or calls RemoveOld when it has nothing to write.
 */
#include "control/document/further_stream_io.h"

#include <algorithm>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/doc_element_creation.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/fileio/storage_calls.h"

namespace vlk::further_streams {

plat::HRESULT OpenToRead(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out) {
    return OpenStorageStream(storage, name, kReadMode, out.Out());
}

int32_t CreateStamped(const CDocElementInfo& info, plat::IStorage* storage, const char* name,
                      plat::ComPtr<plat::IStream>& out) {
    const StreamDescriptor* descriptor = FindStreamDescriptor(name);
    // A name without a descriptor fails before the storage is touched.
    if (descriptor == nullptr) return engine_result::kCannotCreate;
    return MapStreamResult(CreateDocStream(&info, storage, *descriptor, kCreateMode, true, out.Out()));
}

uint64_t BytesLeft(plat::IStream* stream) {
    uint64_t position = 0;
    plat::StatStg stat;
    // Seeking by 0 only reports the position, so the next read is unaffected.
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_CUR, &position)) ||
        plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) {
        return 0;
    }
    // The values are unsigned: a position beyond the end would otherwise wrap to a huge count.
    return stat.size > position ? stat.size - position : 0;
}

bool ReadToEnd(plat::IStream* stream, uint32_t pieceSize, std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> piece(pieceSize);
    for (;;) {
        uint32_t read = 0;
        if (plat::Failed(ReadStream(stream, piece.data(), pieceSize, &read)) || read > pieceSize) return false;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + read);
        // Only a short read ends the loop, so pieceSize must be above 0; 8 bytes in pieces of 4
        // take reads of 4, 4 and 0.
        if (read < pieceSize) return true;
    }
}

bool WriteInPieces(plat::IStream* stream, const uint8_t* bytes, size_t size, uint32_t pieceSize) {
    for (size_t done = 0; done < size;) {
        // With pieceSize 4, 10 bytes go out as 4, 4 and 2.
        const auto piece = static_cast<uint32_t>(std::min<size_t>(pieceSize, size - done));
        uint32_t written = 0;
        if (plat::Failed(WriteStream(stream, bytes + done, piece, &written)) || written != piece) return false;
        done += piece;
    }
    return true;
}

// Without the removal, a half-written element would stay where a later load could open it.
int32_t EndWriting(plat::IStorage* storage, const char* name, int32_t writeResult) {
    // the writer's own failure is what the save reports
    if (writeResult != engine_result::kOk) static_cast<void>(RemoveElementIfPresent(storage, name));
    return writeResult;
}

int32_t RemoveOld(plat::IStorage* storage, const char* name) {
    return RemoveElementIfPresent(storage, name) ? engine_result::kOk : engine_result::kOtherFailure;
}

}  // namespace vlk::further_streams
