// The FrameName and HyperLinkFrame streams of a load: records addressed to frames by the index
// they were saved with.
#include <cstdint>
#include <optional>

#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/link_records.h"

namespace vlk {

namespace {

// Reads the chunks of a stream up to its end chunk, handing each other chunk to take(tag,
// buffer), which answers false to fail the read. 1 at the end chunk; 0 when a chunk cannot be
// read or take fails.
template <class Take>
[[nodiscard]] int32_t ReadChunksToEnd(plat::IStream* stream, Take take) {
    CChunkBuffer buffer;
    uint16_t tag = 0;
    for (;;) {
        if (!buffer.ReadChunk(stream, tag)) return 0;
        if (tag == ChunkTagValue(FrameChunkTag::kEnd)) return 1;
        if (!take(tag, buffer)) return 0;
    }
}

// The record flag of a link record chunk; 0 for any other tag.
uint32_t LinkRecordFlag(uint16_t tag) {
    switch (tag) {
        case link_chunk::kHyperlink:
            return CDocFrame::kHyperlinkRecord;
        case link_chunk::kClickableMap:
            return CDocFrame::kClickableMapRecord;
        case link_chunk::kSource:
            return CDocFrame::kSourceRecord;
        default:
            return 0;
    }
}

// Gives frame the link record of the chunk; false when the frame cannot hold it or the body
// is malformed.
[[nodiscard]] bool TakeLinkRecord(CDocFrame& frame, uint16_t tag, std::span<const uint8_t> body) {
    switch (tag) {
        case link_chunk::kHyperlink: {
            CHyperlinkRecord* record = frame.GetHyperlinkRecord();
            return record != nullptr && ReadHyperlinkBody(body, *record) != 0;
        }
        case link_chunk::kClickableMap: {
            CClickableMapRecord* record = frame.GetClickableMapRecord();
            return record != nullptr && ReadClickableMapBody(body, *record) != 0;
        }
        default: {
            CSourceRecord* record = frame.GetSourceRecord();
            return record != nullptr && ReadSourceBody(body, *record) != 0;
        }
    }
}

}  // namespace

CDocFrame* CDocFrameTable::FindLoadedFrame(const CIndexMap* sourceMap, int32_t storedIndex) const {
    const int32_t index = sourceMap != nullptr ? sourceMap->Lookup(storedIndex) : storedIndex;
    CDocFrame* frame = ValidFrame(index);
    return frame != nullptr && frame->IsNewlyLoaded() ? frame : nullptr;
}

int32_t CDocFrameTable::LoadFrameNames(CFrameStreamSet& streams) {
    plat::IStream* stream = streams.GetFrameNameStream();
    if (stream == nullptr) return 1;
    CIndexMap sourceMap;
    if (streams.IsInserting() && ListFrameIds(sourceMap) == 0) return 0;
    const CIndexMap* map = streams.IsInserting() ? &sourceMap : nullptr;
    return ReadChunksToEnd(stream, [&](uint16_t tag, CChunkBuffer& buffer) {
        if (tag != ChunkTagValue(FrameChunkTag::kFrameName)) return true;
        const auto storedIndex = static_cast<int32_t>(buffer.TakeU32());
        char16_t name[kFrameNameUnits + 1] = {};
        if (!buffer.TakeUnits(name) || !buffer.IsWhollyTaken()) return false;
        // A name for no frame of this load is passed over alone.
        CDocFrame* frame = FindLoadedFrame(map, storedIndex);
        if (frame == nullptr) return true;
        name[kFrameNameUnits] = 0;
        CFrameProperties props = frame->GetProperties();
        CopyFrameName(props.Name, name);
        frame->StoreProperties(props);
        return true;
    });
}

int32_t CDocFrameTable::LoadHyperLinkRecords(CFrameStreamSet& streams) {
    plat::IStream* stream = streams.GetHyperLinkFrameStream();
    if (stream == nullptr) return 1;
    CIndexMap sourceMap;
    if (streams.IsInserting() && ListFrameIds(sourceMap) == 0) return 0;
    const CIndexMap* map = streams.IsInserting() ? &sourceMap : nullptr;
    return ReadChunksToEnd(stream, [&](uint16_t tag, CChunkBuffer& buffer) {
        const uint32_t flag = LinkRecordFlag(tag);
        if (flag == 0) return true;
        const std::optional<int32_t> storedIndex = ReadLinkBodyFrameIndex(buffer.GetBody());
        if (!storedIndex) return false;
        CDocFrame* frame = FindLoadedFrame(map, *storedIndex);
        if (frame == nullptr || frame->TestRecordFlags(flag) == 0) return true;
        return TakeLinkRecord(*frame, tag, buffer.GetBody());
    });
}

}  // namespace vlk
