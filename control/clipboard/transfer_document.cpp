/*
 * Builds a compound file in memory and fills it stream by stream. Create comes first, because the
 * writers hand its root storage straight to stream creation; WriteText and WriteStream then add
 * content, Commit commits the root and SaveImage turns the storage into bytes. Each step reports a
 * code instead of throwing, so callers have to check it before going on.
 */
#include "control/clipboard/transfer_document.h"

#include <optional>

#include "control/clipboard/transfer_error.h"
#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_detection.h"
#include "control/fileio/storage_calls.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

namespace {

constexpr uint32_t kCreateStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

[[nodiscard]] bool CreateStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out) {
    return plat::Succeeded(CreateLibraryStream(storage, name, kCreateStreamMode, true, out.Out()));
}

}  // namespace

// Works on a local root and stores it only after the class information is written, so a failure
// leaves root_ null and IsOpen false, even if an earlier document was open.
int32_t CTransferDocument::Create() {
    root_.Reset();
    const std::optional<FormatInformation> native = TargetFormatInformation(converter_name::kVersion8);
    plat::ComPtr<plat::IStorage> root;
    if (!native || plat::Failed(plat::CreateMemoryStorage(root.Out())) ||
        plat::Failed(plat::WriteClassInformation(root.Get(), ToClassInformation(*native, converter_name::kVersion8)))) {
        return transfer_code::kNoMemory;
    }
    root_ = std::move(root);
    return transfer_code::kOk;
}

int32_t CTransferDocument::WriteText(CTextStore& text, const char* textName, const char* positionName) {
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStream(root_.Get(), textName, stream)) return transfer_code::kWriteFailed;
    CSegmentStream segments;
    bool written = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) && text.SaveSegment(segments, 0);
    // Detach stands on the left so that it also runs after a failed write; with the operands
    // swapped, the short circuit would skip it.
    written = segments.Detach(true) && written;
    if (!written) return transfer_code::kWriteFailed;

    plat::ComPtr<plat::IStream> positions;
    if (!CreateStream(root_.Get(), positionName, positions)) return transfer_code::kWriteFailed;
    CSegmentStream positionSegments;
    written = positionSegments.Attach(positions.Get(), false, CSegmentStream::kWriteMode) &&
              text.SavePositionEntries(positionSegments, 0, kTransferPositionKind);
    // The count is taken while the segment stream is still attached, ahead of the Detach below.
    const bool recorded = positionSegments.GetSegmentCount() > 0;
    written = positionSegments.Detach(true) && written;
    // Lets go of the stream before its element may be removed from the storage.
    positions.Reset();
    if (!written) return transfer_code::kWriteFailed;
    // An empty position table is not left behind.
    if (!recorded && !RemoveElementIfPresent(root_.Get(), positionName)) return transfer_code::kWriteFailed;
    return transfer_code::kOk;
}

int32_t CTransferDocument::WriteStream(const char* name, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStream(root_.Get(), name, stream)) return transfer_code::kWriteFailed;
    uint32_t written = 0;
    // A short write counts as a failure even when the call succeeds: 60 of 100 bytes written gives
    // kWriteFailed.
    const bool complete = plat::Succeeded(::vlk::WriteStream(stream.Get(), bytes.data(),
                                                            static_cast<uint32_t>(bytes.size()), &written)) &&
                          written == bytes.size();
    return complete ? transfer_code::kOk : transfer_code::kWriteFailed;
}

int32_t CTransferDocument::Commit() {
    if (root_.Get() == nullptr) return transfer_code::kWriteFailed;
    return plat::Succeeded(CommitStorage(root_.Get(), 0)) ? transfer_code::kOk : transfer_code::kWriteFailed;
}

int32_t CTransferDocument::SaveImage(std::vector<uint8_t>& image) const {
    // Cleared first, so a call on an unopened document returns no stale bytes.
    image.clear();
    if (root_.Get() == nullptr) return transfer_code::kNoMemory;
    return plat::Succeeded(plat::SaveStorageToBytes(root_.Get(), &image)) ? transfer_code::kOk : transfer_code::kNoMemory;
}

}  // namespace vlk
