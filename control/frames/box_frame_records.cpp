/*
 * Saves and loads the extra records of box frames and carries their text layout through the undo
 * journal. The stream functions write and read in one fixed order: links for chainable frames, the
 * layout block, then the decoration. The layout block is encoded and decoded in box_layout_block;
 * undo uses its flat record image instead.
 */
#include "control/frames/box_frame_records.h"

#include <vector>

#include "control/frames/box_layout_block.h"
#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/frame_undo_records.h"
#include "control/styles/font_table.h"

namespace vlk {
namespace {

// Two links of 4 bytes each.
constexpr size_t kLinksBodySize = 8;

[[nodiscard]] bool SaveLinks(plat::IStream* stream, const CDocFrame& frame) {
    CChunkBuffer buffer(kLinksBodySize);
    buffer.AppendI32(frame.GetPrevLink());
    buffer.AppendI32(frame.GetNextLink());
    return buffer.WriteChunk(stream, FrameChunkTag::kLinks) != 0;
}

[[nodiscard]] bool LoadLinks(plat::IStream* stream, CDocFrame& frame) {
    CChunkBuffer buffer;
    uint16_t tag = 0;
    if (!buffer.ReadChunk(stream, tag) || tag != ChunkTagValue(FrameChunkTag::kLinks)) return false;
    const int32_t prev = buffer.TakeI32();
    const int32_t next = buffer.TakeI32();
    // Checked before anything is stored, so a damaged chunk leaves the frame's links as they were.
    if (!buffer.IsWhollyTaken() || prev < -1 || next < -1) return false;
    frame.StoreLinks(prev, next);
    if (frame.GetOldPrevLink() == -1 && frame.GetOldNextLink() == -1) frame.SetOldLinks(prev, next);
    return true;
}

}  // namespace

bool SaveBoxLayoutBlock(plat::IStream* stream, const CFrameTextFormat& record, bool currentFormat, CFontTable* fonts) {
    std::vector<uint8_t> block;
    if (!EncodeBoxLayoutBlock(record, currentFormat ? BoxLayoutFormat::kCurrent : BoxLayoutFormat::kOlder, block)) {
        return false;
    }
    CChunkBuffer buffer(block.size());
    buffer.AppendBytes(block);
    if (buffer.WriteRaw(stream) != block.size()) return false;
    // Marked only after the whole block was written, so a failed save marks no fonts.
    if (fonts != nullptr) fonts->MarkFontIdsUsed(record.Format.FontIds);
    return true;
}

bool LoadBoxLayoutBlock(plat::IStream* stream, CFrameTextFormat& record) {
    // The head is read first because only its length field tells how many body bytes follow.
    CChunkBuffer head;
    if (!head.ReadRaw(stream, kBoxLayoutHeadSize)) return false;
    head.TakeU16();  // the tag, checked by the block reader
    const uint32_t bodyLength = head.TakeU32();
    // The body is read only within the reader's limit; a longer one is not valid.
    if (bodyLength > kBoxLayoutMaxBody) return false;
    CChunkBuffer body;
    if (!body.ReadRaw(stream, bodyLength)) return false;
    // The reader wants head and body in one piece. It answers 0 for a block it refuses, which
    // cannot equal the size here.
    std::vector<uint8_t> block(head.GetBody().begin(), head.GetBody().end());
    block.insert(block.end(), body.GetBody().begin(), body.GetBody().end());
    return ReadBoxLayoutBlock(block, record) == block.size();
}

bool SaveBoxRecords(plat::IStream* stream, const CDocFrame& frame, const CFrameTextFormat& record, bool currentFormat,
                    CFontTable* fonts) {
    const CFrameDecoration* decoration = frame.GetDecoration();
    if (stream == nullptr || decoration == nullptr) return false;
    // Loading makes the same IsChainable test, and the two must agree: otherwise the reader would
    // look for a layout block where the links chunk lies.
    if (frame.IsChainable() && !SaveLinks(stream, frame)) return false;
    return SaveBoxLayoutBlock(stream, record, currentFormat, fonts) && decoration->Write(stream) != 0;
}

// A false can come late: when the decoration fails, the links and the record have already been
// replaced, so the frame must not be used as if untouched.
bool LoadBoxRecords(plat::IStream* stream, CDocFrame& frame, CFrameTextFormat& record) {
    CFrameDecoration* decoration = frame.GetDecoration();
    if (stream == nullptr || decoration == nullptr) return false;
    if (frame.IsChainable() && !LoadLinks(stream, frame)) return false;
    return LoadBoxLayoutBlock(stream, record) && decoration->Read(stream) != 0;
}

bool PushTextLayout(CUndoJournal& journal, const CFrameTextFormat& record) {
    const BoxLayoutRecordImage image = ToBoxLayoutImage(record);
    return journal.AddDataRecord(image.data(), static_cast<uint32_t>(image.size())) == 1;
}

// The record is written only after the pop succeeded.
bool PopTextLayout(CUndoJournal& journal, CFrameTextFormat& record) {
    BoxLayoutRecordImage image{};
    if (!PopFrameUndoData(journal, image)) return false;
    FromBoxLayoutImage(image, record);
    return true;
}

}  // namespace vlk
