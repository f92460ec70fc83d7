// Saving a text store into a segment of a segment stream and loading it back.
#include <algorithm>
#include <iterator>
#include <new>

#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/record_runs.h"
#include "control/textstore/saved_text_elements.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_element_writer.h"
#include "control/textstore/text_segment_format.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

bool CTextStore::SaveSegment(CSegmentStream& stream, uint32_t segmentId) {
    if (!stream.CreateSegment(segmentId)) return false;
    try {
        const int32_t elements = GetCount() - 1;
        if (elements > 0) {
            CSegmentWriter writer(&stream);
            writer.WriteU32(kTextSegmentTag).WriteU32(kStreamVersionTag).WriteU32(static_cast<uint32_t>(elements));
            WriteTextElements(*this, writer, 0, elements);
            writer.Detach();
        }
    } catch (const plat::CException&) {
        static_cast<void>(stream.DeleteSegment(segmentId));  // clean-up after a failed write, which is what is reported
        return false;
    }
    stream.EndSegment();
    ClearModified();
    return true;
}

namespace {

// Reads the tag, the version and the element count of a "Text" segment, exactly (the units
// after them are read once, by the load); raises the archive exception for another form or a
// count that the segment cannot hold (every element takes two bytes of units in the segment,
// and at least part of a record item).
[[nodiscard]] uint32_t ReadTextHead(CSegmentStream& stream) {
    uint32_t head[kTextSegmentHeadBytes / 4] = {};
    if (stream.ReadU32s(head, std::size(head)) != std::size(head) || head[0] != kTextSegmentTag ||
        head[1] != kStreamVersionTag) {
        throw plat::CArchiveException(plat::CArchiveException::badSchema);
    }
    const uint32_t elements = head[2];
    if (elements >= static_cast<uint32_t>(CTextStore::kMaxCount) || uint64_t{elements} * 2 > stream.GetRemainingBytes()) {
        throw plat::CArchiveException(plat::CArchiveException::badSchema);
    }
    return elements;
}

}  // namespace

bool CTextStore::LoadSegment(CSegmentStream& stream, uint32_t segmentId) {
    Clear();
    if (!stream.OpenSegment(segmentId)) return false;
    if (stream.GetSegmentSize() == 0) {
        stream.EndSegment();
        return true;
    }
    try {
        CSavedTextElements text(stream, kTextSegmentHeadBytes, ReadTextHead(stream));
        if (!SetStorageMode(true)) throw plat::CMemoryException();
        char16_t units[kTextUnitChunk];
        while (const uint32_t got = text.ReadUnits(units, kTextUnitChunk)) {
            if (!RawInsert(GetCount() - 1, static_cast<int32_t>(got), units, nullptr)) throw plat::CMemoryException();
        }
        OverwriteLoadedRecords(0, text);
        // A loaded text that cannot move into memory stays in huge storage, which holds it as well.
        static_cast<void>(SetStorageMode(false));
    } catch (const plat::CException&) {
        Clear();
        stream.EndSegment();
        return false;
    } catch (const std::bad_alloc&) {
        Clear();
        stream.EndSegment();
        return false;
    }
    ClearModified();
    stream.EndSegment();
    return true;
}

void CTextStore::OverwriteLoadedRecords(int32_t pos, const CSavedTextElements& text) {
    CTextAttrRecord copies[kChunk];
    text.ReadRecords([&](const CTextAttrRecord& record, uint32_t n) {
        if (!(record == CTextAttrRecord::Blank())) {
            std::fill_n(copies, std::min<uint32_t>(n, kChunk), record);
            for (uint32_t done = 0; done < n;) {
                const auto chunk = static_cast<int32_t>(std::min<uint32_t>(n - done, kChunk));
                if (!RawOverwrite(pos + static_cast<int32_t>(done), chunk, nullptr, copies)) {
                    throw plat::CMemoryException();
                }
                done += static_cast<uint32_t>(chunk);
            }
        }
        pos += static_cast<int32_t>(n);
    });
}

}  // namespace vlk
