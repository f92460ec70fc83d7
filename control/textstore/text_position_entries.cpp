// The position segment of a text: the positions of the text's marks and the ruled-line objects
// anchored in it, saved and loaded with the text.
//
// Layout: "TCnt", "V.01", then blocks, each a 16-bit kind and its body, and a final 0xFFFF.
// Kind 0 is the mark block: "Mark", "V.01", {16-bit identifier, 32-bit position} pairs and
// 0xFFFF. Kind 1 is the block of the ruled-line objects, written and read by the keeper of
// object blocks that the document installs on its store table.
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_object_blocks.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint32_t kPositionSegmentTag = plat::FourCharTag("TCnt");
constexpr uint16_t kMarkBlock = 0;
constexpr uint16_t kSegmentEnd = 0xFFFF;

// The document's mark table, when the store belongs to the document's store table and the
// table is made.
CTextPositionTable* MarkTableOf(const CDocTextStores* table) {
    return table != nullptr ? table->GetTextDocument()->GetPositionTable(0) : nullptr;
}

// The keeper of the object blocks of the document's store table, when there is one.
ITextObjectBlocks* ObjectBlocksOf(const CDocTextStores* table) {
    return table != nullptr ? table->GetObjectBlocks() : nullptr;
}

}  // namespace

bool CTextStore::SavePositionEntries(CSegmentStream& stream, uint32_t segmentId, int32_t kind) {
    if (!stream.CreateSegment(segmentId)) return false;
    try {
        CSegmentWriter writer(&stream);
        writer.WriteU32(kPositionSegmentTag).WriteU32(kStreamVersionTag);
        CTextPositionTable* marks = MarkTableOf(DocumentTable());
        const uint32_t written =
            marks != nullptr ? marks->WritePositions(writer, GetId(), kind == CTextPositionTable::kCopyEntriesKind) : 0;
        ITextObjectBlocks* blocks = ObjectBlocksOf(DocumentTable());
        const bool wroteObjects = blocks != nullptr && blocks->WriteTextBlock(writer, GetId());
        if (written == 0 && !wroteObjects) {
            // Nothing to keep: the segment goes again.
            static_cast<void>(stream.DeleteSegment(segmentId));  // the segment was just made; dropping it cannot fail
            return true;
        }
        writer.WriteU16(kSegmentEnd);
        writer.Detach();
    } catch (const plat::CException&) {
        static_cast<void>(stream.DeleteSegment(segmentId));  // clean-up after a failed write, which is what is reported
        return false;
    }
    return stream.EndSegment();
}

bool CTextStore::LoadPositionEntries(CSegmentStream& stream, uint32_t segmentId) {
    if (!stream.OpenSegment(segmentId)) return true;
    bool ok = true;
    try {
        CSegmentReader reader(&stream);
        if (reader.ReadU32() != kPositionSegmentTag || reader.ReadU32() != kStreamVersionTag) {
            throw plat::CArchiveException(plat::CArchiveException::badSchema);
        }
        CTextPositionTable* marks = MarkTableOf(DocumentTable());
        ITextObjectBlocks* blocks = ObjectBlocksOf(DocumentTable());
        // A block of a kind that nobody here reads ends the segment.
        for (uint16_t block = reader.ReadU16();; block = reader.ReadU16()) {
            if (block == kMarkBlock) {
                CTextPositionTable::ReadPositions(reader, marks, GetId(), GetCount() - 1);
            } else if (block == ITextObjectBlocks::kRuledLineBlock && blocks != nullptr) {
                if (!blocks->ReadTextBlock(reader, reader.BufferedBytes() + stream.GetRemainingBytes(), GetId())) {
                    ok = false;
                    break;
                }
            } else {
                break;
            }
        }
    } catch (const plat::CException&) {
        ok = false;
    }
    stream.EndSegment();
    return ok;
}

}  // namespace vlk
