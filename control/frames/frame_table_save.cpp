// The frame table's saves: the whole document into its storage and the marked frames into a
// transfer storage, with the frame records, names and link records they write.

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/frames/chunk_buffer.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/link_records.h"

namespace vlk {

namespace {

// Turns the mark filter off for the frames' own saves and back on however they end.
class MarkFilterOff {
public:
    // The filter is off from construction to the end of the scope. The destructor sets it to 1
    // rather than to its earlier value, so guards must not be nested: the inner one would turn the
    // filter on while the outer one still needs it off.
    explicit MarkFilterOff(CDocFrameTable& table) : table_(table) { table_.SetMarkFilter(0); }
    ~MarkFilterOff() { table_.SetMarkFilter(1); }
    // A copy would turn the filter back on when it died, while the first guard was still in use.
    MarkFilterOff(const MarkFilterOff&) = delete;
    MarkFilterOff& operator=(const MarkFilterOff&) = delete;

private:
    CDocFrameTable& table_;
};

// Writes one link record chunk from a body writer; false when the body or the chunk fails.
template <typename Record, typename Writer>
[[nodiscard]] bool WriteLinkChunk(plat::IStream* stream, uint16_t tag, int32_t frameIndex, const Record* record,
                                  Writer writeBody) {
    if (record == nullptr) return false;  // the flag promises a record the frame does not have
    std::vector<uint8_t> body;
    // The size is checked before the body goes into a chunk, so an oversized record fails the save
    // with nothing of it written.
    if (writeBody(frameIndex, *record, body) == 0 || body.size() > CChunkBuffer::kMaxBody) return false;
    CChunkBuffer buffer;
    buffer.Assign(body);
    return buffer.WriteChunk(stream, tag) != 0;
}

// ReadChunksToEnd succeeds only on meeting this chunk; a stream without it would fail its load
// even if every record were sound.
[[nodiscard]] bool WriteEndChunk(plat::IStream* stream) {
    CChunkBuffer end;
    return end.WriteChunk(stream, FrameChunkTag::kEnd) != 0;
}

}  // namespace

int32_t CDocFrameTable::PrepareSave(bool selection) {
    // Later steps test these flags to decide whether items, text segments and figures need saving,
    // so values left by an earlier load or save must be gone before the first frame is written.
    hasEmbedded_ = hasLayoutBoxes_ = hasFigures_ = 0;
    // Holds only until the caller stores the format it was asked for, right after this returns.
    currentFormat_ = 1;
    for (const auto& frame : frames_) {
        // WriteLinkRecords trusts these flags, so they are brought up to date first, for unmarked
        // frames too.
        if (frame != nullptr) frame->UpdateLinkRecordFlags();
    }
    if (!selection) {
        for (const auto& frame : frames_) {
            if (frame != nullptr) frame->SetSavedOrder(frame->GetZOrder());
        }
        return 1;
    }
    // The marked frames' z-orders ranked 1, 2, 3 ... in order, so that a selection's saved
    // orders have no gaps.
    std::vector<int32_t> zOrders;
    FrameIterator it;
    try {
        while (NextMarkedFrame(it) != 0) zOrders.push_back(it.frame->GetZOrder());
    } catch (const std::bad_alloc&) {
        // Caught here because both callers run this step before their own try blocks.
        return 0;
    }
    std::sort(zOrders.begin(), zOrders.end());
    it = FrameIterator{};
    while (NextMarkedFrame(it) != 0) {
        // The position is the number of smaller orders: 40, 10 and 25 sort to 10, 25, 40, so the
        // frames get 3, 1 and 2. Equal orders share a rank.
        const auto rank = std::lower_bound(zOrders.begin(), zOrders.end(), it.frame->GetZOrder()) - zOrders.begin();
        it.frame->SetSavedOrder(static_cast<int32_t>(rank) + 1);
    }
    return 1;
}

int32_t CDocFrameTable::WriteFrameRecords(CFrameStreamSet& streams, bool markedOnly) {
    plat::IStream* stream = streams.GetFrameStream();
    if (stream == nullptr) return 0;
    // The count is that of the frames written, so that it is always backed by their records.
    uint32_t count = 0;
    // This first walk only counts; the second must visit the same frames, which the comparison at
    // the end confirms.
    FrameIterator it;
    while (NextFrame(it, markedOnly) != 0) ++count;
    streams.SetFrameCount(count);
    CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
    buffer.AppendU32(count);
    if (buffer.WriteChunk(stream, FrameChunkTag::kFrameCount) == 0) return 0;
    uint32_t written = 0;
    it = FrameIterator{};
    while (NextFrame(it, markedOnly) != 0) {
        buffer.Clear();
        // The order matches LoadFrameRecords: the slot index, then the kind, which the reader
        // needs to create the frame before it can read the common record. Slot indices may have
        // gaps where frames were deleted.
        buffer.AppendI32(it.index);
        buffer.AppendU16(it.frame->GetKind());
        it.frame->WriteCommonRecord(buffer, currentFormat_ != 0, figureShift_);
        if (buffer.WriteChunk(stream, FrameChunkTag::kFrameRecord) == 0) return 0;
        ++written;
    }
    return written == count ? 1 : 0;
}

int32_t CDocFrameTable::WriteFrameNames(CFrameStreamSet& streams, bool markedOnly) {
    plat::IStream* stream = streams.GetFrameNameStream();
    if (stream == nullptr) return 0;
    CChunkBuffer buffer(CChunkBuffer::kWriterCapacity);
    FrameIterator it;
    while (NextFrame(it, markedOnly) != 0) {
        // The whole array is written, terminator and zero padding included, because LoadFrameNames
        // takes exactly this many units and refuses a body with anything left over.
        std::array<char16_t, kFrameNameUnits + 1> name{};
        it.frame->GetName(name.data());
        name.back() = 0;
        // Unnamed frames get no record, but the end chunk is written even when no frame has a
        // name.
        if (name.front() == 0) continue;
        buffer.Clear();
        buffer.AppendI32(it.index);
        buffer.AppendUnits(name);
        if (buffer.WriteChunk(stream, FrameChunkTag::kFrameName) == 0) return 0;
    }
    return WriteEndChunk(stream) ? 1 : 0;
}

int32_t CDocFrameTable::WriteLinkRecords(CFrameStreamSet& streams, bool markedOnly) {
    bool wroteAny = false;
    FrameIterator it;
    while (NextFrame(it, markedOnly) != 0) {
        CDocFrame& frame = *it.frame;
        const bool hyperlink = frame.TestRecordFlags(CDocFrame::kHyperlinkRecord) != 0;
        const bool map = frame.TestRecordFlags(CDocFrame::kClickableMapRecord) != 0;
        const bool source = frame.TestRecordFlags(CDocFrame::kSourceRecord) != 0;
        // Leaving before the stream is asked for keeps a document without link records free of an
        // empty stream.
        if (!hyperlink && !map && !source) continue;
        // The stream is made only for the first record.
        plat::IStream* stream = streams.GetHyperLinkFrameStream();
        if (stream == nullptr) return 0;
        if (hyperlink && !WriteLinkChunk(stream, link_chunk::kHyperlink, it.index, frame.GetHyperlinkRecord(),
                                         WriteHyperlinkBody)) {
            return 0;
        }
        if (map && !WriteLinkChunk(stream, link_chunk::kClickableMap, it.index, frame.GetClickableMapRecord(),
                                   WriteClickableMapBody)) {
            return 0;
        }
        if (source && !WriteLinkChunk(stream, link_chunk::kSource, it.index, frame.GetSourceRecord(), WriteSourceBody)) {
            return 0;
        }
        wroteAny = true;
    }
    // With no record written, asking for the stream here would create it, so the end chunk is
    // skipped; the load accepts a missing stream.
    return !wroteAny || WriteEndChunk(streams.GetHyperLinkFrameStream()) ? 1 : 0;
}

int32_t CDocFrameTable::SaveEachFrame(CFrameStreamSet& streams, bool markedOnly) {
    FrameIterator it;
    if (markedOnly) {
        while (NextMarkedFrame(it) != 0) {
            if (it.frame->Save(streams) == 0) return 0;
        }
        return 1;
    }
    // Lives until the function returns, so the filter is on again before SaveFrames sets up its
    // own guard for the OLE items.
    MarkFilterOff filterOff(*this);
    while (NextFrameWithState(it, 0) != 0) {
        if (it.frame->Save(streams) == 0) return 0;
    }
    return 1;
}

int32_t CDocFrameTable::SaveFrames(plat::IStorage* storage, int32_t currentFormat, const CDocElementInfo& info) {
    if (PrepareSave(false) == 0) return 0;
    currentFormat_ = currentFormat;
    CFrameStreamSet streams(this, storage, CFrameStreamSet::Mode::kSave, &info);
    if (!streams.PrepareForSave()) return 0;
    if (liveFrames_ == 0) {
        // A document without frames writes no records, but the storage may still hold items, and
        // these are removed; with no client document there is nothing to remove.
        return clientDocument_ == nullptr || clientDocument_->RemoveItemsStorage(storage) ? 1 : 0;
    }
    try {
        if (WriteFrameRecords(streams, false) == 0) return 0;
        CFigureManager* figures = figureManager_.get();
        if (figures != nullptr && figures->PrepareTemporaries() == 0) return 0;
        // The load reads names and link records only in the current format, so other formats leave
        // them out.
        if (currentFormat_ != 0 && (WriteFrameNames(streams, false) == 0 || WriteLinkRecords(streams, false) == 0)) {
            return 0;
        }
        if (SaveEachFrame(streams, false) == 0) return 0;
        // Runs after the last frame's Save, since the frames write through these streams.
        if (hasLayoutBoxes_ != 0 && !streams.CloseTextSegments()) return 0;
        {
            MarkFilterOff filterOff(*this);
            // The braces end the guard here, so the filter is on again for the figures.
            if (SaveOleItems(streams, false) == 0) return 0;
        }
        return SaveFigures(streams, false);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocFrameTable::SaveSelection(CFrameStreamSet& streams, int32_t currentFormat) {
    if (PrepareSave(true) == 0) return 0;
    currentFormat_ = currentFormat;
    try {
        if (WriteFrameRecords(streams, true) == 0) return 0;
        if (currentFormat_ != 0 && (WriteFrameNames(streams, true) == 0 || WriteLinkRecords(streams, true) == 0)) {
            return 0;
        }
        if (SaveEachFrame(streams, true) == 0 || SaveOleItems(streams, true) == 0) return 0;
        if (hasLayoutBoxes_ != 0 && !streams.CloseTextSegments()) return 0;
        if (SaveFigures(streams, true) == 0) return 0;
        // Written last, once the frames, items and figures are all in the storage.
        CFramePasteHints hints;
        return hints.BuildAndWrite(streams.GetStorage(), *this);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CDocFrameTable::CopySelectedFrames(int32_t figureShift, int32_t currentFormat) {
    // Nothing marked is a success that leaves the transfer storage untouched, and is tested before
    // the streams are required.
    if (markedCount_ == 0) return 1;
    if (transferStreams_ == nullptr) return 0;
    figureShift_ = figureShift;
    const int32_t result = SaveSelection(*transferStreams_, currentFormat);
    // WriteCommonRecord reads the shift from the table, so it must be back at 0 before another
    // save. SaveSelection turns a failed allocation into a 0 result, so that failure reaches this
    // line too.
    figureShift_ = 0;
    return result;
}

int32_t CDocFrameTable::SaveFigures(CFrameStreamSet& streams, bool selection) {
    if (hasFigures_ == 0) return 1;
    CFigureManager* figures = figureManager_.get();
    plat::IStorage* figureData = streams.GetFigureDataStorage();
    // Once a figure frame has been saved, a missing manager or storage is a failure, as the
    // figure's data could not follow it.
    if (figures == nullptr || figureData == nullptr) return 0;
    return selection ? figures->SaveSelection(figureData, *this) : figures->Save(figureData, currentFormat_ != 0);
}

int32_t CDocFrameTable::HasTemporaryFigures() {
    const CFigureManager* figures = figureManager_.get();
    // Temporary entries count only while the table holds at least one figure frame.
    return GetKindCount(CDocFrame::kFigure) > 0 && figures != nullptr && !figures->GetTemporaryEntries().empty() ? 1 : 0;
}

}  // namespace vlk
