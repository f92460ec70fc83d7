/*
 * Moves the optional merge-data-name block between memory and its stream without looking into the
 * bytes. Saving either removes the old stream or creates a stamped one, writes it and lets
 * EndWriting settle the outcome. Loading fills a local block and hands it over only when complete.
 */
#include "control/document/merge_data_name_stream.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/further_stream_io.h"
#include "control/fileio/stream_values.h"
#include "platform/com/unknown.h"

namespace vlk {

namespace {

constexpr uint32_t kMergeNamePiece = 1024;

// Goes back to the start, then writes in the order the load reads: first, second, bytes. Each step
// runs only if the one before succeeded, and the commit comes last.
[[nodiscard]] bool WriteMergeDataName(plat::IStream* stream, const CMergeDataNameBlock& block) {
    uint64_t position = 0;
    return plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, &position)) && WriteStreamU16(stream, block.first) == 1 &&
           WriteStreamU16(stream, block.second) == 1 &&
           further_streams::WriteInPieces(stream, block.bytes.data(), block.bytes.size(), kMergeNamePiece) &&
           plat::Succeeded(stream->Commit(0));
}

}  // namespace

int32_t SaveMergeDataName(const std::optional<CMergeDataNameBlock>& block, const CDocElementInfo& info,
                          plat::IStorage* storage) {
    if (!block.has_value()) return further_streams::RemoveOld(storage, kMergeDataNameStreamName);
    plat::ComPtr<plat::IStream> stream;
    if (const int32_t created = further_streams::CreateStamped(info, storage, kMergeDataNameStreamName, stream);
        created != engine_result::kOk) {
        return created;
    }
    const bool written = WriteMergeDataName(stream.Get(), *block);
    // Released before EndWriting, which removes the stream by name after a failed write.
    stream.Reset();
    return further_streams::EndWriting(storage, kMergeDataNameStreamName,
                                       written ? engine_result::kOk : engine_result::kWriteFailed);
}

int32_t LoadMergeDataName(std::optional<CMergeDataNameBlock>& block, plat::IStorage* storage) {
    // Cleared first, so every early return leaves no block.
    block.reset();
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = further_streams::OpenToRead(storage, kMergeDataNameStreamName, stream);
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;
    CMergeDataNameBlock read;
    // A stream of 3 bytes gives the first value but fails on the second, so the result is
    // kBadData. The rest has no stored length; it runs to the stream's end.
    if (ReadStreamU16(stream.Get(), &read.first) != 1 || ReadStreamU16(stream.Get(), &read.second) != 1 ||
        !further_streams::ReadToEnd(stream.Get(), kMergeNamePiece, read.bytes)) {
        return engine_result::kBadData;
    }
    block = std::move(read);
    return engine_result::kOk;
}

}  // namespace vlk
