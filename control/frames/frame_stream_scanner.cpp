#include "control/frames/frame_stream_scanner.h"

#include "control/fileio/storage_calls.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_set.h"

namespace vlk {

namespace {

// The Type of the frame record at the buffer's cursor (after its index and kind): the first
// word of the property block, after the saved order and the layer. False when it is not there.
[[nodiscard]] bool TakeRecordType(CChunkBuffer& buffer, uint16_t& type) {
    buffer.TakeU32();  // saved order
    buffer.TakeU16();  // layer
    type = buffer.TakeU16();
    return buffer.Ok();
}

}  // namespace

int32_t CFrameStreamScanner::Open(plat::IStorage* storage) {
    stream_.Reset();
    version_ = 0;
    frameCount_ = 0;
    hasType0_ = hasType1_ = hasType2_ = false;
    if (storage == nullptr) return 0;
    return plat::Succeeded(
               OpenStorageStream(storage, kFrameStreamInfo[0].name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream_.Out()))
               ? 1
               : 0;
}

int32_t CFrameStreamScanner::ReadVersionHeader() {
    if (!stream_) return 0;
    CChunkBuffer buffer;
    uint16_t tag = 0;
    if (!buffer.ReadChunk(stream_.Get(), tag)) return 0;
    if (tag != ChunkTagValue(FrameChunkTag::kHeader)) {
        version_ = 0;
        uint64_t position = 0;
        return plat::Succeeded(stream_->Seek(0, plat::STREAM_SEEK_SET, &position)) ? 1 : 0;
    }
    version_ = buffer.TakeU16();
    buffer.TakeU16();  // second header word
    return buffer.Ok() && version_ <= kHighestVersion ? 1 : 0;
}

int32_t CFrameStreamScanner::ReadCount() {
    if (!stream_) return 0;
    CChunkBuffer buffer;
    uint16_t tag = 0;
    if (!buffer.ReadChunk(stream_.Get(), tag) || tag != ChunkTagValue(FrameChunkTag::kFrameCount)) return 0;
    frameCount_ = buffer.TakeU32();
    return buffer.Ok() ? 1 : 0;
}

int32_t CFrameStreamScanner::ScanTypes() {
    if (!stream_) return 0;
    CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
    // Each record is a chunk of its own, so the loop ends with the stream whatever the count.
    for (uint32_t i = 0; i < frameCount_; ++i) {
        uint16_t tag = 0;
        if (!buffer.ReadChunk(stream_.Get(), tag) || tag != ChunkTagValue(FrameChunkTag::kFrameRecord)) return 0;
        buffer.TakeU32();  // frame index
        buffer.TakeU16();  // kind
        uint16_t type = 0;
        if (!TakeRecordType(buffer, type)) return 0;
        hasType0_ = hasType0_ || type == 0;
        hasType1_ = hasType1_ || type == 1;
        hasType2_ = hasType2_ || type == 2;
    }
    return 1;
}

int32_t CFrameStreamScanner::HasFrameRecord(plat::IStorage* storage, int32_t frameIndex) {
    if (Open(storage) == 0 || ReadVersionHeader() == 0 || ReadCount() == 0) return 0;
    CChunkBuffer buffer;
    uint16_t tag = 0;
    while (buffer.ReadChunk(stream_.Get(), tag) && tag == ChunkTagValue(FrameChunkTag::kFrameRecord)) {
        const auto index = static_cast<int32_t>(buffer.TakeU32());
        if (buffer.Ok() && index == frameIndex) return 1;
    }
    return 0;
}

int32_t CFrameStreamScanner::IsPasteAllowed(int32_t context) const {
    if (hasType2_) return IsFrameTypePasteable(kPasteTypeClass2, context);
    if (hasType1_) return IsFrameTypePasteable(kPasteTypeClass1, context);
    return 1;  // frames of the other Types go anywhere
}

}  // namespace vlk
