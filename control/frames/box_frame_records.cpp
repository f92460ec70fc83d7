#include "control/frames/box_frame_records.h"

#include <vector>

#include "control/frames/box_layout_block.h"
#include "control/frames/chunk_buffer.h"
#include "control/styles/font_table.h"

namespace vlk {
namespace {

constexpr size_t kLinksBodySize = 8;

}  // namespace

bool SaveBoxLayoutBlock(plat::IStream* stream, const CFrameTextFormat& record, bool currentFormat, CFontTable* fonts) {
    std::vector<uint8_t> block;
    if (!EncodeBoxLayoutBlock(record, currentFormat ? BoxLayoutFormat::kCurrent : BoxLayoutFormat::kOlder, block)) {
        return false;
    }
    CChunkBuffer buffer(block.size());
    buffer.AppendBytes(block);
    if (buffer.WriteRaw(stream) != block.size()) return false;
    if (fonts != nullptr) fonts->MarkFontIdsUsed(record.Format.FontIds);
    return true;
}

bool LoadBoxLayoutBlock(plat::IStream* stream, CFrameTextFormat& record) {
    CChunkBuffer head;
    if (!head.ReadRaw(stream, kBoxLayoutHeadSize)) return false;
    head.TakeU16();  // the tag, checked by the block reader
    const uint32_t bodyLength = head.TakeU32();
    // The body is read only within the reader's limit; a longer one is not valid.
    if (bodyLength > kBoxLayoutMaxBody) return false;
    CChunkBuffer body;
    if (!body.ReadRaw(stream, bodyLength)) return false;
    std::vector<uint8_t> block(head.GetBody().begin(), head.GetBody().end());
    block.insert(block.end(), body.GetBody().begin(), body.GetBody().end());
    return ReadBoxLayoutBlock(block, record) == block.size();
}

bool SaveLinksChunk(plat::IStream* stream, const FrameLinks& links) {
    CChunkBuffer buffer(kLinksBodySize);
    buffer.AppendI32(links.previous);
    buffer.AppendI32(links.next);
    return buffer.WriteChunk(stream, FrameChunkTag::kLinks) != 0;
}

bool LoadLinksChunk(plat::IStream* stream, FrameLinks& links) {
    CChunkBuffer buffer;
    uint16_t tag = 0;
    if (!buffer.ReadChunk(stream, tag) || tag != ChunkTagValue(FrameChunkTag::kLinks)) return false;
    const FrameLinks read{buffer.TakeI32(), buffer.TakeI32()};
    if (!buffer.IsWhollyTaken()) return false;
    links = read;
    return true;
}

}  // namespace vlk
