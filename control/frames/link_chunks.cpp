/*
 * Turns the link records of embedded-object frames into tagged chunks and back. The writer picks
 * the record by tag, has link_records build the whole body in memory and then hands it to the
 * stream in one write. The three readers share ReadLinkChunk, which finds the frame from the index
 * at the head of the body, checks the frame's record flag and lets the matching body reader fill
 * the record.
 */
#include "control/frames/link_chunks.h"

#include <new>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/link_records.h"

namespace vlk {

namespace {

// The frame a link chunk names, or null when it names none.
CDocFrame* LinkChunkFrame(const CDocFrameTable& table, int32_t storedIndex, const CIndexMap& indexMap,
                          bool inserting) {
    // Mapped or not, the index is checked against the table before it is used.
    const int32_t index = inserting ? indexMap.Lookup(storedIndex) : storedIndex;
    return table.IsValidIndex(index) ? table.GetFrame(index) : nullptr;
}

// The common steps of the three readers; read fills the record from the whole body.
template <class Record, class GetRecord, class Read>
int32_t ReadLinkChunk(CDocFrameTable& table, std::span<const uint8_t> body, const CIndexMap& indexMap,
                      bool inserting, uint32_t flag, GetRecord getRecord, Read read) {
    const std::optional<int32_t> storedIndex = ReadLinkBodyFrameIndex(body);
    if (!storedIndex) return 0;
    CDocFrame* frame = LinkChunkFrame(table, *storedIndex, indexMap, inserting);
    // This comes before the body is parsed, so a chunk for an absent frame or a clear flag counts
    // as read even when the rest of its body is damaged.
    if (frame == nullptr || frame->TestRecordFlags(flag) == 0) return 1;
    Record* record = getRecord(*frame);
    // With the flag set, a missing record is a failure and not a skip.
    return record != nullptr ? read(body, *record) : 0;
}

}  // namespace

size_t WriteLinkRecordChunk(plat::IStream* stream, FrameChunkTag tag, int32_t savedIndex, CDocFrame& frame) {
    std::vector<uint8_t> body;
    int32_t built = 0;
    try {
        // The reservation can run out of memory too, so it stands inside the try.
        body.reserve(CChunkBuffer::kWriterCapacity);
        switch (tag) {
            case FrameChunkTag::kHyperLink:
                if (const CHyperlinkRecord* record = frame.GetHyperlinkRecord()) built = WriteHyperlinkBody(savedIndex, *record, body);
                break;
            case FrameChunkTag::kClickMap:
                if (const CClickableMapRecord* record = frame.GetClickableMapRecord()) built = WriteClickableMapBody(savedIndex, *record, body);
                break;
            case FrameChunkTag::kSource:
                if (const CSourceRecord* record = frame.GetSourceRecord()) built = WriteSourceBody(savedIndex, *record, body);
                break;
            default:
                break;
        }
        // built stays 0 for an unknown tag, a missing record or a string too long to store.
        // Nothing has reached the stream yet, so these cases leave it as it was.
        if (built == 0 || body.size() > CChunkBuffer::kMaxBody) return 0;
        CChunkBuffer chunk(body.size());
        chunk.AppendBytes(body);
        return chunk.WriteChunk(stream, tag);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t ReadHyperlinkChunk(CDocFrameTable& table, std::span<const uint8_t> body, const CIndexMap& indexMap,
                           bool inserting) {
    return ReadLinkChunk<CHyperlinkRecord>(
        table, body, indexMap, inserting, CDocFrame::kHyperlinkRecord,
        [](CDocFrame& frame) { return frame.GetHyperlinkRecord(); }, ReadHyperlinkBody);
}

int32_t ReadClickableMapChunk(CDocFrameTable& table, std::span<const uint8_t> body, const CIndexMap& indexMap,
                              bool inserting) {
    return ReadLinkChunk<CClickableMapRecord>(
        table, body, indexMap, inserting, CDocFrame::kClickableMapRecord,
        [](CDocFrame& frame) { return frame.GetClickableMapRecord(); }, ReadClickableMapBody);
}

int32_t ReadSourceChunk(CDocFrameTable& table, std::span<const uint8_t> body, const CIndexMap& indexMap,
                        bool inserting) {
    return ReadLinkChunk<CSourceRecord>(
        table, body, indexMap, inserting, CDocFrame::kSourceRecord,
        [](CDocFrame& frame) { return frame.GetSourceRecord(); }, ReadSourceBody);
}

}  // namespace vlk
